// The battle's sound table: the sound switch, run starts, a second table, and the authored
// sounds of the game's content.
#include <gtest/gtest.h>

#include "AudioWorld.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/EventChannels.h"

namespace audio_test {
namespace {

using game::AudioIndex;
using game::GameAudioManager;

// Drives the game's sound table and reads the result from the units the audio service reports as
// busy. The fixture puts one table into the world with three two-second sounds; a test then
// triggers the run-start event, asks for sounds by index and compares the busy units. Until that
// event has been triggered the table plays nothing, so the tests trigger it before they expect a
// sound. The last test runs on the plain base fixture instead and takes its table from the battle
// scene's template, with the authored content.
class SoundTableTest : public AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        table = &vk::GameObject::Create("Sounds").AddComponent<GameAudioManager>();
        table->Explode = Sound(2.0f);
        table->Shoot = Sound(2.0f);
        table->Victory = Sound(2.0f);
    }

    GameAudioManager* table = nullptr;
};

TEST_F(SoundTableTest, TheSoundSwitchSilencesEveryIndex) {
    game::GameStartEvent::Trigger();
    struct Case {
        const char* what;
        int stored;   // -1: nothing stored
        bool plays;
    };
    // Just a stored 1 silences the table: 0, another number such as 2 and a missing key all let
    // sounds through.
    for (const Case& c : {Case{"off", 1, false}, Case{"on", 0, true}, Case{"other", 2, true}, Case{"unset", -1, true}}) {
        if (c.stored >= 0) game::PrefsStorage::SetPrefsData_Int(game::PrefsStorage::PrefsName::iSoundActive, c.stored);
        else vk::Settings::Instance().DeleteKey(game::PrefsStorage::PrefsName::iSoundActive);
        // No time passes between the cases, so sounds of an earlier case are still busy. Each case
        // is therefore measured by the increase: 2 units when sound plays, 0 when it is off.
        const size_t before = BusyUnits().size();
        table->PlayAudio(AudioIndex::Explode, {1.0f, 0.0f, 2.0f});
        table->PlayAudio(AudioIndex::Victory);
        EXPECT_EQ(BusyUnits().size() - before, c.plays ? 2u : 0u) << c.what;
    }
    // Reading the switch stores it when it is missing.
    EXPECT_TRUE(vk::Settings::Instance().HasKey(game::PrefsStorage::PrefsName::iSoundActive));
}

TEST_F(SoundTableTest, ASoundPlaysAtTheAskedPositionOrTheOrigin) {
    game::GameStartEvent::Trigger();
    table->PlayAudio(AudioIndex::Shoot, {4.0f, 1.0f, -2.0f});
    table->PlayAudio(AudioIndex::Victory);
    const auto units = BusyUnits();
    // The count is asserted first because the checks below index into the list. They rely on units
    // being listed in the order the sounds were asked for.
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0]->GetAudioData(), table->Shoot);
    EXPECT_EQ(units[0]->Position(), glm::vec3(4.0f, 1.0f, -2.0f));
    EXPECT_EQ(units[1]->GetAudioData(), table->Victory);
    EXPECT_EQ(units[1]->Position(), glm::vec3(0.0f));
}

// Without a position a sound has no place in the world, whatever its description says.
TEST_F(SoundTableTest, ASoundWithoutAPositionIsHeardAlikeEverywhere) {
    table->Shoot->spatialBlend = 1.0f;
    game::GameStartEvent::Trigger();
    table->PlayAudio(AudioIndex::Shoot, {4.0f, 1.0f, -2.0f});
    table->PlayAudio(AudioIndex::Shoot);
    const auto units = BusyUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_FLOAT_EQ(units[0]->GetAudioSource().SpatialBlend(), 1.0f) << "placed where it was asked for";
    EXPECT_FLOAT_EQ(units[1]->GetAudioSource().SpatialBlend(), 0.0f);
    // The description is shared by both calls, so the flat playback has to be set on the unit's
    // own source. Writing 0 here would flatten later placed sounds as well.
    EXPECT_FLOAT_EQ(table->Shoot->spatialBlend, 1.0f) << "the shared description is left as authored";
}

