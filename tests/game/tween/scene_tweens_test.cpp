// What sets each sound, light, material and volume tween apart.
#include <gtest/gtest.h>

#include "TweenWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcess.h"
#include "game/tween/TweenAudioPitch.h"
#include "game/tween/TweenAudioVolume.h"
#include "game/tween/TweenIntensity.h"
#include "game/tween/TweenMPB.h"
#include "game/tween/TweenMaterial.h"
#include "game/tween/TweenOutlineWidth.h"
#include "game/tween/TweenPPVWeight.h"
#include "game/tween/TweenParticleEmission.h"
#include "game/tween/TweenVolumeWeight.h"

namespace tween_test {
namespace {

using namespace game;

// A template rather than a function on the common base, because the post process weight tween is
// not a Tweenable and still has these four members.
template <class T>
void Linear(T& t, float seconds = 1.0f) {
    t.easeIn = t.easeOut = vk::Ease::Linear;
    t.timeIn = t.timeOut = seconds;
}

// The audio tweens need an audio system before a source is made. Installing it in the constructor
// does that for each test, and the engine is ready by then because the base class is built first.
class SceneTweens : public TweenWorld {
protected:
    // No output device is opened, so the tests also run on machines without sound.
    SceneTweens() { vk::InstallAudio(engine, {.output = vk::AudioOutput::None}); }
};

// With an origin of 0.5, relative gives 0.5 + 0.5 = 1 and 0.5 + 0 = 0.5, while the multiplier
// gives 0.5 * 0.5 = 0.25 and 0. The row with both flags expects the relative numbers, which
// settles which flag wins.
TEST_F(SceneTweens, AudioOriginIsReadAtFirstUseAndRelativeWinsOverMultiplier) {
    struct Case {
        const char* name;
        bool relative, multiplier;
        float in, out;   // what the source plays for the two ends
    };
    for (Case c : {Case{"relative", true, false, 1.0f, 0.5f}, Case{"multiplier", false, true, 0.25f, 0.0f},
                   Case{"both", true, true, 1.0f, 0.5f}, Case{"neither", false, false, 0.5f, 0.0f}}) {
        SCOPED_TRACE(c.name);
        vk::GameObject& o = Make();
        auto& source = o.AddComponent<vk::AudioSource>();
        source.SetVolume(0.5f);
        auto& t = o.AddComponent<TweenAudioVolume>();
        t.relative = c.relative;
        t.multiplier = c.multiplier;
        t.valueIn = 0.5f;
        t.valueOut = 0.0f;
        // This first write is what reads the origin, so it has to come before the volume is
        // changed to 0.9. Otherwise the multiplier row would end at 0.45.
        t.ForceSetState(false);
        EXPECT_FLOAT_EQ(source.Volume(), c.out);
        source.SetVolume(0.9f);   // changes by others do not move the origin
        t.ForceSetState(true);
        EXPECT_FLOAT_EQ(source.Volume(), c.in);
    }
}

// The origin 2 times 1.5 gives 3. The volume is checked as well, since both audio tweens work on
// the same source and must not touch each other's property.
TEST_F(SceneTweens, PitchTweenDrivesThePitch) {
    vk::GameObject& o = Make();
    auto& source = o.AddComponent<vk::AudioSource>();
    source.SetPitch(2.0f);
    auto& t = o.AddComponent<TweenAudioPitch>();
    t.multiplier = true;
    t.valueIn = 1.5f;
    Linear(t, 0.5f);
    t.In();
    Run(0.5f);
    EXPECT_FLOAT_EQ(source.Pitch(), 3.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 1.0f);
}

TEST_F(SceneTweens, AudioKeepsAStateWrittenBeforeItsFirstFrame) {
    vk::GameObject& o = Make();
    auto& source = o.AddComponent<vk::AudioSource>();
    auto& t = o.AddComponent<TweenAudioVolume>();
    t.startState = true;
    t.valueIn = 0.8f;
    t.valueOut = 0.2f;
    t.ForceSetState(false);
    t.SetState(false);   // the same state, but it still cancels the start state
    Frame();
    EXPECT_FALSE(t.State());
    EXPECT_FLOAT_EQ(source.Volume(), 0.2f);
}

// One frame covers 0.125 of the one second tween. Reading 0.125 after it shows that the start
// state was applied first and the tween stepped on top of it. The state still reads in at the end,
// although the start state was out.
TEST_F(SceneTweens, IntensityStartStateDoesNotStopATweenStartedBeforeIt) {
    vk::GameObject& o = Make();
    auto& light = o.AddComponent<vk::Light>();
    auto& t = o.AddComponent<TweenIntensity>();
    Linear(t);
    t.startState = false;
    t.onInComplete.Add([this] { events.push_back("in"); });
    t.SetState(true);
    Frame();   // no latch: the start state applies (out, at 0) and the tween carries on toward 1
    EXPECT_FLOAT_EQ(light.intensity, 0.125f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(light.intensity, 1.0f);
    EXPECT_TRUE(t.State());
    EXPECT_EQ(events, std::vector<std::string>{"in"});
}

// The first write captures 4 as the origin, giving 4 * 0.5 = 2. The second gives 4 * 1 = 4; had
// the origin been read again, it would have stayed at 2.
TEST_F(SceneTweens, IntensityMultiplierScalesTheLightsIntensityAtFirstUse) {
    vk::GameObject& o = Make();
    auto& t = o.AddComponent<TweenIntensity>();
    auto& light = o.AddComponent<vk::Light>();   // looked up at first use, so it may come later
    light.intensity = 4.0f;
    t.multiplier = true;
    t.SetValue(0.5f);
    EXPECT_FLOAT_EQ(light.intensity, 2.0f);
    t.SetValueIn();
    EXPECT_FLOAT_EQ(light.intensity, 4.0f);
}

// Materials cannot be blended, so the swap happens inside the call. No frame runs between a switch
// and its check, and the tween system must hold no running tween afterwards.
TEST_F(SceneTweens, MaterialSwitchSwapsAtOnceWithoutEvents) {
    vk::GameObject& o = Make();
    auto& renderer = o.AddComponent<vk::MeshRenderer>();
    auto& t = o.AddComponent<TweenMaterial>();
    t.valueIn = vk::Material::Make({1, 0, 0, 1});
    t.valueOut = vk::Material::Make({0, 0, 1, 1});
    Frame();   // start state in
    EXPECT_EQ(renderer.SharedMaterial(), t.valueIn);
    t.Switch();
    EXPECT_FALSE(t.State());
    EXPECT_EQ(renderer.SharedMaterial(), t.valueOut);
    t.Switch();
    EXPECT_EQ(renderer.SharedMaterial(), t.valueIn);
    EXPECT_EQ(engine.GetSystem<vk::TweenSystem>()->ActiveCount(), 0u);

    auto& bare = Make().AddComponent<TweenMaterial>();   // no renderer: only the state changes
    bare.ForceOut();
    EXPECT_FALSE(bare.State());
}

// A property block is set on a renderer as a whole. The tween therefore has to start from the
// block the renderer holds at the time of the write; a fresh block, or one saved when the tween
// was made, would lose the other value.
TEST_F(SceneTweens, PropertyBlockTweenWritesOneNamedValueAndKeepsTheRest) {
    for (auto type : {TweenMPB::ValueType::Float, TweenMPB::ValueType::Vector}) {
        vk::GameObject& o = Make();
        auto& renderer = o.AddComponent<vk::MeshRenderer>();
        auto& t = o.AddComponent<TweenMPB>();
        t.valueType = type;
        t.valueName = "_Glow";
        t.valueIn = {0.5f, 0.25f, 1.0f, 1.0f};
        vk::MaterialPropertyBlock block;
        block.SetFloat("_Other", 3.0f);   // set by other code after the tween was made
        renderer.SetPropertyBlock(block);
        t.ForceSetState(true);
        const vk::MaterialPropertyBlock& now = renderer.PropertyBlock();
        EXPECT_FLOAT_EQ(now.GetFloat("_Other"), 3.0f);
        if (type == TweenMPB::ValueType::Float) {
            // The float kind takes the first component of the value, here 0.5, and must leave no
            // colour under the same name.
            EXPECT_FLOAT_EQ(now.GetFloat("_Glow"), 0.5f);
            EXPECT_FALSE(now.HasColor("_Glow"));
        } else {
            EXPECT_EQ(now.GetColor("_Glow"), t.valueIn);   // vectors go through the colour setter
            EXPECT_FALSE(now.HasFloat("_Glow"));
        }
    }
}

// One call to In gives a full pulse: the outline is enabled at once, grows to 4 in half a second,
// shrinks to 0 in the next half and is disabled again.
TEST_F(SceneTweens, OutlinePulseStartsOutBeforeTheInEventAndSwitchesTheOutlineOff) {
    vk::GameObject& o = Make();
    auto& outline = o.AddComponent<vk::Outline>();
    outline.SetEnabled(false);
    auto& t = o.AddComponent<TweenOutlineWidth>();
    Linear(t, 0.5f);
    t.valueIn = 4.0f;
    t.triggerOutWhenInComplete = true;
    // Starts as true, so false shows both that the event fired and that the way out had already
    // begun. A listener that reads the state there sees out, not in.
    bool stateAtIn = true;
    t.onInComplete.Add([&] { stateAtIn = t.State(); });
    // Lets the start state pass first, so that it cannot interfere with the pulse.
    Frame();
    t.In();
    EXPECT_TRUE(outline.Enabled());
    Run(0.5f);
    EXPECT_FLOAT_EQ(outline.width, 4.0f);
    EXPECT_FALSE(stateAtIn);
    Run(0.5f);
    EXPECT_FLOAT_EQ(outline.width, 0.0f);
    EXPECT_FALSE(outline.Enabled());
}

// This tween follows game time, unlike the active tween, which keeps counting during a pause. One
// real second at time scale 0 moves nothing, and half a second after resuming completes it.
TEST_F(SceneTweens, OutlineStandsStillWhileTheGameIsPaused) {
    vk::GameObject& o = Make();
    auto& outline = o.AddComponent<vk::Outline>();
    auto& t = o.AddComponent<TweenOutlineWidth>();
    Linear(t, 0.5f);
    Frame();
    vk::Time::SetTimeScale(0.0f);
    t.In();
    Run(1.0f);
    EXPECT_FLOAT_EQ(outline.width, 0.0f);
    vk::Time::SetTimeScale(1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(outline.width, 1.0f);
}

// The multiplier is driven, not the rate itself. Halfway from 1 to 0 it reads 0.5.
TEST_F(SceneTweens, ParticleEmissionDrivesTheRateMultiplier) {
    vk::GameObject& o = Make();
    auto& ps = o.AddComponent<vk::ParticleSystem>();
    auto& t = o.AddComponent<TweenParticleEmission>();
    Linear(t);
    Frame();   // start state in: 1
    EXPECT_FLOAT_EQ(ps.emission.rateOverTimeMultiplier, 1.0f);
    t.Out();
    Run(0.5f);
    EXPECT_FLOAT_EQ(ps.emission.rateOverTimeMultiplier, 0.5f);
}

// It shares the member names of the other tweens but not their base, so code that looks for a
// Tweenable will not find it.
TEST_F(SceneTweens, PostProcessWeightTweenIsNoTweenableAndKeepsAnEarlyState) {
    vk::GameObject& o = Make();
    auto& volume = o.AddComponent<vk::PostProcessVolume>();
    volume.weight = 0.5f;
    auto& t = o.AddComponent<TweenPPVWeight>();
    // Going through the component base makes this a question about the object's runtime type.
    EXPECT_EQ(dynamic_cast<Tweenable*>(static_cast<vk::Component*>(&t)), nullptr);
    t.relative = true;
    t.valueIn = 0.25f;
    Linear(t, 0.5f);
    t.In();   // before the first frame: the start state (out) is cancelled
    Frame();
    EXPECT_TRUE(t.State());
    Run(0.5f);
    // The weight of 0.5 set at the top is the origin, so 0.5 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(volume.weight, 0.75f);
}

// The opposite of the post process weight tween: the early write does not cancel the start state.
// For a while state and motion disagree, with the state at out and the weight rising, so the state
// alone does not tell where the weight is heading.
TEST_F(SceneTweens, VolumeWeightAppliesItsStartStateEvenAfterAWrite) {
    vk::GameObject& o = Make();
    auto& volume = o.AddComponent<vk::Volume>();
    auto& t = o.AddComponent<TweenVolumeWeight>();
    t.startState = Tweenable::StartStateType::Out;
    Linear(t);
    t.SetState(true);
    Frame();   // out, at 0, while the tween goes on toward 1
    EXPECT_FALSE(t.State());
    EXPECT_FLOAT_EQ(volume.weight, 0.125f);
}

}  // namespace
}  // namespace tween_test
