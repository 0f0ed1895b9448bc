// The shipped game's run when events meet: a level-up, a pause tap or the victory landing in the
// frame the run ends, orbs and weapon grants still owed at the end, and the game closed on an end
// page. Each is played from the opening scene with taps and the developer keys, at 1/60 s, 0.03 s
// and a jittered step where timing matters.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <tuple>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sdk/AdvertPanel.h"
#include "engine/services/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Commands.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/run/ExperienceManager.h"
#include "game/run/GameProcessManager.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using vk::Key;
using vk::test::ShippedGame;

// Rewarded videos over in well under a second, so a revive is a tap and a short wait.
vk::test::ShippedGameOptions Options(vk::test::FrameStep step = vk::test::kStep60) {
    vk::test::ShippedGameOptions options;
    options.developer = true;
    options.step = step;
    options.platform = {{"desktopStandIn", {{"adverts", {{"rewardSeconds", 0.3}, {"closeAfterSeconds", 0.1}}}}}};
    return options;
}

bool Paused() { return vk::Time::TimeScale() == 0.0f; }
std::string Countdown(ShippedGame& game) { return game.Ui().Counter->text; }

// The mecha is hit as an enemy's bullet hits it, hard enough to fall.
void Defeat() { game::DamageCommand().Execute(ModelGamePlay::PlayerHealth.Value() + ModelGamePlay::ConstantResitant + 1); }

// Ctrl held with `keys` going down in one frame: the developer keys act in the order F, S, O, D, G.
void DeveloperKeysInOneFrame(ShippedGame& game, std::initializer_list<Key> keys) {
    game.Key(Key::LeftCtrl, true);
    for (Key k : keys) game.Key(k, true);
    game.Step();
    for (Key k : keys) game.Key(k, false);
    game.Key(Key::LeftCtrl, false);
    game.Step();
}

// Holds the mouse down or lets it go on the middle of an interface element; the frame is the test's.
void Pointer(const vk::GameObject& element, bool down) {
    glm::vec2 centre(0.0f);
    for (const glm::vec2& corner : element.GetComponent<vk::RectTransform>()->ScreenCorners()) centre += corner * 0.25f;
    vk::Input::InjectMouseButton(0, down, centre);
}

// Taps the defeat page's advert and waits for the game page it brings back and for the advert
// to be gone from over it.
void Revive(ShippedGame& game) {
    game.Tap(game.Ui().BtnFailAds);
    ASSERT_TRUE(game.RunUntil(
        [&] {
            return ShippedGame::Shown(game.Ui().PageGame) && !game.Engine().FindObjectOfType<vk::sdk::AdvertPanel>();
        },
        game.FramesFor(5.0)))
        << "the revive advert brought the game back";
}

// The countdown moves within `seconds` of play: the run is not frozen.
void ExpectTheCountdownMoves(ShippedGame& game, double seconds = 2.5) {
    const std::string before = Countdown(game);
    EXPECT_TRUE(game.RunUntil([&] { return Countdown(game) != before; }, game.FramesFor(seconds)))
        << "the countdown stands at " << before << " with time scale " << vk::Time::TimeScale();
}

