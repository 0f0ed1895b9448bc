// Audio units: set-up from a description, start delay, fades, pause, stop and the hand-back to
// the audio service.
#include <gtest/gtest.h>

#include <vector>

#include "AudioWorld.h"
#include "engine/audio/AudioMixer.h"

namespace audio_test {
namespace {

using game::AudioUnit;

class UnitTest : public AudioWorld {
protected:
    // Plays a description through the service and keeps the unit.
    AudioUnit& PlayOne(const std::shared_ptr<game::AudioData>& data, const glm::vec3& at = {}) {
        AudioUnit* unit = Service().Play(data, at, 1.0f);
        EXPECT_NE(unit, nullptr);
        return *unit;
    }
    // A released unit is inactive and sits under the service's "Idle" object. This works only with
    // pooling on, where the unit outlives its sound and can still be read through the reference.
    static bool Released(AudioUnit& unit) {
        return !unit.gameObject().ActiveSelf() && unit.transform().Parent()->gameObject().Name() == "Idle";
    }
};

// Takes a bare unit from the service and applies a description without playing it, so the values
// drawn at set-up can be read before any frame changes them.
TEST_F(UnitTest, SetUpDrawsItsValuesAndSetsTheSource) {
    auto data = Sound(2.0f);
    data->volume = 0.8f;
    data->volumeVariant = 0.1f;
    data->pitch = 1.2f;
    data->pitchVariant = 0.1f;
    data->loop = true;
    data->spatialBlend = 0.25f;
    data->mixerGroup = vk::AudioMixer::kUi;
    data->randomStartPos = true;
    data->fade = {0.5f, 0.0f};
    AudioUnit& unit = *Service().GetAudioUnit();
    // The caller's pitch is set before the description to show that set-up keeps it and multiplies
    // it by the drawn pitch.
    unit.SetPitch(0.5f);
    unit.SetAudioData(data);

    vk::AudioSource& source = unit.GetAudioSource();
    EXPECT_GE(unit.DataVolume(), 0.7f);
    EXPECT_LE(unit.DataVolume(), 0.9f);
    EXPECT_GE(unit.DataPitch(), 1.1f);
    EXPECT_LE(unit.DataPitch(), 1.3f);
    EXPECT_FLOAT_EQ(source.Pitch(), 0.5f * unit.DataPitch());
    EXPECT_EQ(source.Clip(), data->clips[0]);
    EXPECT_TRUE(source.Loop());
    EXPECT_FLOAT_EQ(source.SpatialBlend(), 0.25f);
    EXPECT_EQ(source.OutputGroup(), vk::AudioMixer::kUi);
    EXPECT_GE(source.TimeSamples(), 0);
    // The random start lies inside the clip: 2 s at 1000 frames a second gives positions 0 to
    // 1999.
    EXPECT_LT(source.TimeSamples(), 2 * kRate);
    // A description with a fade-in leaves the unit silent from set-up on, before the sound starts.
    EXPECT_FLOAT_EQ(unit.FadeVolumeMultiplier(), 0.0f);
    EXPECT_FALSE(unit.IsPlaying());
}

TEST_F(UnitTest, VolumeAndPitchCombineTheCallersAndTheDrawnFactors) {
    auto data = Sound(2.0f);
    data->volume = 0.5f;
    data->pitch = 2.0f;
    AudioUnit& unit = PlayOne(data);
    unit.SetVolume(0.5f);
    unit.SetPitch(0.75f);
    EXPECT_FLOAT_EQ(unit.GetAudioSource().Volume(), 0.25f);
    EXPECT_FLOAT_EQ(unit.GetAudioSource().Pitch(), 1.5f);
}

// Frame steps to run the fades at: whole frames of a second, one that is not, and a jittered one.
struct FrameSteps {
    const char* name;
    std::vector<float> steps;   // cycled
    // The frame number wraps round the list: with the five jittered steps, frame 7 takes index 2,
    // which is 0.017.
    float operator[](int frame) const { return steps[size_t(frame) % steps.size()]; }
};
const FrameSteps kFrameSteps[] = {
    {"1/60", {1.0f / 60.0f}}, {"0.03", {0.03f}}, {"jittered", {0.012f, 0.021f, 0.017f, 0.033f, 0.009f}}};

TEST_F(UnitTest, FadeInRisesFromSilenceToTheUnitsVolume) {
    for (const FrameSteps& steps : kFrameSteps) {
        auto data = Sound(3.0f);
        data->volume = 0.8f;
        data->fade = {0.5f, 0.0f};
        AudioUnit& unit = PlayOne(data);
        EXPECT_FLOAT_EQ(unit.FadeVolumeMultiplier(), 0.0f) << steps.name;
        EXPECT_FLOAT_EQ(unit.GetAudioSource().Volume(), 0.0f) << steps.name << ": silent at the play call";
        float elapsed = 0.0f;
        // The last pass starts below 0.45 and the longest step is 0.033, so the time stays under
        // 0.483. The fade of 0.5 s is therefore still rising at every comparison.
        for (int frame = 0; elapsed < 0.45f; ++frame) {
            Step(1, steps[frame]);
            elapsed += steps[frame];
            EXPECT_NEAR(unit.FadeVolumeMultiplier(), elapsed / 0.5f, 1e-4f) << steps.name << " at " << elapsed;
            EXPECT_NEAR(unit.GetAudioSource().Volume(), 0.8f * elapsed / 0.5f, 1e-4f) << steps.name;
        }
        // Runs past the end of the fade, where the multiplier must stop at exactly 1 instead of
        // following the elapsed time further.
        for (int frame = 0; elapsed < 0.6f; ++frame) {
            Step(1, steps[frame]);
            elapsed += steps[frame];
        }
        EXPECT_FLOAT_EQ(unit.FadeVolumeMultiplier(), 1.0f) << steps.name << ": the fade ends at full volume";
        EXPECT_FLOAT_EQ(unit.GetAudioSource().Volume(), 0.8f) << steps.name;
        // This sound has no fade-out, so the unit goes back at once and the next set of steps
        // starts with nothing playing.
        unit.Stop();
    }
}

// The fade-in counts from the play call and not from the first audible sample. After 0.75 s the
// fade of 0.5 s is over while 0.25 s of the delay is left.
TEST_F(UnitTest, AStartDelayEatsIntoTheFadeIn) {
    auto data = Sound(3.0f);
    data->fade = {0.5f, 0.0f};
    // Equal ends leave the draw no room, so the delay is exactly one second.
    data->delay = {1.0f, 1.0f};
    AudioUnit& unit = PlayOne(data);
    EXPECT_FLOAT_EQ(unit.CurDelay(), 1.0f);
    StepSeconds(0.75f);
    // A unit waiting for its delay already counts as playing; otherwise it would look finished and
    // be handed back before it was heard.
    EXPECT_TRUE(unit.IsPlaying());
    EXPECT_GT(unit.GetAudioSource().DelayLeft(), 0.0f);
    EXPECT_FLOAT_EQ(unit.FadeVolumeMultiplier(), 1.0f) << "over before the sound is heard";
}

// A unit handed out again starts its new sound afresh: nothing of the fade-out that the clip's
// end cut short is left over, so the new sound lasts its length and fades from full volume.
TEST_F(UnitTest, AReusedUnitPlaysItsNextSoundInFull) {
    for (const FrameSteps& steps : kFrameSteps) {
        auto data = Sound(2.0f);
        data->fade = {0.0f, 0.5f};
        AudioUnit* first = &PlayOne(data);
        int frame = 0;
        // The limit of 400 frames only keeps a unit that is never released from hanging the test.
        // Even at 1/60 s it covers over six seconds for a clip of two.
        for (; frame < 400 && !Released(*first); ++frame) Step(1, steps[frame]);
        ASSERT_TRUE(Released(*first)) << steps.name;

        AudioUnit& again = PlayOne(data);
        ASSERT_EQ(&again, first) << "the pool hands out the unit just returned";
        float elapsed = 0.0f, volumeAt1_75 = -1.0f;
        for (frame = 0; frame < 400 && !Released(again); ++frame) {
            Step(1, steps[frame]);
            elapsed += steps[frame];
            // Takes the volume once, at the first frame at or after 1.75 s. The fade-out runs from
            // 1.5 s to 2.0 s, so half is left there. A frame up to 0.033 s late lowers it by at
            // most 0.066, within the tolerance of 0.1 below.
            if (volumeAt1_75 < 0.0f && elapsed >= 1.75f) volumeAt1_75 = again.GetAudioSource().Volume();
        }
        // The release is seen only at a frame's end, so the margin is just over the longest step
        // of 0.033 s.
        EXPECT_NEAR(elapsed, 2.0f, 0.035f) << steps.name << ": lasts its whole clip";
        EXPECT_NEAR(volumeAt1_75, 0.5f, 0.1f) << steps.name << ": half-way through its fade-out";
    }
}

TEST_F(UnitTest, FadeOutBeginsBeforeTheClipEndsAndReleasesTheUnit) {
    auto data = Sound(2.0f);
    data->fade = {0.0f, 0.4f};
    AudioUnit& unit = PlayOne(data);
    float fadeStartedAt = -1.0f;
    float releasedAt = -1.0f;
    // Forty frames are 2.5 s, enough for the clip of 2 s, and the loop ends early once the unit is
    // released.
    for (int frame = 1; frame <= 40 && releasedAt < 0.0f; ++frame) {
        Step();
        if (fadeStartedAt < 0.0f && unit.IsFadingOut()) {
            fadeStartedAt = unit.GetAudioSource().Time();
            EXPECT_LT(unit.FadeVolumeMultiplier(), 1.0f);
        }
        if (Released(unit)) releasedAt = frame * kDt;
    }
    // The fade-out is timed to end with the clip, so it starts at 2.0 - 0.4 = 1.6 s, give or take
    // one frame.
    EXPECT_NEAR(fadeStartedAt, 1.6f, kDt);
    EXPECT_NEAR(releasedAt, 2.0f, kDt);
    EXPECT_EQ(unit.id, -1);
}

// Without a fade-out the stop releases the unit within the call. With 0.25 s, which is four
// frames, the unit still plays after three and is released in the fourth.
TEST_F(UnitTest, StopReleasesAtOnceOrAfterTheFadeOut) {
    struct Case {
        float fadeOut;
        int framesStillPlaying;
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.25f, 3}}) {
        auto data = Sound(5.0f);
        data->fade = {0.0f, c.fadeOut};
        AudioUnit& unit = PlayOne(data);
        Step(2);
        unit.Stop();
        for (int i = 0; i < c.framesStillPlaying; ++i) {
            EXPECT_FALSE(Released(unit)) << c.fadeOut << " frame " << i;
            EXPECT_TRUE(unit.IsPlaying());
            Step();
        }
        if (c.fadeOut > 0.0f) Step();   // the frame whose timer reaches the fade's end
        EXPECT_TRUE(Released(unit)) << c.fadeOut;
        EXPECT_FALSE(unit.GetAudioSource().IsPlaying());
    }
}

