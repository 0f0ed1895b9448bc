// The battle's pages as the player goes through them: start, game, pause, options, victory and
// defeat, the two rewarded-video buttons and the claim.
#include <gmock/gmock.h>

#include "game/core/EventChannels.h"
#include "engine/services/EventBus.h"
#include "engine/services/Localisation.h"
#include "game/core/DataManager.h"
#include "game/core/PrefsStorage.h"
#include "game/ui/UIButtonSelector.h"
#include "game/ui/UIButtonSwitch.h"
#include "game/ui/UIOptions.h"
#include "tests/game/ui/InterfaceWorld.h"

namespace ui_test {
namespace {

using game::ModelGamePlay;
using game::PrefsStorage;

// Fixture that counts start events while the tests tap through the interface. The event channel is
// static and does not belong to the fixture, so the destructor must unregister with the same
// object and method pair the constructor used; otherwise a later start would call into a destroyed
// fixture.
class Pages : public InterfaceWorld {
protected:
    Pages() { game::GameStartEvent::Register({this, &Pages::OnStart}); }
    ~Pages() override { game::GameStartEvent::UnRegister({this, &Pages::OnStart}); }

    void OnStart() { ++starts; }
    // Reads the stored coins, as opposed to the run's wallet in ModelGamePlay::CoinNum. The two
    // differ during a run until something stores the wallet.
    static int Saved() { return PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin); }
    // A button that does not exist counts as not shown, and so does one whose page is hidden,
    // because the check covers its parents too.
    static bool ButtonShown(const vk::Ref<vk::Button>& b) { return b && b->gameObject().ActiveInHierarchy(); }

    int starts = 0;
};

TEST_F(Pages, TheBattleOpensOnTheStartPageAndItsButtonStartsTheRun) {
    EXPECT_EQ(PageShown(), "Page Start");
    EXPECT_FALSE(Shown(Ui().UIHealthBar));
    EXPECT_FALSE(Shown(Ui().UpgradeMenu));

    StartRun();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(PageShown(), "Page Game");
    EXPECT_TRUE(Shown(Ui().UIHealthBar)) << "the bars come with the game page";
    EXPECT_EQ(Ui().PlayerHealthText->text, "1450/1450");
    EXPECT_EQ(Ui().ExpText->text, "0%");
    Run(1.0f);
    EXPECT_EQ(Ui().Counter->text, "9:59") << "the run manager's countdown runs";
}

TEST_F(Pages, ADefeatRaisedWhileTheRunStartsKeepsItsPage) {
    // The defeat is raised from inside the start event, before StartRun returns. The listener is a
    // local object, so it has to be unregistered before the test ends.
    struct Lose {
        void Now() { game::GameFailEvent::Trigger(); }
    } lose;
    game::GameStartEvent::Register({&lose, &Lose::Now});
    StartRun();
    game::GameStartEvent::UnRegister({&lose, &Lose::Now});
    EXPECT_EQ(PageShown(), "Page Fail") << "the game page does not cover it";
    ASSERT_TRUE(ButtonShown(Ui().BtnFailClaim));
}

TEST_F(Pages, PauseHoldsTheGameAndResumeGoesOn) {
    StartRun();
    Tap(Ui().BtnPause);
    EXPECT_EQ(PageShown(), "Page Pause");
    EXPECT_FALSE(Shown(Ui().UIHealthBar));
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(log.Contains("Pause"));

    // A copy, because the label itself changes as the game runs. Three unpaused seconds would move
    // it, so an equal text shows that the clock stood still.
    const std::string counter = Ui().Counter->text;
    Run(3.0f);
    EXPECT_EQ(Ui().Counter->text, counter) << "no countdown while paused";

    Tap(Ui().BtnResume);
    EXPECT_EQ(PageShown(), "Page Game");
    EXPECT_TRUE(Shown(Ui().UIHealthBar));
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
}

TEST_F(Pages, OptionsOpenFromTheStartPageAndAlwaysCloseToIt) {
    Tap(Ui().sBtnOption);
    EXPECT_EQ(PageShown(), "Page Option");
    Tap(Ui().BtnOptionClose);
    EXPECT_EQ(PageShown(), "Page Start");
}

TEST_F(Pages, OptionTogglesStartOnAndStoreZeroForOnAndOneForOff) {
    // The table points at the interface's own references, hence the double dereference below. They
    // hold for the whole loop because no scene is loaded in it.
    const std::pair<vk::Ref<vk::Toggle>*, const char*> toggles[] = {
        {&Ui().TgSound, PrefsStorage::PrefsName::iSoundActive},
        {&Ui().TgMusic, PrefsStorage::PrefsName::iMusicActive},
        {&Ui().TgRedBlood, PrefsStorage::PrefsName::iRedBloodActive},
    };
    Tap(Ui().sBtnOption);
    for (const auto& [toggle, key] : toggles) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(*toggle);
        EXPECT_TRUE((*toggle)->IsOn()) << "a fresh install has every switch on";
        // Checked before the load on the next line, which could create the key itself and hide
        // that the interface had not read it.
        EXPECT_TRUE(vk::Settings::Instance().HasKey(key)) << "reading created the key";
        EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(key), 0);
        // The stored value is the inverse of the switch: on is 0, the first tap stores 1, the
        // second brings back 0.
        Tap(*toggle);
        EXPECT_FALSE((*toggle)->IsOn());
        EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(key), 1);
        Tap(*toggle);
        EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(key), 0);
    }
}

