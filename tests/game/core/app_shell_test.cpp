// The application shell: start-up from the save record, option switches on the bus, saving,
// quality levels, haptics and the scene managers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Quality.h"
#include "engine/services/EventBus.h"
#include "engine/services/Haptics.h"
#include "engine/services/SaveFile.h"
#include "game/core/AppManager.h"
#include "game/core/Constants.h"
#include "game/core/CoreRegistration.h"
#include "game/core/DataManager.h"
#include "game/core/HapticManager.h"
#include "game/core/SceneManagers.h"
#include "support/TempDir.h"

namespace game {
namespace {

using Level = QualityData::QualityLevelType;

// Holds an engine with a small battle scene over a temporary save folder. The event bus, save
// file, haptics and quality level are shared by the whole process, so they are put into a known
// state before each test and reset after it. A test usually stores a record, loads the Battle
// scene so that the application manager applies it, then reads the effects from the mixer, the
// quality settings, the rumble count or the file.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        vk::EventBus::Clear();
        vk::QualitySettings::SetQualityLevel(vk::QualitySettings::kDefaultLevel);
        // The save file has to be open before a test loads the Battle scene, because the stored
        // record is applied during that load.
        vk::SaveFile::Instance().Open(saveDir.Path());
        // Stands in for a device: it counts each rumble that gets through and reports success. It
        // captures this, so TearDown has to replace it before the fixture is gone.
        vk::Haptics::Instance().SetOutput([this](const vk::Rumble&) {
            ++rumbles;
            return true;
        });
        audio = &engine->AddSystem<vk::AudioSystem>(vk::AudioSettings{.output = vk::AudioOutput::None});
        RegisterCore(*engine);
        engine->RegisterScene("Empty", [] {});
        // The battle scene's shell: a camera with its volume and the application manager.
        engine->RegisterScene("Battle", [] {
            vk::GameObject& cam = vk::GameObject::Create("Main Camera");
            CameraManager& manager = cam.AddComponent<CameraManager>();
            manager.main = &cam.AddComponent<vk::Camera>();
            manager.postProcessVolume = &cam.AddComponent<vk::PostProcessVolume>();
            vk::GameObject::Create("App").AddComponent<AppManager>();
        });
        engine->LoadSceneNow("Empty");
    }
    void TearDown() override {
        // The engine goes first, while the bus, the haptics output and the open save file are
        // still there for anything its objects do as they are destroyed.
        engine.reset();
        vk::EventBus::Clear();
        vk::Haptics::Instance().SetOutput({});
        vk::SaveFile::Instance().Close();
        vk::QualitySettings::SetQualityLevel(vk::QualitySettings::kDefaultLevel);
    }

    // Writes raw JSON under the player's key without going through PlayerData, so a test can store
    // values that the class itself would never write.
    void StoreRecord(const nlohmann::json& record) { vk::SaveFile::Instance().SaveJson(PlayerData::kSaveKey, record); }
    // The record as the file on disk holds it.
    nlohmann::json RecordOnDisk() {
        // Closing and reopening the file makes the record be read afresh. An absent record comes
        // back as null JSON.
        vk::SaveFile::Instance().Close();
        vk::SaveFile::Instance().Open(saveDir.Path());
        const nlohmann::json* r = vk::SaveFile::Instance().LoadJson(PlayerData::kSaveKey);
        return r ? *r : nlohmann::json();
    }
    float Volume(const char* parameter) {
        // Starts at a value no volume would have, so a parameter the mixer does not know also
        // fails the caller's comparison.
        float db = 1e9f;
        EXPECT_TRUE(audio->Mixer().GetFloat(parameter, db));
        return db;
    }
    // The sound switch acts on all four groups together: 0 dB when on and -70 dB when off.
    void ExpectVolumes(float db) {
        for (const char* p : {"Music Volume", "Overlay Music Volume", "Sound FX Volume", "UI Volume"})
            EXPECT_FLOAT_EQ(Volume(p), db) << p;
    }
    // Usable only after the Battle scene has loaded, since that scene creates the camera manager.
    vk::PostProcessVolume* SceneVolume() { return CameraManager::instance->postProcessVolume.Get(); }

    vk::test::TempDir saveDir;
    // Held by pointer so that TearDown can destroy it before the rest of the clean-up.
    std::unique_ptr<vk::Engine> engine = std::make_unique<vk::Engine>();
    vk::AudioSystem* audio = nullptr;
    int rumbles = 0;
};