TEST_F(UnitTest, TheLastFadeOutFrameNeverGivesANegativeVolume) {
    auto data = Sound(5.0f);
    data->fade = {0.0f, 0.3f};   // 0.3 is not a whole number of frames: the timer overshoots
    AudioUnit& unit = PlayOne(data);
    unit.Stop();
    // Four frames are 0.25 s, so (0.3 - 0.25) / 0.3, about 0.17, of the volume is left.
    Step(4);
    EXPECT_GT(unit.GetAudioSource().Volume(), 0.0f);
    Step();   // the timer passes 0.3: (0.3 - 0.3125) / 0.3 < 0
    EXPECT_FALSE(unit.GetAudioSource().IsPlaying());
    EXPECT_FLOAT_EQ(unit.GetAudioSource().Volume(), 0.0f);
}

// A paused unit does not count as playing, yet it must not be taken for a finished one. The pause
// of 1 s is twice the clip's length, and the unit is still held after it.
TEST_F(UnitTest, PauseHoldsTheSoundAndTheUnitUntilResumed) {
    AudioUnit& unit = PlayOne(Sound(0.5f));
    unit.SetIsPaused(false);   // its current value: nothing changes
    EXPECT_TRUE(unit.IsPlaying());
    unit.SetIsPaused(true);
    EXPECT_FALSE(unit.IsPlaying());
    unit.SetIsPaused(true);
    StepSeconds(1.0f);
    EXPECT_FALSE(Released(unit));
    EXPECT_TRUE(unit.GetAudioSource().IsPaused());
    unit.SetIsPaused(false);
    // Longer than the whole clip of 0.5 s, so the sound is over however little of it had played
    // before the pause.
    StepSeconds(0.75f);
    EXPECT_TRUE(Released(unit));
}