TEST_F(Pages, ASwitchStoredOffShowsOffInTheNextBattle) {
    // 1 means off. It is stored before the scene is loaded again, since the fixture's first battle
    // already came up with the defaults.
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::iMusicActive, 1);
    engine.LoadSceneNow(kScene);
    engine.Frame(kDt);
    EXPECT_FALSE(Ui().TgMusic->IsOn());
    EXPECT_TRUE(Ui().TgSound->IsOn());
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::iMusicActive), 1) << "showing stores nothing";
}

TEST_F(Pages, DefeatClaimStoresTheCoinsAndStartsTheBattleAnew) {
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 100);
    StartRun();
    // The run's wallet began at the saved 100, so adding 2 gives 102. No frame runs before the
    // label is read: setting the value must update the text at once.
    ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() + 2);
    EXPECT_EQ(Ui().CoinNum->text, "102");
    game::GameFailEvent::Trigger();
    EXPECT_EQ(PageShown(), "Page Fail");
    EXPECT_EQ(Ui().CoinNumFailPage->text, "102");

    // Held from before the claim, so that it turns false once the old battle's manager is
    // destroyed.
    vk::Ref<game::UIManager> before(&Ui());
    Tap(Ui().BtnFailClaim);
    EXPECT_EQ(Saved(), 102) << "the run's wallet, which began at the saved coins, is kept";
    engine.Frame(kDt);
    EXPECT_FALSE(before) << "the claim reloads the battle";
    ASSERT_NE(game::UIManager::Instance(), nullptr);
    EXPECT_EQ(PageShown(), "Page Start");
}

TEST_F(Pages, RevivingAdvertBringsTheGameBackOncePerBattle) {
    StartRun();
    Run(2.0f);
    game::GameFailEvent::Trigger();
    // The counter as the defeat left it, copied for comparison after the revive.
    const std::string stoppedAt = Ui().Counter->text;
    ASSERT_TRUE(ButtonShown(Ui().BtnFailAds));

    // An advert that brings no reward changes nothing; the button can be pressed again.
    Tap(Ui().BtnFailAds);
    // The advert double only records the request. The reward comes from GrantLast, so the state
    // between the two can be checked.
    ASSERT_EQ(adverts->requests.size(), 1u);
    EXPECT_EQ(adverts->requests[0].placement, game::BaseSDK::Placement::Revive);
    EXPECT_EQ(PageShown(), "Page Fail");
    EXPECT_TRUE(ButtonShown(Ui().BtnFailAds));

    adverts->GrantLast();
    EXPECT_EQ(PageShown(), "Page Game");
    EXPECT_TRUE(Shown(Ui().UIHealthBar));
    Run(1.0f);
    EXPECT_NE(Ui().Counter->text, stoppedAt) << "the countdown resumes";

    game::GameFailEvent::Trigger();
    EXPECT_EQ(PageShown(), "Page Fail");
    EXPECT_FALSE(ButtonShown(Ui().BtnFailAds)) << "one revive per battle";
    EXPECT_TRUE(ButtonShown(Ui().BtnFailClaim));
}

