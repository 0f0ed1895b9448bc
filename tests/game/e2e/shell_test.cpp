// The game as the executable starts it: every layer booted over a data folder, the opening scene
// with consent stored, the desktop stand-ins answering as configured, then the battle's start page.
// The options page is worked with pointer taps; its choices take effect, reach the disk at the
// quit and hold at the next start. A bad saved health bonus gives a run that can still be lost
// and claimed. The developer keys work only with the developer flag.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Quality.h"
#include "engine/services/EventBus.h"
#include "engine/services/SaveFile.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AppManager.h"
#include "game/core/Constants.h"
#include "game/core/DataManager.h"
#include "game/core/HapticManager.h"
#include "game/core/InputManager.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/core/SceneManagers.h"
#include "game/mecha/PlayerMechaWalkControllerBase.h"
#include "game/ui/UIButtonSelector.h"
#include "game/ui/UIButtonSwitch.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIOptions.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using game::PrefsStorage;
using Level = game::QualityData::QualityLevelType;

const glm::ivec2 kScreen{540, 960};

class Shell : public ::testing::Test {
protected:
    explicit Shell(vk::test::ShippedGameOptions options = {}) : app(std::move(options)) {}

    game::UIManager& Ui() { return app.Ui(); }
    static bool Shown(const vk::Ref<vk::GameObject>& page) { return page && page->ActiveInHierarchy(); }
    game::UIOptions& Options() {
        game::UIOptions* options = app.Engine().FindObjectOfType<game::UIOptions>(true);
        EXPECT_NE(options, nullptr);
        return *options;
    }

    void ExpectVolumes(float db) {
        vk::AudioSystem* audio = app.Engine().GetSystem<vk::AudioSystem>();
        ASSERT_NE(audio, nullptr);
        for (const char* p : {"Music Volume", "Overlay Music Volume", "Sound FX Volume", "UI Volume"}) {
            float value = 1e9f;
            EXPECT_TRUE(audio->Mixer().GetFloat(p, value)) << p;
            EXPECT_FLOAT_EQ(value, db) << p;
        }
    }
    void ExpectQuality(Level level) {
        EXPECT_EQ(vk::QualitySettings::GetQualityLevel(), int(level));
        ASSERT_TRUE(game::CameraManager::instance);
        vk::PostProcessVolume* volume = game::CameraManager::instance->postProcessVolume.Get();
        ASSERT_NE(volume, nullptr);
        EXPECT_EQ(volume->profile, game::DataManager::QualityData().qualityInfos.at(size_t(level)).profile);
    }

    vk::test::ShippedGame app;
};

TEST_F(Shell, OptionsTappedOnTheStartPageTakeEffectAndHoldAtTheNextStart) {
    app.Launch();

    // The shell stands in the battle.
    EXPECT_NE(app.Engine().FindObjectOfType<game::AppManager>(), nullptr);
    ASSERT_TRUE(game::CameraManager::instance);
    EXPECT_EQ(game::CameraManager::instance->main->gameObject().Tag(), "MainCamera");
    EXPECT_NE(game::GameManager::DebrisArea(), nullptr);
    EXPECT_NE(game::GameManager::FxArea(), nullptr);
    EXPECT_NE(app.Engine().FindObjectOfType<game::InputManager>(true), nullptr);
    EXPECT_EQ(vk::Time::TargetFrameRate(), game::DataManager::GlobalData().targetFrameRate);
    ExpectVolumes(0.0f);
    EXPECT_TRUE(game::HapticManager::Instance().Enabled());
    ExpectQuality(Level::Medium);

    app.Tap(Ui().sBtnOption);
    ASSERT_TRUE(Shown(Ui().PageOption));
    app.Tap(Options().buttonSound);
    ExpectVolumes(-70.0f);
    app.Tap(Options().buttonHaptic);
    EXPECT_FALSE(game::HapticManager::Instance().Enabled());
    app.Tap(Options().buttonQuality);
    EXPECT_EQ(Options().buttonQuality->Value(), "High");
    ExpectQuality(Level::High);
    app.Tap(Ui().BtnOptionClose);
    EXPECT_TRUE(Shown(Ui().PageStart));
    app.Quit();

    vk::SaveFile::Instance().Open(app.DataDir());
    const nlohmann::json* record = vk::SaveFile::Instance().LoadJson(game::PlayerData::kSaveKey);
    ASSERT_NE(record, nullptr) << "the record is on disk";
    EXPECT_EQ(record->value("enableSound", true), false);
    EXPECT_EQ(record->value("enableHaptic", true), false);
    EXPECT_EQ(record->value("qualityLevel", -1), int(Level::High));
    vk::SaveFile::Instance().Close();

    vk::QualitySettings::SetQualityLevel(vk::QualitySettings::kDefaultLevel);
    app.Launch();
    ExpectVolumes(-70.0f);
    EXPECT_FALSE(game::HapticManager::Instance().Enabled());
    ExpectQuality(Level::High);
    app.Tap(Ui().sBtnOption);
    EXPECT_FALSE(Options().buttonSound->State()) << "the page shows the saved choices";
    EXPECT_FALSE(Options().buttonHaptic->State());
    EXPECT_EQ(Options().buttonQuality->Value(), "High");

    // Sound back on by the same switch.
    app.Tap(Options().buttonSound);
    ExpectVolumes(0.0f);
}

