// The game as the executable starts it: every layer booted over a data folder, the opening scene
// with consent stored, the desktop stand-ins answering as configured, then the battle's start page.
// The options page is worked with pointer taps; its choices take effect, reach the disk at the
// quit and hold at the next start. A bad saved health bonus gives a run that can still be lost
// and claimed.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "content/scenes/battle.h"
#include "content/scenes/opening.h"
#include "engine/audio/AudioSystem.h"
#include "engine/boot/Boot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Quality.h"
#include "engine/sdk/AdvertPanel.h"
#include "engine/sdk/SdkThread.h"
#include "engine/services/EventBus.h"
#include "engine/services/SaveFile.h"
#include "engine/services/Settings.h"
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
#include "game/platform/OpenManager.h"
#include "game/platform/PlatformSDK.h"
#include "game/platform/SDKManager.h"
#include "game/ui/UIButtonSelector.h"
#include "game/ui/UIButtonSwitch.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIOptions.h"
#include "support/PointerTap.h"
#include "support/TempDir.h"

namespace {

using game::ModelGamePlay;
using game::PrefsStorage;
using Level = game::QualityData::QualityLevelType;

constexpr float kDt = 1.0f / 60.0f;
const glm::ivec2 kScreen{540, 960};

class ShippedGame : public ::testing::Test {
protected:
    ~ShippedGame() override {
        Quit();
        vk::Input::Reset();
        vk::QualitySettings::SetQualityLevel(vk::QualitySettings::kDefaultLevel);
        vk::log::SetStderr(true);
    }

    // Starts the game as the executable does and waits for the battle's start page, free of the
    // splash advert.
    void Launch() {
        vk::log::SetStderr(false);
        vk::Input::Reset();
        vk::Input::SetScreenSize(kScreen);
        vk::Time::SetTargetFrameRate(-1);   // the engine's own default, until the game asks
        game::SDKManager::ReplaceInstanceForTests(std::make_unique<game::PlatformSDK>());
        engine = std::make_unique<vk::Engine>();
        vk::BootOptions boot;
        boot.dataDir = data.Path().string();
        boot.seed = 11;
        vk::Boot(*engine, boot);
        content::RegisterAll(*engine);
        ASSERT_TRUE(engine->LoadSceneNow(content::opening::kSceneName));
        ASSERT_TRUE(RunUntil([&] {
            game::UIManager* ui = game::UIManager::Instance();
            return ui && ui->PageStart && ui->PageStart->ActiveInHierarchy() &&
                   !engine->FindObjectOfType<vk::sdk::AdvertPanel>();
        })) << "the battle's start page";
        ASSERT_EQ(engine->ActiveSceneName(), content::battle::kSceneName);
    }

    // The quit of the executable: every component hears it, then the process's stores close.
    void Quit() {
        if (!engine) return;
        engine->RequestQuit();
        engine->Shutdown();
        engine.reset();
        game::SDKManager::ReplaceInstanceForTests(nullptr);
        vk::Settings::Instance().Close();
        vk::SaveFile::Instance().Close();
    }

    void Frame() {
        engine->Frame(kDt);
        vk::sdk::SdkThread::WaitAllIdle();
    }
    bool RunUntil(const std::function<bool()>& done, int frames = 6000) {
        for (int i = 0; !done(); ++i) {
            if (i == frames) return false;
            Frame();
        }
        return true;
    }

    // A tap on the middle of an element, as the mouse makes it: down on one frame, up on the next.
    void Tap(const vk::GameObject& element) {
        ASSERT_TRUE(element.ActiveInHierarchy()) << element.Name() << " is hidden";
        vk::test::TapElement(element, [this] { Frame(); });
    }
    // Through a handle (a Ref or a TransformRef) on the element or one of its components.
    template <class Handle>
    void Tap(const Handle& element) {
        ASSERT_TRUE(element);
        Tap(element->gameObject());
    }

    game::UIManager& Ui() { return *game::UIManager::Instance(); }
    static bool Shown(const vk::Ref<vk::GameObject>& page) { return page && page->ActiveInHierarchy(); }
    game::UIOptions& Options() {
        game::UIOptions* options = engine->FindObjectOfType<game::UIOptions>(true);
        EXPECT_NE(options, nullptr);
        return *options;
    }