// A battle started without the opening has no advert service: an advert button could only do
// nothing, so the end pages show without one, and claiming works as ever.
TEST_F(Pages, WithoutAnAdvertServiceTheEndPagesOfferOnlyTheClaim) {
    game::SDKManager::ReplaceInstanceForTests(nullptr);   // the game's own platform SDK, never set up
    // This pointed at the double that has just been replaced, so it must not be used for the rest
    // of the test.
    adverts = nullptr;
    StartRun();
    game::GameFailEvent::Trigger();
    EXPECT_EQ(PageShown(), "Page Fail");
    EXPECT_FALSE(ButtonShown(Ui().BtnFailAds));
    EXPECT_TRUE(ButtonShown(Ui().BtnFailClaim));
    Tap(Ui().BtnFailClaim);
    // The reload takes effect in this frame, and the victory half below needs the fresh battle it
    // brings.
    engine.Frame(kDt);
    ASSERT_EQ(PageShown(), "Page Start");

    StartRun();
    game::GameWinEvent::Trigger();
    EXPECT_EQ(PageShown(), "Page Win");
    EXPECT_FALSE(ButtonShown(Ui().BtnWinAds));
    EXPECT_TRUE(ButtonShown(Ui().BtnWinClaim));
}

TEST_F(Pages, VictoryDoubleRewardThenClaim) {
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 100);
    StartRun();
    // Sets the whole wallet: the 100 it began with plus 2 earned.
    ModelGamePlay::CoinNum.SetValue(102);
    game::GameWinEvent::Trigger();
    EXPECT_EQ(PageShown(), "Page Win");
    EXPECT_EQ(Ui().CoinNumWinPage->text, "102");

    Tap(Ui().BtnWinAds);
    ASSERT_EQ(adverts->requests.size(), 1u);
    EXPECT_EQ(adverts->requests[0].placement, game::BaseSDK::Placement::DoubleReward);
    adverts->GrantLast();
    // Only the earnings double: 100 + 2 * 2 = 104. Doubling the whole wallet would show 204.
    EXPECT_EQ(Ui().CoinNumWinPage->text, "104") << "the saved 100 and twice the 2 earned";
    EXPECT_FALSE(ButtonShown(Ui().BtnWinAds));
    EXPECT_EQ(PageShown(), "Page Win");

    Tap(Ui().BtnWinClaim);
    engine.Frame(kDt);
    EXPECT_EQ(PageShown(), "Page Start");
}

TEST_F(Pages, OptionsPanelShowsThePlayersRecordAndSaysNothingOnTheBus) {
    game::PlayerData& player = game::DataManager::PlayerData();
    // The record is shared and held by reference, so a copy is kept to write back at the end.
    const game::PlayerData kept = player;
    // Sound and haptic get opposite values, so a panel that mixed the two up would fail. All three
    // are set before the scene loads.
    player.enableSound = false;
    player.enableHaptic = true;
    player.qualityLevel = game::QualityData::QualityLevelType::High;
    int emits = 0;
    vk::GameObject& ear = vk::GameObject::Create("Ear");
    // The listeners belong to this object, which must survive the scene load below to hear
    // anything sent while the new panel is set up.
    ear.SetPersistent(true);
    for (const char* name : {game::Events::UI_BUTTON_SWITCH_AUDIO, game::Events::UI_BUTTON_SWITCH_HAPTIC,
                             game::Events::UI_BUTTON_SELECTOR_QUALITY})
        vk::EventBus::Listen(name, "", &ear, [&emits] { ++emits; });

    engine.LoadSceneNow(kScene);
    engine.Frame(kDt);
    Tap(Ui().sBtnOption);
    // Looked up after the load, because the panel belongs to the new battle.
    auto* options = Ui().PageOption->GetComponentInChildren<game::UIOptions>();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->buttonSound->State());
    EXPECT_TRUE(options->buttonHaptic->State());
    // Value gives the level's fixed name, while the label shows its translation.
    EXPECT_EQ(options->buttonQuality->Value(), "High");
    EXPECT_EQ(options->buttonQuality->textValue->text, vk::Localisation::Instance().Get("ui_quality_high"))
        << "the level's name in the game's language";
    // Loading the battle and opening the panel filled the controls from the record without a
    // single event.
    EXPECT_EQ(emits, 0);

    // One tap steps from High to Ultra and sends one event, which carries the fixed name and not
    // the translated text.
    Tap(options->buttonQuality);
    EXPECT_EQ(emits, 1);
    EXPECT_EQ(vk::EventBus::GetString(game::Events::UI_BUTTON_SELECTOR_QUALITY), "Ultra");
    vk::Destroy(&ear);
    player = kept;
}

}  // namespace
}  // namespace ui_test