TEST_F(Shell, PressesOnThePlayingFieldReachTheBus) {
    app.Launch();
    app.StartRun();

    int downs = 0, moves = 0, ups = 0;
    vk::GameObject& listener = vk::GameObject::Create("Bus Listener");
    vk::EventBus::Listen(game::Events::INPUT_POINTER_DOWN, "", &listener, [&] { ++downs; });
    vk::EventBus::Listen(game::Events::INPUT_POINTER_MOVE, "", &listener, [&] { ++moves; });
    vk::EventBus::Listen(game::Events::INPUT_POINTER_UP, "", &listener, [&] { ++ups; });
    const glm::vec2 upperField(kScreen.x * 0.5f, kScreen.y * 0.3f);   // above the steering half
    vk::Input::InjectMouseButton(0, true, upperField);
    for (int i = 0; i < 3; ++i) app.Step();
    vk::Input::InjectMouseButton(0, false, upperField);
    app.Step();
    EXPECT_EQ(downs, 1);
    EXPECT_GE(moves, 2) << "every frame of the press";
    EXPECT_EQ(ups, 1);
    vk::Destroy(&listener);   // its listeners count into this test's locals
}

// A saved health bonus of -1000 is out of its range and reads as 0; stats that would still start
// the mecha dead (a bad or unreadable record, here a start health of -5) give it 1 health point. Either
// way the run is playable and can be lost and claimed.
class BadSavedHealthBonus : public Shell {
protected:
    BadSavedHealthBonus()
        : Shell({.settings = {{PrefsStorage::PrefsName::iAddPlayerHealth, -1000}, {PrefsStorage::PrefsName::Coin, 5}}}) {}
};

TEST_F(BadSavedHealthBonus, GivesARunThatCanBeLostAndClaimed) {
    app.Launch();

    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::iAddPlayerHealth), 0);
    EXPECT_TRUE(app.Log().Contains("\"" + std::string(PrefsStorage::PrefsName::iAddPlayerHealth) + "\" holds -1000"));
    auto* mecha = vk::FindObjectOfType<game::PlayerMechaWalkControllerBase>();
    ASSERT_NE(mecha, nullptr);
    mecha->MechaData.MechaInitialHitPoint = -5;
    app.Tap(Ui().sBtnStart);
    EXPECT_TRUE(app.Log().Contains("it starts with 1"));
    EXPECT_EQ(ModelGamePlay::PlayerMaxHealht, 1);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), 1);
    EXPECT_TRUE(Shown(Ui().PageGame)) << "a playable run";
    EXPECT_FALSE(Shown(Ui().PageFail));
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);

    ASSERT_TRUE(app.RunUntil([&] { return Shown(Ui().PageFail); }, 180 * 60)) << "the first hit ends it";
    for (int i = 0; i < 30; ++i) app.Step();
    EXPECT_TRUE(Shown(Ui().PageFail)) << "nothing covers the defeat page";
    EXPECT_FALSE(Shown(Ui().PageGame));
    const int wallet = ModelGamePlay::CoinNum.Value();
    EXPECT_GE(wallet, 5);

    app.Tap(Ui().BtnFailClaim);
    EXPECT_GE(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin), wallet) << "the claim keeps the coins";
    ASSERT_TRUE(app.RunUntil([&] { return game::UIManager::Instance() && Shown(Ui().PageStart); }, 120))
        << "a fresh battle after the claim";
}

// The choices saved in the save file hold from the first start, and a splash advert that fails
// to load (the stand-in told so through the platform settings) leaves the way to the start page
// open.
class SavedChoices : public Shell {
protected:
    SavedChoices()
        : Shell({.save = {{game::PlayerData::kSaveKey, {{"enableSound", false}, {"qualityLevel", int(Level::High)}}}},
                 .platform = {{"desktopStandIn", {{"adverts", {{"splashLoad", "error"}}}}}}}) {}
};

TEST_F(SavedChoices, HoldFromTheFirstStartWithNoSplashAdvert) {
    app.Launch();
    EXPECT_EQ(app.Adverts().behaviour.splashLoad, vk::sdk::AdBehaviour::SplashLoad::Error);
    ExpectVolumes(-70.0f);
    ExpectQuality(Level::High);
    app.Tap(Ui().sBtnOption);
    EXPECT_FALSE(Options().buttonSound->State());
    EXPECT_EQ(Options().buttonQuality->Value(), "High");
}

// The executable's --developer: Ctrl+S from the keyboard adds a coin to the run, S alone does
// nothing; without the flag neither does anything.
class DeveloperKeys : public ::testing::TestWithParam<bool> {
protected:
    DeveloperKeys() : app({.developer = GetParam()}) {}
    vk::test::ShippedGame app;
};

TEST_P(DeveloperKeys, CtrlSAddsACoinOnlyWithTheFlag) {
    app.Launch();
    app.StartRun();
    const int coins = ModelGamePlay::CoinNum.Value();
    app.PressKey(vk::Key::S);
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins) << "S alone";
    app.PressKey(vk::Key::S, {vk::Key::LeftCtrl});
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins + (GetParam() ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Flag, DeveloperKeys, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "On" : "Off"); });

}  // namespace
