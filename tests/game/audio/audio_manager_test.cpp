// The audio service: made per scene from its template, mixer volumes, the unit pool, playing
// and the paced queue; and the application manager's sound switch going through it.
#include <gtest/gtest.h>

#include "AudioWorld.h"
#include "engine/core/Log.h"
#include "engine/services/EventBus.h"
#include "engine/services/SaveFile.h"
#include "game/core/AppManager.h"
#include "game/core/Constants.h"
#include "game/core/DataManager.h"
#include "support/TempDir.h"

namespace audio_test {
namespace {

using game::AudioManager;
using game::AudioUnit;

class ServiceTest : public AudioWorld {
protected:
    // Reads a mixer parameter. The start value matches no real level, so an unknown parameter also
    // fails the caller's comparison instead of passing by chance.
    float Decibels(const char* parameter) {
        float db = 1e9f;
        EXPECT_TRUE(audio->Mixer().GetFloat(parameter, db)) << parameter;
        return db;
    }
};

// Member function pointers run the three volume properties through the same checks. Music and
// effects each drive two mixer parameters, the environment one.
TEST_F(ServiceTest, VolumesSetTheirMixerParametersInDecibels) {
    struct Property {
        void (AudioManager::*set)(float);
        float (AudioManager::*get)() const;
        std::vector<const char*> parameters;
    };
    const Property properties[] = {
        {&AudioManager::SetMusicVolume, &AudioManager::MusicVolume, {"Music Volume", "Overlay Music Volume"}},
        {&AudioManager::SetSfxVolume, &AudioManager::SfxVolume, {"Sound FX Volume", "UI Volume"}},
        {&AudioManager::SetEnvVolume, &AudioManager::EnvVolume, {"Env Volume"}},
    };
    // The level rises in a straight line from -70 dB at 0 to 0 dB at 1, so v gives -70 + 70 * v:
    // 0.5 gives -35 and 0.25 gives -52.5. Values outside zero to one are clamped for the mixer.
    const std::pair<float, float> levels[] = {{0.0f, -70.0f}, {0.5f, -35.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {-1.0f, -70.0f}};
    AudioManager& service = Service();
    for (const Property& p : properties) {
        for (const auto& [value, db] : levels) {
            (service.*p.set)(value);
            // The property answers the value exactly as it was set, even 2 or -1; only the level
            // sent to the mixer is clamped.
            EXPECT_FLOAT_EQ((service.*p.get)(), value);
            for (const char* parameter : p.parameters) EXPECT_FLOAT_EQ(Decibels(parameter), db) << parameter << " " << value;
        }
        (service.*p.set)(0.25f);
    }
    // Each property leaves the others' parameters alone.
    for (const char* parameter : {"Music Volume", "Overlay Music Volume", "Sound FX Volume", "UI Volume", "Env Volume"})
        EXPECT_FLOAT_EQ(Decibels(parameter), -52.5f) << parameter;
}

// The service is made on first request and belongs to the current scene. Loading another scene
// destroys it with its units, and the next request makes a new one with default properties.
TEST_F(ServiceTest, OneServicePerSceneMadeFromItsTemplate) {
    AudioManager& first = Service();
    EXPECT_EQ(&Service(), &first);
    EXPECT_EQ(first.gameObject().Name(), AudioManager::kTemplateName);
    EXPECT_FALSE(first.gameObject().Persistent());
    EXPECT_NE(first.transform().Find("Playing"), nullptr);
    EXPECT_NE(first.transform().Find("Idle"), nullptr);
    first.SetSfxVolume(0.0f);
    AudioUnit* unit = first.Play(Sound(5.0f));
    // These references turn false once their object is destroyed, so they can be tested after the
    // scene change, when plain pointers would dangle.
    vk::Ref<AudioUnit> kept = unit;
    vk::Ref<AudioManager> old = &first;

    engine->LoadSceneNow("Empty");
    EXPECT_FALSE(old);
    EXPECT_FALSE(kept);
    AudioManager& second = Service();
    // The new service reports full volume but has not sent it to the mixer, which outlives the
    // scene. The two agree again only after the next call of the setter.
    EXPECT_FLOAT_EQ(second.SfxVolume(), 1.0f);
    // The mixer keeps the level last set.
    EXPECT_FLOAT_EQ(Decibels("Sound FX Volume"), -70.0f);
}

TEST_F(ServiceTest, ReleasingMoreThanThePoolKeepsDestroysTheRest) {
    AudioManager& service = Service();
    ASSERT_EQ(service.poolSizeMax, 20);
    std::vector<AudioUnit*> units;
    // All 25 units are taken before any goes back, so they are 25 different objects and not one
    // unit reused.
    for (int i = 0; i < 25; ++i) units.push_back(service.GetAudioUnit());
    for (AudioUnit* u : units) service.ReleaseAudioUnit(*u);
    EXPECT_EQ(IdleUnits(), 20);
    // The idle count is right at once, but the five surplus units are counted as gone only after a
    // frame has run.
    Step();
    // Units 0 to 19 filled the pool and units 20 to 24 were destroyed, so units[19] is the last
    // one that went in.
    EXPECT_EQ(AllUnits(), 20u);
    // The most recently returned idle unit is handed out first.
    EXPECT_EQ(service.GetAudioUnit(), units[19]);
}

// The sound has no fade-out, so the first stop releases the unit at once and the second one
// reaches a unit that is already idle. A second pool entry for it would give two callers the same
// unit.
TEST_F(ServiceTest, AUnitReleasedTwiceIsHandedOutOnce) {
    AudioManager& service = Service();
    AudioUnit* unit = service.Play(Sound(5.0f));
    unit->Stop();
    unit->Stop();
    EXPECT_EQ(IdleUnits(), 1);
    AudioUnit* a = service.GetAudioUnit();
    AudioUnit* b = service.GetAudioUnit();
    EXPECT_NE(a, b);
}

TEST_F(ServiceTest, WithoutPoolingAFinishedUnitIsDestroyed) {
    AudioManager& service = Service();
    service.enablePooling = false;
    // The unit is held by a reference that notices destruction, because without pooling it does
    // not survive its sound.
    vk::Ref<AudioUnit> unit = service.Play(Sound(0.25f));
    ASSERT_TRUE(unit);
    StepSeconds(0.5f);
    EXPECT_FALSE(unit);
    EXPECT_EQ(AllUnits(), 0u);
}

TEST_F(ServiceTest, PlayPlacesTheSoundAndAnswersNoneWithoutADescription) {
    AudioManager& service = Service();
    auto data = Sound(1.0f);
    // Playing by name goes through the service's category, so the test fills the dictionary with
    // one entry.
    service.category = std::make_shared<game::AudioCategory>();
    service.category->audioDataDictionary["Click"] = data;

    AudioUnit* unit = service.Play(data, {1.0f, 2.0f, 3.0f}, 0.5f);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetAudioData(), data);
    EXPECT_EQ(unit->Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    // The caller's volume of 0.5 is multiplied by the description's default of 1.0.
    EXPECT_FLOAT_EQ(unit->GetAudioSource().Volume(), 0.5f);
    EXPECT_TRUE(unit->IsPlaying());
    EXPECT_EQ(unit->transform().Parent()->gameObject().Name(), "Playing");

    AudioUnit* byName = service.Play("Click");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetAudioData(), data);
    EXPECT_EQ(service.Play("Missing"), nullptr);
    EXPECT_EQ(service.Play(std::shared_ptr<const game::AudioData>()), nullptr);
    // Only the two successful calls leave an active unit; the two that answered null took none.
    EXPECT_EQ(BusyUnits().size(), 2u);
}

TEST_F(ServiceTest, QueuedSoundsPlayOneAGapApartOnTheGround) {
    AudioManager& service = Service();
    service.playQueueGap = 0.25f;   // four frames
    // Five seconds outlast the 16 frames of the test, which make one second. No sound ends
    // meanwhile, so each rise in the busy count marks one start.
    for (int i = 0; i < 3; ++i) service.PlayQueued({3.0f, 4.0f, 5.0f}, Sound(5.0f), 1.0f);
    std::vector<int> playedAtFrame;
    for (int frame = 1; frame <= 16; ++frame) {
        const size_t before = BusyUnits().size();
        Step();
        if (BusyUnits().size() > before) playedAtFrame.push_back(frame);
    }
    // The first sound also waits a whole gap instead of playing at once: 0.25 s at 1/16 s a frame
    // puts the starts at frames 4, 8 and 12.
    EXPECT_EQ(playedAtFrame, (std::vector<int>{4, 8, 12}));
    // Queued sounds keep x and y but are put at height zero, whatever z was asked for.
    for (AudioUnit* unit : BusyUnits()) EXPECT_EQ(unit->Position(), glm::vec3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(service.QueueLength(), 0u);
}

// A request is refused only when the queue is already longer than its limit. With a limit of 2,
// requests arrive at lengths 0, 1 and 2 and are taken, and the fourth and fifth are dropped. No
// frame runs, so nothing leaves the queue meanwhile.
TEST_F(ServiceTest, TheQueueTakesOneRequestBeyondItsLimit) {
    AudioManager& service = Service();
    service.playQueueMaxLength = 2;
    for (int i = 0; i < 5; ++i) service.PlayQueued({}, Sound(1.0f), 1.0f);
    EXPECT_EQ(service.QueueLength(), 3u);
}

// The engine is set up by hand without the game's content, so neither template is registered. The
// service is still made, with a log line naming its template, and its mixer volumes work.
TEST(ServiceWithoutTemplates, ABareServiceStillSetsTheMixer) {
    vk::Engine engine;
    vk::AudioSystem& audio = vk::InstallAudio(engine, {.output = vk::AudioOutput::None});
    engine.RegisterScene("Empty", [] {});
    engine.LoadSceneNow("Empty");
    vk::LogCapture log;
    AudioManager& service = AudioManager::Instance();
    EXPECT_TRUE(log.Contains(AudioManager::kTemplateName));
    service.SetMusicVolume(0.0f);
    float db = 0.0f;
    ASSERT_TRUE(audio.Mixer().GetFloat("Overlay Music Volume", db));
    EXPECT_FLOAT_EQ(db, -70.0f);
    // Without the unit template nothing can play.
    EXPECT_EQ(service.Play(Sound(1.0f)), nullptr);
    EXPECT_TRUE(log.Contains(AudioUnit::kTemplateName));
}

// Adds what the application manager needs: an empty event bus, a save file in a temporary folder
// and a scene that creates the manager.
class SoundSwitchTest : public AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        vk::EventBus::Clear();
        vk::SaveFile::Instance().Open(saveDir.Path());
        // Registering does not run the scene, so a test can write its save data before it loads
        // the scene.
        engine->RegisterScene("Shell", [] { vk::GameObject::Create("App").AddComponent<game::AppManager>(); });
    }
    void TearDown() override {
        // The engine goes first, so objects destroyed with it still find the save file open and
        // the event bus in place.
        AudioWorld::TearDown();
        vk::SaveFile::Instance().Close();
        vk::EventBus::Clear();
    }
    // As a member it lives until after TearDown, so the folder outlasts the open save file.
    vk::test::TempDir saveDir;
};

TEST_F(SoundSwitchTest, TheApplicationManagerSetsMusicAndEffectsThroughTheService) {
    // The save must be written before the scene loads, because the manager applies enableSound
    // while the scene starts: false gives zero for music and effects.
    vk::SaveFile::Instance().SaveJson(game::PlayerData::kSaveKey, {{"money", 0},
                                                                     {"level", 0},
                                                                     {"enableSound", false},
                                                                     {"enableHaptic", true},
                                                                     {"qualityLevel", 1}});
    engine->LoadSceneNow("Shell");
    EXPECT_FLOAT_EQ(Service().MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(Service().SfxVolume(), 0.0f);

    // Emit carries no value here; the new state is stored on the bus under the same event name, so
    // it must be set first.
    vk::EventBus::SetData(game::Events::UI_BUTTON_SWITCH_AUDIO, true);
    vk::EventBus::Emit(game::Events::UI_BUTTON_SWITCH_AUDIO);
    EXPECT_FLOAT_EQ(Service().MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(Service().SfxVolume(), 1.0f);
    // Starts away from the expected 0 dB, so the result must come from the mixer.
    float db = -1.0f;
    ASSERT_TRUE(audio->Mixer().GetFloat("UI Volume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
}

}  // namespace
}  // namespace audio_test