// Pooled units are reused, so whatever a caller set on one must be gone on release, or the next
// sound would inherit its id, target, volume and pitch.
TEST_F(UnitTest, AReleasedUnitForgetsItsIdTargetAndFactors) {
    vk::GameObject& mover = vk::GameObject::Create("Mover");
    mover.transform().SetPosition({1.0f, 2.0f, 3.0f});
    AudioUnit& unit = PlayOne(Sound(0.5f));
    unit.id = 7;
    unit.SetTarget(&mover.transform());
    unit.SetVolume(0.5f);
    unit.SetPitch(2.0f);
    // The unit takes its target's position during the frame, so each move of the target shows only
    // after a step.
    Step();
    EXPECT_EQ(unit.Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    mover.transform().SetPosition({4.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(unit.Position(), glm::vec3(4.0f, 0.0f, 0.0f));

    StepSeconds(0.5f);
    ASSERT_TRUE(Released(unit));
    EXPECT_EQ(unit.id, -1);
    EXPECT_EQ(unit.Target(), nullptr);
    EXPECT_FLOAT_EQ(unit.Volume(), 1.0f);
    EXPECT_FLOAT_EQ(unit.Pitch(), 1.0f);
    EXPECT_FLOAT_EQ(unit.DataPitch(), 1.0f);
    EXPECT_FALSE(unit.GetAudioSource().Enabled());
}

// A clip played at pitch p lasts its length divided by p; the unit lives exactly that long.
TEST_F(UnitTest, ANonLoopingSoundFinishesAtTheClipsRealEnd) {
    struct Case {
        float pitch;
        float lasts;
    };
    for (const Case& c : {Case{0.5f, 2.0f}, Case{2.0f, 0.5f}, Case{1.0f, 1.0f}}) {
        auto data = Sound(1.0f);
        data->pitch = c.pitch;
        data->delay = {0.25f, 0.25f};
        AudioUnit& unit = PlayOne(data);
        // Stops one frame short of the end. The delay is not scaled by the pitch: at pitch 0.5 the
        // total is 0.25 + 2.0 s or 36 frames, so 35 run here and the next one releases the unit.
        StepSeconds(0.25f + c.lasts - kDt);
        EXPECT_FALSE(Released(unit)) << c.pitch;
        Step();
        EXPECT_TRUE(Released(unit)) << c.pitch;
    }
}

// A time scale of zero stands for the paused game; units count real frame time instead. Four
// frames are 0.25 s, half of the fade-in, and four more complete the fade-out of 0.25 s after the
// stop.
TEST_F(UnitTest, FadesAndTheFinishGoOnWhileTheGameIsPaused) {
    vk::Time::SetTimeScale(0.0f);
    auto data = Sound(5.0f);
    data->fade = {0.5f, 0.25f};
    AudioUnit& unit = PlayOne(data);
    Step(4);
    EXPECT_FLOAT_EQ(unit.FadeVolumeMultiplier(), 4 * kDt / 0.5f);
    unit.Stop();
    Step(4);
    EXPECT_TRUE(Released(unit));
}

// Setting the pause state to its current value does nothing. If the flag survived the release, the
// new pause would be ignored and the reused unit would play on.
TEST_F(UnitTest, AUnitStoppedWhilePausedCanBePausedAgainWhenReused) {
    AudioUnit& first = PlayOne(Sound(1.0f));
    first.SetIsPaused(true);
    first.Stop();
    ASSERT_TRUE(Released(first));
    AudioUnit& again = PlayOne(Sound(1.0f));
    ASSERT_EQ(&again, &first);
    EXPECT_FALSE(again.IsPaused());
    again.SetIsPaused(true);
    EXPECT_TRUE(again.GetAudioSource().IsPaused());
}

// Playing still answers a unit when there is no clip, so the caller gets a valid pointer; the unit
// goes back during the next frame and not inside the call.
TEST_F(UnitTest, ASoundWithoutClipsGivesItsUnitBackAtTheNextFrame) {
    AudioUnit& unit = PlayOne(std::make_shared<game::AudioData>());
    EXPECT_FALSE(unit.IsPlaying());
    Step();
    EXPECT_TRUE(Released(unit));
}

TEST_F(UnitTest, ALoopingSoundPlaysUntilStopped) {
    auto data = Sound(0.25f);
    data->loop = true;
    AudioUnit& unit = PlayOne(data);
    // Two seconds are eight lengths of the clip, so reaching the clip's end does not release a
    // looping unit. The stop does, at once, as there is no fade-out.
    StepSeconds(2.0f);
    EXPECT_TRUE(unit.IsPlaying());
    unit.Stop();
    EXPECT_TRUE(Released(unit));
}

}  // namespace
}  // namespace audio_test