class RunTiming : public ::testing::TestWithParam<vk::test::FrameStep> {};
INSTANTIATE_TEST_SUITE_P(Steps, RunTiming, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

// The level-up opens its menu and pauses; the defeat in the same frame takes the menu off, and
// the pause with it. The revive offers the menu again; after a second defeat over a menu and
// the claim, the next run's countdown runs.
TEST_P(RunTiming, ALevelUpAndTheDefeatInOneFrameLeaveTheGameRunning) {
    ShippedGame game(Options(GetParam()));
    game.Launch();
    game.StartRun();
    game.RunFor(1.0);
    const int level = ModelGamePlay::PlayerLevel.Value();
    ModelGamePlay::PlayerHealth.SetValue(1000);
    DeveloperKeysInOneFrame(game, {Key::F, Key::D});
    ASSERT_EQ(ModelGamePlay::PlayerLevel.Value(), level + 1);
    ASSERT_TRUE(ShippedGame::Shown(game.Ui().PageFail));
    EXPECT_FALSE(game.CardMenuOpen());
    EXPECT_FALSE(Paused()) << "the menu the defeat took off gave back its pause";

    Revive(game);
    ASSERT_TRUE(game.CardMenuOpen()) << "the level-up the defeat interrupted is offered";
    EXPECT_TRUE(Paused());
    game.TakeCard(0);
    EXPECT_FALSE(game.CardMenuOpen());
    ExpectTheCountdownMoves(game);

    ModelGamePlay::PlayerHealth.SetValue(1000);
    DeveloperKeysInOneFrame(game, {Key::F, Key::D});
    ASSERT_TRUE(ShippedGame::Shown(game.Ui().PageFail));
    game.Tap(game.Ui().BtnFailClaim);
    ASSERT_TRUE(game.RunUntil([&] { return game.StartPageShown(); }, 60)) << "the claim loads the battle anew";
    game.StartRun();
    EXPECT_FALSE(Paused());
    ExpectTheCountdownMoves(game);
}

// The pause tap and the defeat in one frame: the defeat page shows over a paused game, and the
// revive plays at the normal time scale.
TEST_P(RunTiming, APauseTapAndTheDefeatInOneFrameStillReviveToARunningGame) {
    ShippedGame game(Options(GetParam()));
    game.Launch();
    game.StartRun();
    game.RunFor(1.0);
    const vk::GameObject& pause = game.Ui().BtnPause->gameObject();
    Pointer(pause, true);
    game.Step();
    Pointer(pause, false);
    game.Step();   // the click: the pause page, time scale 0
    ASSERT_TRUE(Paused());
    Defeat();      // later in the same frame
    ASSERT_TRUE(ShippedGame::Shown(game.Ui().PageFail));

    Revive(game);
    EXPECT_FALSE(Paused());
    ExpectTheCountdownMoves(game);
}

// A level-up in the frame of the last tick, just before the victory: the victory page takes the
// menu off with its pause, and the next run plays.
TEST_P(RunTiming, ALevelUpInTheFrameOfTheVictoryLeavesTheNextRunRunning) {
    ShippedGame game(Options(GetParam()));
    game.Launch();
    game.StartRun();
    struct LastTick {
        bool leveled = false;
        void OnTick(int secondsLeft) {
            if (secondsLeft != 0 || leveled) return;
            leveled = true;
            ModelGamePlay::PlayerLevel.SetValue(ModelGamePlay::PlayerLevel.Value() + 1);
        }
    } lastTick;
    game::UICounterEvent::Register({&lastTick, &LastTick::OnTick});
    game.PlayToTheVictory();
    game::UICounterEvent::UnRegister({&lastTick, &LastTick::OnTick});
    ASSERT_TRUE(lastTick.leveled);
    EXPECT_FALSE(game.CardMenuOpen());
    EXPECT_FALSE(Paused()) << "the menu the victory took off gave back its pause";
    game.RunForUnscaled(1.0);
    EXPECT_FALSE(game.CardMenuOpen()) << "nothing of the run comes back";

    game.Tap(game.Ui().BtnWinClaim);
    ASSERT_TRUE(game.RunUntil([&] { return game.StartPageShown(); }, 60));
    game.StartRun();
    ExpectTheCountdownMoves(game);
}

// An orb picked up just before the defeat is credited on the defeat page: no menu there, and
// the revive offers it.
TEST_P(RunTiming, ALevelCreditedOnTheDefeatPageIsOfferedAtTheRevive) {
    ShippedGame game(Options(GetParam()));
    game.Launch();
    game.StartRun();
    game.RunFor(1.0);
    const int level = ModelGamePlay::PlayerLevel.Value();
    game::ExperienceManager::Instance()->ExpDrop(1000, ModelGamePlay::PlayerCenterPos());
    game.Step();   // picked up: credited 0.2 s of real time later
    Defeat();
    ASSERT_TRUE(game.RunUntil([&] { return ModelGamePlay::PlayerLevel.Value() == level + 1; }, game.FramesFor(1.0)))
        << "the orb in flight is credited";
    game.RunForUnscaled(0.5);
    EXPECT_TRUE(ShippedGame::Shown(game.Ui().PageFail));
    EXPECT_FALSE(game.CardMenuOpen());
    EXPECT_FALSE(Paused());

    Revive(game);
    EXPECT_TRUE(game.CardMenuOpen()) << "the level credited meanwhile";
    EXPECT_TRUE(Paused());
    game.TakeCard(0);
    EXPECT_FALSE(Paused());
    ExpectTheCountdownMoves(game);
}

// Three extra weapons bought; the defeat comes at a point of their grants, and after the revive
// the grants go on until all three are given.
enum class DefeatAt { BeforeTheFirstMenu, WithAMenuOpen, BetweenTwoMenus };
struct WeaponCase {
    const char* name;
    DefeatAt at;
};
const WeaponCase kWeaponCases[] = {{"BeforeTheFirstMenu", DefeatAt::BeforeTheFirstMenu},
                                   {"WithAMenuOpen", DefeatAt::WithAMenuOpen},
                                   {"BetweenTwoMenus", DefeatAt::BetweenTwoMenus}};

class OwedWeapons : public ::testing::TestWithParam<std::tuple<WeaponCase, vk::test::FrameStep>> {};
INSTANTIATE_TEST_SUITE_P(Steps, OwedWeapons, ::testing::Combine(::testing::ValuesIn(kWeaponCases), ::testing::ValuesIn(vk::test::kFrameSteps)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST_P(OwedWeapons, TheReviveGivesTheWeaponGrantsStillOwed) {
    const auto& [weaponCase, step] = GetParam();
    vk::test::ShippedGameOptions options = Options(step);
    options.settings = {{game::PrefsStorage::PrefsName::iAddWeaponAtStart, 3}};
    ShippedGame game(options);
    game.Launch();
    game.StartRun();
    ModelGamePlay::ExpGetRadius = 0.0f;   // no orb is picked up: every menu here is a weapon grant
    const int mounted = ModelGamePlay::WeaponMountedNum;
    auto nextMenu = [&] { return game.RunUntil([&] { return game.CardMenuOpen(); }, game.FramesFor(6.0)); };

    switch (weaponCase.at) {
        case DefeatAt::BeforeTheFirstMenu:
            game.RunFor(2.0);
            break;
        case DefeatAt::WithAMenuOpen:
            ASSERT_TRUE(nextMenu());
            break;
        case DefeatAt::BetweenTwoMenus:
            ASSERT_TRUE(nextMenu());
            game.TakeCard(0);
            game.RunFor(0.5);
            break;
    }
    Defeat();
    ASSERT_TRUE(ShippedGame::Shown(game.Ui().PageFail));
    EXPECT_FALSE(Paused());
    game.RunForUnscaled(5.0);   // the grants wait for the revive
    EXPECT_FALSE(game.CardMenuOpen());

    Revive(game);
    while (ModelGamePlay::WeaponMountedNum < mounted + 3) {
        ASSERT_TRUE(nextMenu()) << ModelGamePlay::WeaponMountedNum - mounted << " of 3 weapons given";
        game.TakeCard(0);
    }
    EXPECT_EQ(game::GameProcessManager::Instance()->WeaponCounter(), 0);
    game.RunForUnscaled(3.0);
    EXPECT_FALSE(game.CardMenuOpen()) << "no grant beyond the three";
    EXPECT_EQ(ModelGamePlay::WeaponMountedNum, mounted + 3);
    EXPECT_FALSE(Paused());
}

// The game closed while an end page waits for its claim stores what the claim would: the saved
// coins at the start plus the run's, once, never doubled again.
enum class EndPage { Defeat, Victory, VictoryAfterTheDoubleReward, ClaimedDefeat, RunningRun };
struct QuitCase {
    const char* name;
    EndPage page;
    int saved;          // the coins stored once the game has gone (100 saved, 2 earned)
    bool storedAtQuit;  // by the quit itself
};
const QuitCase kQuitCases[] = {{"OnTheDefeatPage", EndPage::Defeat, 102, true},
                               {"OnTheVictoryPage", EndPage::Victory, 102, true},
                               {"AfterTheDoubleReward", EndPage::VictoryAfterTheDoubleReward, 104, true},
                               {"AfterTheClaim", EndPage::ClaimedDefeat, 102, false},
                               {"DuringTheRun", EndPage::RunningRun, 100, false}};

class QuitOnAnEndPage : public ::testing::TestWithParam<QuitCase> {};
INSTANTIATE_TEST_SUITE_P(Pages, QuitOnAnEndPage, ::testing::ValuesIn(kQuitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(QuitOnAnEndPage, StoresWhatTheClaimWouldStoreOnce) {
    vk::test::ShippedGameOptions options = Options();
    options.settings = {{game::PrefsStorage::PrefsName::Coin, 100}};
    ShippedGame game(options);
    game.Launch();
    game.StartRun();
    game.RunFor(1.0);
    DeveloperKeysInOneFrame(game, {Key::S});
    DeveloperKeysInOneFrame(game, {Key::S});
    ASSERT_EQ(ModelGamePlay::CoinNum.Value(), 102);

    switch (GetParam().page) {
        case EndPage::Defeat:
            Defeat();
            break;
        case EndPage::Victory:
            game.PlayToTheVictory();
            ModelGamePlay::CoinNum.SetValue(102);   // the tanks of the long run not counted
            break;
        case EndPage::VictoryAfterTheDoubleReward:
            game.PlayToTheVictory();
            ModelGamePlay::CoinNum.SetValue(102);
            game.Tap(game.Ui().BtnWinAds);
            ASSERT_TRUE(game.RunUntil([&] { return ModelGamePlay::CoinNum.Value() == 104; }, game.FramesFor(5.0)));
            break;
        case EndPage::ClaimedDefeat:
            Defeat();
            game.Tap(game.Ui().BtnFailClaim);
            ASSERT_TRUE(game.RunUntil([&] { return game.StartPageShown(); }, 60));
            break;
        case EndPage::RunningRun:
            break;
    }
    game.Step();
    const int quitLines = game.Log().Count("before the run's coins were claimed");
    game.Quit();
    EXPECT_EQ(game.Log().Count("before the run's coins were claimed") - quitLines, GetParam().storedAtQuit ? 1 : 0);

    vk::Settings::Instance().Open(game.DataDir());
    EXPECT_EQ(vk::Settings::Instance().GetInt(game::PrefsStorage::PrefsName::Coin), GetParam().saved);
    vk::Settings::Instance().Close();
}

}  // namespace
