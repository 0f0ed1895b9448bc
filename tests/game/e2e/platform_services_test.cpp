// The shipped game's platform services as a player meets them: the account start-up from the
// opening scene with slow or late answers, the stand-ins' answers on the frames their delays give
// however fast the frames run, and a watched advert's late reward check with a second tap on the
// advert button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "content/scenes/opening.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdvertPanel.h"
#include "game/core/ModelGamePlay.h"
#include "game/platform/PlatformSDK.h"
#include "game/platform/RewardVideoAdManager.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"

namespace {

using vk::test::FrameStep;
using vk::test::ShippedGame;
using vk::test::ShippedGameOptions;

class PlatformServices : public ::testing::TestWithParam<FrameStep> {
protected:
    ShippedGameOptions Options(nlohmann::json platform) const {
        ShippedGameOptions o;
        o.platform = std::move(platform);
        o.step = GetParam();
        return o;
    }
    static bool Shown(ShippedGame& game, const char* name) {
        vk::GameObject* o = game.Engine().Find(name);
        return o && o->ActiveInHierarchy();
    }
};

// Each of the three waits (the signed-in user, the login, the anti-addiction start-up) is answered
// in 4 s: 12 s in all, each within its own time-out. The battle loads without a second tap.
TEST_P(PlatformServices, LoginWhoseStepsEachTakeFourSecondsSucceeds) {
    ShippedGame game(Options({{"desktopStandIn", {{"account", {{"delaySeconds", 4.0}}}}}}));
    game.Start();
    ASSERT_TRUE(game.RunUntil([&] { return game.StartPageShown(); }, game.FramesFor(30.0)))
        << "the battle's start page after the slow login";
    EXPECT_TRUE(game.Log().Contains("当前未登录"));
    EXPECT_TRUE(game.Log().Contains("login sucess:"));
    EXPECT_TRUE(game.Log().Contains("code: 500"));
    EXPECT_FALSE(game.Log().Contains("no answer from"));
    EXPECT_EQ(game.Log().Count("LoadSDK"), 1) << "no second tap was needed";
}

// The signed-in user is answered in 2 s, but its wait times out at 1 s: the login button comes
// back, and the late answer starts nothing (no login, no anti-addiction start-up). A tap on the
// login button, the platform now quick, reaches the battle with one login.
TEST_P(PlatformServices, TimedOutStartUpStartsNoLaterStep) {
    ShippedGame game(Options({{"timeouts", {{"currentUserSeconds", 1.0}}},
                              {"desktopStandIn", {{"account", {{"delaySeconds", 2.0}}}}}}));
    game.Start();
    ASSERT_TRUE(game.RunUntil([&] { return Shown(game, content::opening::kLoginButton); }, game.FramesFor(3.0)));
    EXPECT_TRUE(game.Log().Contains("Account start-up: no answer from the signed-in user in 1 s; it has failed"));
    game.RunForUnscaled(6.0);   // the late answer, and what it could have started
    EXPECT_TRUE(game.Log().Contains("Account start-up: an answer after its end (or its time-out) is ignored"));
    EXPECT_FALSE(game.Log().Contains("当前未登录"));
    EXPECT_FALSE(game.Log().Contains("login sucess:"));
    EXPECT_FALSE(game.Account().LastAntiAddictionStart()) << "no anti-addiction start-up from the old chain";

    game.Account().behaviour.delaySeconds = 0.3f;
    vk::GameObject* login = game.Engine().Find(content::opening::kLoginButton);
    ASSERT_NE(login, nullptr);
    game.Tap(*login);
    game.ReachStartPage();
    EXPECT_EQ(game.Log().Count("login sucess:"), 1);
    EXPECT_EQ(game.Log().Count("code: 500"), 1);
}

// A log line with the frame it was written in.
using StampedLog = std::vector<std::pair<unsigned long long, std::string>>;

// Lines of the platform services (others, such as those of process-wide caches filled once, may
// come in the first game of a process only).
bool PlatformLine(const std::string& text) {
    for (const char* part : {"Ads...", "LoadSDK", "Advert mediation", "InvokeRepeat", "当前", "login sucess",
                             "code: ", "Account", "OnRVLoaded", "OnReceiveRewarded", "ShowRewardedVideo"})
        if (text.find(part) != std::string::npos) return true;
    return false;
}

// From the opening to the battle's start page and 20 s on it, where the rewarded videos fail to
// load and are retried every 5 s: run once with the stand-ins' threads settled after every frame
// (a quiet machine) and once with frames run back to back as the executable runs them, with
// nothing waited for. Both logs are the same, frame for frame, and no wait times out.
TEST_P(PlatformServices, StandInAnswersComeOnTheSameFramesHoweverFastTheFramesRun) {
    const nlohmann::json platform = {{"desktopStandIn", {{"adverts", {{"rewardLoad", "error"}}}}}};
    auto play = [&](bool settled) {
        ShippedGame game(Options(platform));
        game.Start();
        StampedLog out;
        std::size_t seen = 0;
        bool startPage = false;
        while (vk::Time::UnscaledElapsed() < 30.0) {
            if (settled) game.Step();
            else game.Engine().Frame(game.NextStep());
            const std::vector<vk::LogCapture::Line> lines = game.Log().Lines();
            for (; seen < lines.size(); ++seen)
                if (PlatformLine(lines[seen].text)) out.emplace_back(vk::Time::FrameCount(), lines[seen].text);
            if (!startPage && (startPage = game.StartPageShown())) out.emplace_back(vk::Time::FrameCount(), "start page");
        }
        EXPECT_TRUE(game.StartPageShown());
        return out;
    };
    const StampedLog quiet = play(true);
    const StampedLog racing = play(false);
    ASSERT_FALSE(quiet.empty());
    EXPECT_EQ(racing, quiet);
    int loads = 0, timeOuts = 0;
    for (const auto& [frame, text] : racing) {
        loads += text.find("OnRewardVideoAdLoadError-- code") != std::string::npos;
        timeOuts += text.find("no answer") != std::string::npos;
    }
    EXPECT_GE(loads, 8) << "the loads are retried and answered";
    EXPECT_EQ(timeOuts, 0);
}

// The defeat page's revive advert with a late reward check (2 s after the video's end, after its
// close). The player taps the still-shown advert button again, while the slot reloads or once it
// has reloaded: the second tap shows nothing and keeps the watched video's reward, which revives
// the mecha when the check reports.
struct SecondTap {
    const char* name;
    bool reloaded;
};

void PrintTo(const SecondTap& tap, std::ostream* os) { *os << tap.name; }

class RevivePlatformServices : public ::testing::TestWithParam<std::tuple<FrameStep, SecondTap>> {
protected:
    // The stand-ins' adverts with a late reward check: the reward 1 s into the video, its close
    // 0.5 s later, the check 2 s after the reward; a slot reloads in 0.5 s.
    static ShippedGameOptions LateCheck(FrameStep step) {
        ShippedGameOptions o;
        o.step = step;
        o.platform = {{"desktopStandIn",
                       {{"adverts",
                         {{"rewardSeconds", 1.0}, {"closeAfterSeconds", 0.5}, {"verifyDelaySeconds", 2.0}, {"loadSeconds", 0.5}}}}}};
        return o;
    }
    // Taps `button` and sees its video through to the close; then, as `tap` asks, waits for the
    // slot of `ad` to reload, or sees it still loading.
    static void WatchToTheClose(ShippedGame& game, const vk::Ref<vk::Button>& button, game::RewardVideoAdManager& ad,
                                const SecondTap& tap) {
        game.Tap(button);
        ASSERT_TRUE(game.RunUntil([&] { return game.Adverts().Showing(); }, game.FramesFor(1.0)));
        ASSERT_TRUE(game.RunUntil([&] { return game.Log().Contains("Ads...expressRewardAd close"); }, game.FramesFor(3.0)));
        if (tap.reloaded)
            ASSERT_TRUE(game.RunUntil([&] { return ad.loadState == game::RewardVideoAdManager::LoadState::Loaded; },
                                      game.FramesFor(1.0)));
        else ASSERT_EQ(ad.loadState, game::RewardVideoAdManager::LoadState::Loading);
    }
};

TEST_P(RevivePlatformServices, SecondTapWhileTheRewardIsCheckedKeepsTheWatchedReward) {
    const auto [step, tap] = GetParam();
    ShippedGameOptions o = LateCheck(step);
    o.developer = true;
    ShippedGame game(o);
    game.Launch();
    game.StartRun();
    game::UIManager& ui = game.Ui();
    for (int i = 0; i < 20 && !ShippedGame::Shown(ui.PageFail); ++i) {
        game.PressKey(vk::Key::D, {vk::Key::LeftCtrl});   // 1,000 health each
        game.RunFrames(2);
    }
    ASSERT_TRUE(game.RunUntil([&] { return ShippedGame::Shown(ui.PageFail); }, game.FramesFor(3.0)));

    ASSERT_NO_FATAL_FAILURE(WatchToTheClose(game, ui.BtnFailAds, *game.Platform().ReviveAd(), tap));
    ASSERT_TRUE(ShippedGame::Shown(ui.PageFail)) << "no reward yet";
    game.Tap(ui.BtnFailAds);
    EXPECT_FALSE(game.Adverts().Showing()) << "no second video";
    EXPECT_TRUE(game.Log().Contains("the reward of the video just watched is still being checked"));

    ASSERT_TRUE(game.RunUntil([&] { return ShippedGame::Shown(ui.PageGame); }, game.FramesFor(4.0)))
        << "the late check revives the mecha";
    EXPECT_FALSE(ShippedGame::Shown(ui.PageFail));
    EXPECT_GT(game::ModelGamePlay::PlayerHealth.Value(), 0);
    EXPECT_FALSE(game.Log().Contains("nothing granted"));
    EXPECT_EQ(game.Log().Count("OnReceiveRewarded"), 1);
}

// The same second tap on the victory page's advert button: the watched video still doubles the
// run's coins, once.
TEST_P(RevivePlatformServices, SecondTapWhileTheDoubleRewardIsCheckedKeepsTheWatchedReward) {
    const auto [step, tap] = GetParam();
    ShippedGame game(LateCheck(step));
    game.Launch();
    game.StartRun();
    game.PlayToTheVictory();
    game::UIManager& ui = game.Ui();
    const int earned = game::ModelGamePlay::CoinNum.Value();   // nothing was saved before the run
    ASSERT_GT(earned, 0) << "the run destroyed tanks";

    ASSERT_NO_FATAL_FAILURE(WatchToTheClose(game, ui.BtnWinAds, *game.Platform().DoubleAd(), tap));
    ASSERT_EQ(game::ModelGamePlay::CoinNum.Value(), earned) << "no reward yet";
    game.Tap(ui.BtnWinAds);
    EXPECT_FALSE(game.Adverts().Showing()) << "no second video";
    EXPECT_TRUE(game.Log().Contains("the reward of the video just watched is still being checked"));

    EXPECT_TRUE(game.RunUntil([&] { return game::ModelGamePlay::CoinNum.Value() == 2 * earned; }, game.FramesFor(4.0)))
        << "the late check doubles the run's coins";
    game.RunFor(1.0);
    EXPECT_EQ(game::ModelGamePlay::CoinNum.Value(), 2 * earned) << "doubled once";
    EXPECT_FALSE(game.Log().Contains("nothing granted"));
    EXPECT_EQ(game.Log().Count("OnReceiveRewarded"), 1);
}

// Numbers beyond what they are read as (an int here) in the platform settings: each is logged with
// the file and its key, the default stands, and the game goes on to the battle.
TEST(PlatformSettings, NumbersBeyondTheirTypeAreLoggedAndTheGameGoesOn) {
    ShippedGameOptions o;
    o.platform = {{"desktopStandIn", {{"adverts", {{"verifyTimes", 1e39}}}, {"account", {{"antiAddictionCode", 1e39}}}}}};
    ShippedGame game(o);
    game.Launch();
    EXPECT_TRUE(game.Log().Contains("platform.json: desktopStandIn.adverts: \"verifyTimes\""));
    EXPECT_TRUE(game.Log().Contains("platform.json: desktopStandIn.account: \"antiAddictionCode\""));
    EXPECT_EQ(game.Adverts().behaviour.verifyTimes, 1);
    EXPECT_EQ(game.Account().behaviour.antiAddictionCode, vk::sdk::AntiAddictionCode::kLoginSuccess);
    EXPECT_TRUE(game.Log().Contains("code: 500"));
}

INSTANTIATE_TEST_SUITE_P(Steps, PlatformServices, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

INSTANTIATE_TEST_SUITE_P(Steps, RevivePlatformServices,
                         ::testing::Combine(::testing::ValuesIn(vk::test::kFrameSteps),
                                            ::testing::Values(SecondTap{"WhileItReloads", false},
                                                              SecondTap{"OnceReloaded", true})),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