// With no record in the save folder, start-up must run on the defaults: sound and haptics on,
// Medium quality and 60 frames a second.
TEST_F(ShellTest, FirstStartWithoutASave) {
    engine->LoadSceneNow("Battle");
    const PlayerData& record = DataManager::PlayerData();
    EXPECT_TRUE(record.enableSound);
    EXPECT_TRUE(record.enableHaptic);
    EXPECT_EQ(record.qualityLevel, Level::Medium);
    EXPECT_EQ(vk::Time::TargetFrameRate(), 60);
    ExpectVolumes(0.0f);
    EXPECT_TRUE(HapticManager::Instance().Enabled());
    // Medium is left as the engine has it, and the scene keeps its own profile.
    EXPECT_EQ(vk::QualitySettings::GetQualityLevel(), int(Level::Medium));
    EXPECT_EQ(SceneVolume()->profile, nullptr);
    EXPECT_EQ(DataManager::QualityData().qualityInfos.size(), 4u);
}

// The switches and the quality level differ from the defaults, so each check fails if start-up
// ignores its field.
TEST_F(ShellTest, StartUpAppliesTheStoredRecord) {
    StoreRecord({{"money", 3}, {"level", 2}, {"enableSound", false}, {"enableHaptic", false}, {"qualityLevel", 2}});
    engine->LoadSceneNow("Battle");
    ExpectVolumes(-70.0f);
    EXPECT_FALSE(HapticManager::Instance().Enabled());
    // Haptics are off, so the pattern must be stopped before it reaches the counting output.
    HapticManager::Instance().Trigger(vk::HapticPattern::HeavyImpact);
    EXPECT_EQ(rumbles, 0);
    EXPECT_EQ(vk::QualitySettings::GetQualityLevel(), 2);
    // The stored level is also the index into the quality entries: level 2 takes the profile of
    // entry 2.
    EXPECT_EQ(SceneVolume()->profile, DataManager::QualityData().qualityInfos[2].profile);
    EXPECT_EQ(DataManager::PlayerData().money, 3);
}

// Fields are judged one by one: text for a switch, a level of 7 where the highest is 3, and an
// absent level field each keep the default and are logged, while money and the haptic switch from
// the same record still load.
TEST_F(ShellTest, InvalidStoredFieldsKeepTheirDefaults) {
    StoreRecord({{"money", 3}, {"enableSound", "no"}, {"enableHaptic", false}, {"qualityLevel", 7}});
    vk::LogCapture log;
    engine->LoadSceneNow("Battle");
    const PlayerData& record = DataManager::PlayerData();
    EXPECT_EQ(record.money, 3);
    EXPECT_TRUE(record.enableSound);
    EXPECT_FALSE(record.enableHaptic);
    EXPECT_EQ(record.qualityLevel, Level::Medium);
    EXPECT_TRUE(log.Contains("qualityLevel"));
    EXPECT_TRUE(log.Contains("enableSound"));
    EXPECT_TRUE(log.Contains("level is missing"));
    EXPECT_TRUE(log.Contains("save.json")) << "the file is named";
}