    void ExpectVolumes(float db) {
        vk::AudioSystem* audio = engine->GetSystem<vk::AudioSystem>();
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

    vk::test::TempDir data;
    std::unique_ptr<vk::Engine> engine;
    vk::LogCapture log;
};

TEST_F(ShippedGame, OptionsTappedOnTheStartPageTakeEffectAndHoldAtTheNextStart) {
    vk::Settings::Instance().Open(data.Path());
    vk::Settings::Instance().SetInt(game::OpenManager::kUserAgreedKey, 1);
    vk::Settings::Instance().Close();
    Launch();

    // The shell stands in the battle.
    EXPECT_NE(engine->FindObjectOfType<game::AppManager>(), nullptr);
    ASSERT_TRUE(game::CameraManager::instance);
    EXPECT_EQ(game::CameraManager::instance->main->gameObject().Tag(), "MainCamera");
    EXPECT_NE(game::GameManager::DebrisArea(), nullptr);
    EXPECT_NE(game::GameManager::FxArea(), nullptr);
    EXPECT_NE(engine->FindObjectOfType<game::InputManager>(true), nullptr);
    EXPECT_EQ(vk::Time::TargetFrameRate(), game::DataManager::GlobalData().targetFrameRate);
    ExpectVolumes(0.0f);
    EXPECT_TRUE(game::HapticManager::Instance().Enabled());
    ExpectQuality(Level::Medium);

    Tap(Ui().sBtnOption);
    ASSERT_TRUE(Shown(Ui().PageOption));
    Tap(Options().buttonSound);
    ExpectVolumes(-70.0f);
    Tap(Options().buttonHaptic);
    EXPECT_FALSE(game::HapticManager::Instance().Enabled());
    Tap(Options().buttonQuality);
    EXPECT_EQ(Options().buttonQuality->Value(), "High");
    ExpectQuality(Level::High);
    Tap(Ui().BtnOptionClose);
    EXPECT_TRUE(Shown(Ui().PageStart));
    Quit();

    vk::SaveFile::Instance().Open(data.Path());
    const nlohmann::json* record = vk::SaveFile::Instance().LoadJson(game::PlayerData::kSaveKey);
    ASSERT_NE(record, nullptr) << "the record is on disk";
    EXPECT_EQ(record->value("enableSound", true), false);
    EXPECT_EQ(record->value("enableHaptic", true), false);
    EXPECT_EQ(record->value("qualityLevel", -1), int(Level::High));
    vk::SaveFile::Instance().Close();

    vk::QualitySettings::SetQualityLevel(vk::QualitySettings::kDefaultLevel);
    Launch();
    ExpectVolumes(-70.0f);
    EXPECT_FALSE(game::HapticManager::Instance().Enabled());
    ExpectQuality(Level::High);
    Tap(Ui().sBtnOption);
    EXPECT_FALSE(Options().buttonSound->State()) << "the page shows the saved choices";
    EXPECT_FALSE(Options().buttonHaptic->State());
    EXPECT_EQ(Options().buttonQuality->Value(), "High");

    // Sound back on by the same switch.
    Tap(Options().buttonSound);
    ExpectVolumes(0.0f);
}

TEST_F(ShippedGame, PressesOnThePlayingFieldReachTheBus) {
    vk::Settings::Instance().Open(data.Path());
    vk::Settings::Instance().SetInt(game::OpenManager::kUserAgreedKey, 1);
    vk::Settings::Instance().Close();
    Launch();
    Tap(Ui().sBtnStart);
    ASSERT_TRUE(RunUntil([&] { return Shown(Ui().PageGame); }, 120));

    int downs = 0, moves = 0, ups = 0;
    vk::GameObject& listener = vk::GameObject::Create("Bus Listener");
    vk::EventBus::Listen(game::Events::INPUT_POINTER_DOWN, "", &listener, [&] { ++downs; });
    vk::EventBus::Listen(game::Events::INPUT_POINTER_MOVE, "", &listener, [&] { ++moves; });
    vk::EventBus::Listen(game::Events::INPUT_POINTER_UP, "", &listener, [&] { ++ups; });
    const glm::vec2 upperField(kScreen.x * 0.5f, kScreen.y * 0.3f);   // above the steering half
    vk::Input::InjectMouseButton(0, true, upperField);
    for (int i = 0; i < 3; ++i) Frame();
    vk::Input::InjectMouseButton(0, false, upperField);
    Frame();
    EXPECT_EQ(downs, 1);
    EXPECT_GE(moves, 2) << "every frame of the press";
    EXPECT_EQ(ups, 1);
    vk::Destroy(&listener);   // its listeners count into this test's locals
}

// A saved health bonus of -1000 is out of its range and reads as 0; stats that would still start
// the mecha dead (a bad or unreadable record, here a start health of -5) give it 1 health point. Either
// way the run is playable and can be lost and claimed.
TEST_F(ShippedGame, BadSavedHealthBonusGivesARunThatCanBeLostAndClaimed) {
    vk::Settings::Instance().Open(data.Path());
    vk::Settings::Instance().SetInt(game::OpenManager::kUserAgreedKey, 1);
    vk::Settings::Instance().SetInt(PrefsStorage::PrefsName::iAddPlayerHealth, -1000);
    vk::Settings::Instance().SetInt(PrefsStorage::PrefsName::Coin, 5);
    vk::Settings::Instance().Close();
    Launch();

    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::iAddPlayerHealth), 0);
    EXPECT_TRUE(log.Contains("\"" + std::string(PrefsStorage::PrefsName::iAddPlayerHealth) + "\" holds -1000"));
    auto* mecha = vk::FindObjectOfType<game::PlayerMechaWalkControllerBase>();
    ASSERT_NE(mecha, nullptr);
    mecha->MechaData.MechaInitialHitPoint = -5;
    Tap(Ui().sBtnStart);
    EXPECT_TRUE(log.Contains("it starts with 1"));
    EXPECT_EQ(ModelGamePlay::PlayerMaxHealht, 1);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), 1);
    EXPECT_TRUE(Shown(Ui().PageGame)) << "a playable run";
    EXPECT_FALSE(Shown(Ui().PageFail));
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);

    ASSERT_TRUE(RunUntil([&] { return Shown(Ui().PageFail); }, 180 * 60)) << "the first hit ends it";
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(Shown(Ui().PageFail)) << "nothing covers the defeat page";
    EXPECT_FALSE(Shown(Ui().PageGame));
    const int wallet = ModelGamePlay::CoinNum.Value();
    EXPECT_GE(wallet, 5);

    Tap(Ui().BtnFailClaim);
    EXPECT_GE(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin), wallet) << "the claim keeps the coins";
    ASSERT_TRUE(RunUntil([&] { return game::UIManager::Instance() && Shown(Ui().PageStart); }, 120))
        << "a fresh battle after the claim";
}

}  // namespace