TEST_F(SoundTableTest, NothingPlaysBeforeTheRunStartsOrWithoutClips) {
    vk::LogCapture log;
    // Explode has a clip, so the missing run start is the only thing that keeps it silent.
    table->PlayAudio(AudioIndex::Explode);
    EXPECT_TRUE(BusyUnits().empty());
    table->Fail = std::make_shared<game::AudioData>();   // authored without clips
    game::GameStartEvent::Trigger();
    table->PlayAudio(AudioIndex::Fail);
    table->PlayAudio(AudioIndex::MechaMove);               // never set
    table->PlayAudio(AudioIndex(42));
    EXPECT_TRUE(BusyUnits().empty());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SoundTableTest, ALoopingSoundPlaysOnceAfterARunStart) {
    table->Explode->loop = true;
    game::GameStartEvent::Trigger();
    // The run start clears the flag on the description itself, before anything is played.
    EXPECT_FALSE(table->Explode->loop);
    table->PlayAudio(AudioIndex::Explode);
    ASSERT_EQ(BusyUnits().size(), 1u);
    // A quarter of a second beyond the two-second clip: a sound that still looped would keep its
    // unit busy here.
    StepSeconds(2.25f);
    EXPECT_TRUE(BusyUnits().empty());
}

TEST_F(SoundTableTest, ASecondTableDestroysItselfAndLeavesTheFirstInCharge) {
    vk::GameObject& other = vk::GameObject::Create("More Sounds");
    GameAudioManager& second = other.AddComponent<GameAudioManager>();
    second.Explode = Sound(2.0f);
    EXPECT_EQ(GameAudioManager::Instance.Get(), table);
    EXPECT_FALSE(other.IsAlive());
    // The step lets the destruction finish before the next run start is triggered.
    Step();
    // Its run-start handler went with it.
    game::GameStartEvent::Trigger();
    table->PlayAudio(AudioIndex::Explode);
    EXPECT_EQ(BusyUnits().size(), 1u);
}

// The game's own sound data over the clips rendered from the content's recipes.
using AuthoredSoundsTest = AudioWorld;

TEST_F(AuthoredSoundsTest, EverySoundOfTheTableAndTheCatalogueHasItsClips) {
    // Capturing starts before the scene is loaded, so a warning or error raised while the template
    // and its sounds are read fails the test too.
    vk::LogCapture log;
    // The table stands in the scene as the battle scene places it.
    engine->RegisterScene("Battle", [] { vk::Engine::Current().Instantiate(GameAudioManager::kTemplateName); });
    engine->LoadSceneNow("Battle");
    GameAudioManager* table = GameAudioManager::Instance.Get();
    ASSERT_NE(table, nullptr);
    for (const auto& sound : {table->MechaMove, table->Explode, table->ExplodeBuilding, table->Shoot, table->Shoots,
                              table->GrenadeFire, table->MissileFire, table->UIUpgradeBtnClicked, table->Victory,
                              table->Fail}) {
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->clips.empty());
    }
    const auto& category = Service().category;
    ASSERT_NE(category, nullptr);
    EXPECT_FALSE(category->audioDataList.empty());
    for (const auto& sound : category->audioDataList) EXPECT_FALSE(sound->clips.empty());
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 0);
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Warning), 0);

    // A run start, then every index plays.
    game::GameStartEvent::Trigger();
    // The indices run from 0 up to and including Fail, ten in all, and each sound needs a unit of
    // its own for the count below to reach 10.
    for (int i = 0; i <= int(AudioIndex::Fail); ++i) table->PlayAudio(AudioIndex(i));
    EXPECT_EQ(BusyUnits().size(), 10u);
}

}  // namespace
}  // namespace audio_test