// A number is checked in the type it is read as: a whole number beyond the int range must not
// wrap round (18446744073709551615 read as a 64-bit integer is -1) and is refused like any other
// bad value, logged by the file and the field.
TEST_F(ShellTest, StoredIntegersBeyondTheIntRangeAreRefused) {
    // 2147483648 and -2147483649 are one step beyond each end of int. The lowest 64-bit value is
    // written as a subtraction because its digits without the sign do not fit a long long. 1.5 is
    // refused for its fraction, not its size.
    const nlohmann::json cases[] = {
        nlohmann::json(18446744073709551615ull), nlohmann::json(2147483648ll), nlohmann::json(-2147483649ll),
        nlohmann::json(-9223372036854775807ll - 1), nlohmann::json(1.5), nlohmann::json(1e39)};
    for (const nlohmann::json& bad : cases) {
        SCOPED_TRACE(bad.dump());
        StoreRecord({{"money", bad}, {"level", bad}, {"enableSound", true}, {"enableHaptic", true}, {"qualityLevel", bad}});
        // The record outlives each pass of the loop, so it is reset to make the checks for zero
        // and Medium meaningful.
        DataManager::PlayerData() = PlayerData{};
        vk::LogCapture log;
        DataManager::PlayerData().Load();
        EXPECT_EQ(DataManager::PlayerData().money, 0);
        EXPECT_EQ(DataManager::PlayerData().level, 0);
        EXPECT_EQ(DataManager::PlayerData().qualityLevel, Level::Medium);
        for (const char* field : {"money", "level", "qualityLevel"})
            EXPECT_TRUE(log.Contains(std::string(": ") + field + " is missing or not valid")) << field;
        EXPECT_TRUE(log.Contains("save.json"));
    }
    // The edge of the range is still an int.
    StoreRecord({{"money", 2147483647}, {"level", -2147483648ll}, {"enableSound", true}, {"enableHaptic", true},
                 {"qualityLevel", 3}});
    DataManager::PlayerData().Load();
    EXPECT_EQ(DataManager::PlayerData().money, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(DataManager::PlayerData().level, -2147483647 - 1);
}

// Every field set here differs from its default, so one that is lost in writing or reading shows
// up in the comparison.
TEST_F(ShellTest, SaveAndLoadGiveBackEveryField) {
    PlayerData written;
    written.money = 12;
    written.level = 4;
    written.enableSound = false;
    written.enableHaptic = false;
    written.qualityLevel = Level::Ultra;
    written.Save();
    // Reopening the file before Load makes the values come from what was saved and not from a copy
    // still in memory.
    vk::SaveFile::Instance().Close();
    vk::SaveFile::Instance().Open(saveDir.Path());
    PlayerData read;
    read.Load();
    EXPECT_EQ(nlohmann::json(read), nlohmann::json(written));

    // Reset also writes: the file holds the defaults straight afterwards without a call to Save.
    read.Reset();
    EXPECT_EQ(RecordOnDisk(), nlohmann::json(PlayerData{}));
}

// The new value is placed on the bus first and then announced, because Emit carries no value and
// the listener has to find it already there.
TEST_F(ShellTest, SoundSwitchOnTheBus) {
    engine->LoadSceneNow("Battle");
    vk::EventBus::SetData(Events::UI_BUTTON_SWITCH_AUDIO, false);
    vk::EventBus::Emit(Events::UI_BUTTON_SWITCH_AUDIO);
    ExpectVolumes(-70.0f);
    EXPECT_EQ(RecordOnDisk()["enableSound"], false);   // written at once, not only at quit
    vk::EventBus::SetData(Events::UI_BUTTON_SWITCH_AUDIO, true);
    vk::EventBus::Emit(Events::UI_BUTTON_SWITCH_AUDIO);
    ExpectVolumes(0.0f);
    EXPECT_TRUE(DataManager::PlayerData().enableSound);
}

TEST_F(ShellTest, HapticSwitchOnTheBus) {
    engine->LoadSceneNow("Battle");
    vk::EventBus::SetData(Events::UI_BUTTON_SWITCH_HAPTIC, false);
    vk::EventBus::Emit(Events::UI_BUTTON_SWITCH_HAPTIC);
    // The count stays at 0 while haptics are off and rises to exactly 1 after they are switched
    // back on, so the first trigger was dropped and not kept for later.
    HapticManager::Instance().Trigger(vk::HapticPattern::LightImpact);
    EXPECT_EQ(rumbles, 0);
    EXPECT_EQ(RecordOnDisk()["enableHaptic"], false);
    vk::EventBus::SetData(Events::UI_BUTTON_SWITCH_HAPTIC, true);
    vk::EventBus::Emit(Events::UI_BUTTON_SWITCH_HAPTIC);
    HapticManager::Instance().Trigger(vk::HapticPattern::LightImpact);
    EXPECT_EQ(rumbles, 1);
}

// The steps build on each other. The two names that match nothing leave Medium in place, then High
// and Low are applied in turn, and after each step the record and the engine must agree.
TEST_F(ShellTest, QualitySelectorOnTheBus) {
    engine->LoadSceneNow("Battle");
    const struct {
        const char* name;
        Level expected;
    } steps[] = {
        {"nonsense", Level::Medium},   // no match: the record keeps its level
        {"high", Level::Medium},       // names are matched exactly
        {"High", Level::High},
        {"Low", Level::Low},
    };
    for (const auto& s : steps) {
        vk::EventBus::SetData(Events::UI_BUTTON_SELECTOR_QUALITY, s.name);
        vk::EventBus::Emit(Events::UI_BUTTON_SELECTOR_QUALITY);
        EXPECT_EQ(DataManager::PlayerData().qualityLevel, s.expected) << s.name;
        EXPECT_EQ(vk::QualitySettings::GetQualityLevel(), int(s.expected)) << s.name;
    }
    EXPECT_EQ(SceneVolume()->profile, DataManager::QualityData().qualityInfos[0].profile);
    // The file stores the level as its number, not its name.
    EXPECT_EQ(RecordOnDisk()["qualityLevel"], int(Level::Low));
}

// Money is changed only in memory and never saved by the test, so the 77 in the file must have
// been written by the shutdown.
TEST_F(ShellTest, RecordIsSavedWhenTheApplicationQuits) {
    engine->LoadSceneNow("Battle");
    DataManager::PlayerData().money = 77;
    engine->Shutdown();
    EXPECT_EQ(RecordOnDisk()["money"], 77);
}

// Comparing addresses shows that the second scene load reuses the same service objects. The level
// of 9 is set only in memory, so it would be lost if the record were made anew.
TEST_F(ShellTest, ServicesAreMadeOnceAndSurviveSceneLoads) {
    engine->LoadSceneNow("Battle");
    DataManager* data = &DataManager::Instance();
    HapticManager* haptic = &HapticManager::Instance();
    DataManager::PlayerData().level = 9;
    engine->LoadSceneNow("Battle");
    EXPECT_EQ(&DataManager::Instance(), data);
    EXPECT_EQ(&HapticManager::Instance(), haptic);
    // A count of 2 would mean that the first scene's listener was still registered and each switch
    // was handled twice.
    EXPECT_EQ(DataManager::PlayerData().level, 9);
    // The new scene's application manager has replaced the old one's bus listeners.
    EXPECT_EQ(vk::EventBus::ListenerCount(Events::UI_BUTTON_SWITCH_AUDIO), 1);
}

// Works on its own copy of the quality data, so shortening the list does not touch the one held by
// the data manager. The engine level is set in every case, and the profile changes only when there
// is both a camera manager and an entry for the level.
TEST_F(ShellTest, QualityLevelWithoutCameraOrEntry) {
    QualityData quality = LoadQualityData();
    quality.SetQualityLevel(Level::High);   // no camera manager in this scene
    EXPECT_EQ(quality.QualityLevel(), Level::High);
    EXPECT_EQ(vk::QualitySettings::GetQualityLevel(), 2);

    engine->LoadSceneNow("Battle");
    vk::PostProcessVolume* volume = SceneVolume();
    // Leaves entries 0 and 1. Ultra is 3 and so falls outside the list: the engine still goes to
    // level 3, the scene's null profile is left alone and the gap is logged.
    quality.qualityInfos.resize(2);
    vk::LogCapture log;
    quality.SetQualityLevel(Level::Ultra);   // no entry for Ultra: the profile stays
    EXPECT_EQ(vk::QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(volume->profile, nullptr);
    EXPECT_TRUE(log.Contains("has no entry"));
    // Choosing by name reaches the same volume, and entry 0 still exists, so the profile is now
    // replaced.
    quality.SetQuality("Low");
    EXPECT_EQ(volume->profile, quality.qualityInfos[0].profile);
}

// Needs no engine for the loaders, which read straight from the temporary content folder.
class AssetTest : public test::ContentFixture {};

// A frame rate given as text falls back to 60. One unknown level is enough to be logged, and the
// quality list comes out empty.
TEST_F(AssetTest, BrokenAssetsAreLoggedAndGiveDefaults) {
    Write("data/GlobalData.json", R"({"targetFrameRate": "fast"})");
    Write("data/QualityData.json", R"({"qualityInfos": [{"level": "Low"}, {"level": "Extreme"}]})");
    vk::LogCapture log;
    EXPECT_EQ(LoadGlobalData().targetFrameRate, 60);
    EXPECT_TRUE(LoadQualityData().qualityInfos.empty());
    EXPECT_TRUE(log.Contains("targetFrameRate"));
    EXPECT_TRUE(log.Contains("unknown level"));

    // The corrected file takes effect at the next call, so the loader reads the file each time and
    // keeps no earlier result.
    Write("data/GlobalData.json", R"({"targetFrameRate": 30})");
    EXPECT_EQ(LoadGlobalData().targetFrameRate, 30);
}

// The content folder is empty here. The first use of the data manager must still produce one with
// default global data, and the log names the template that was not found.
TEST_F(AssetTest, MissingTemplateStillGivesADataManager) {
    vk::Engine engine;
    engine.RegisterScene("Empty", [] {});
    engine.LoadSceneNow("Empty");
    vk::LogCapture log;
    EXPECT_EQ(DataManager::GlobalData().targetFrameRate, 60);
    EXPECT_TRUE(log.Contains("SYS Data Manager"));
}

// The grandchild has the right name but the wrong parent, so the first lookup gives null. That
// null is not remembered: once a direct child with the name exists, the next call finds it.
TEST(GameManager, AreasAreDirectChildrenFoundOnFirstUse) {
    vk::Engine engine;
    engine.RegisterScene("Empty", [] {});
    engine.LoadSceneNow("Empty");
    vk::GameObject& root = vk::GameObject::Create("Game");
    root.AddComponent<GameManager>();
    vk::GameObject& holder = vk::GameObject::Create("Holder", &root.transform());
    vk::GameObject::Create("FX Area", &holder.transform());   // not a direct child
    EXPECT_EQ(GameManager::FxArea(), nullptr);
    vk::GameObject& fx = vk::GameObject::Create("FX Area", &root.transform());
    EXPECT_EQ(GameManager::FxArea(), &fx.transform());   // looked for again
    vk::GameObject& debris = vk::GameObject::Create("Debris Area", &root.transform());
    EXPECT_EQ(GameManager::DebrisArea(), &debris.transform());
}

}  // namespace
}  // namespace game
