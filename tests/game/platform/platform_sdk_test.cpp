#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "PlatformWorld.h"
#include "engine/ui/Canvas.h"
#include "game/platform/SplashAdManager.h"

using namespace platform_test;
using game::BaseSDK;
using game::RewardVideoAdManager;
using LoadState = game::RewardVideoAdManager::LoadState;
using vk::sdk::AccountBehaviour;

namespace {

// Adds the account start-up to the shared world. The advert SDK is not set up here; tests that
// need it call SetUpAdverts first.
class PlatformSdkTest : public World {
protected:
    // Runs the account start-up to its end; the outcome, and how many answers came.
    struct Outcome {
        // Counters rather than flags, so that a callback run twice, or both callbacks running, is
        // noticed.
        int successes = 0;
        int failures = 0;
    };
    Outcome StartUp() {
        Outcome o;
        sdk->Initialize([&] { ++o.successes; }, [&] { ++o.failures; });
        EXPECT_TRUE(RunUntil([&] { return o.successes + o.failures > 0; }));
        // The extra frames come before the return so that a second answer is counted as well.
        Settle();
        return o;
    }
};

TEST_F(PlatformSdkTest, AccountStartUpEndsInSuccessOnlyWhenThePlayerMayPlay) {
    // One way through the start-up: what the account service will say, how it must end, and the
    // log lines that prove which steps were taken and which were skipped.
    struct Case {
        const char* name;
        bool signedIn;
        AccountBehaviour::Login login;
        int antiAddiction;
        bool succeeds;
        std::vector<std::string> lines;     // in this order
        std::vector<std::string> absent;
    } cases[] = {
        {"signed in already", true, AccountBehaviour::Login::Accept, 500, true,
         {"当前已登录", "code: 500 error Message: "}, {"当前未登录", "login sucess:"}},
        {"fresh login", false, AccountBehaviour::Login::Accept, 500, true,
         {"当前未登录", "login sucess:User(desktop-player, Player)", "code: 500"}, {"当前已登录"}},
        {"login cancelled", false, AccountBehaviour::Login::Cancel, 500, false,
         {"当前未登录", "encounter exception:80002 message:", "登录取消"}, {"code: 500"}},
        {"login refused", false, AccountBehaviour::Login::Fail, 500, false,
         {"encounter exception:80001 message:"}, {"登录取消"}},
        {"play time used up", true, AccountBehaviour::Login::Accept, 1050, false, {"code: 1050 error Message: "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes first and the behaviour after it, so nothing of the previous row remains.
        account.Reset();
        account.behaviour.delaySeconds = 0.0;
        account.behaviour.signedIn = c.signedIn;
        account.behaviour.login = c.login;
        account.behaviour.antiAddictionCode = c.antiAddiction;
        log.Clear();
        const Outcome o = StartUp();
        EXPECT_EQ(o.successes, c.succeeds ? 1 : 0);
        EXPECT_EQ(o.failures, c.succeeds ? 0 : 1);
        // The position is not moved past a match, so two wanted texts may stand in the same line,
        // but none may come in an earlier one. Once a text is missing, the position stays at the
        // end and the texts after it fail too.
        size_t at = 0;
        const auto lines = log.Lines();
        for (const std::string& want : c.lines) {
            while (at < lines.size() && lines[at].text.find(want) == std::string::npos) ++at;
            EXPECT_LT(at, lines.size()) << "missing, or out of order: " << want;
        }
        for (const std::string& not_ : c.absent) EXPECT_FALSE(log.Contains(not_)) << not_;
        EXPECT_EQ(account.ClientId(), TestConfig().clientId);
        EXPECT_EQ(account.ServerUrl(), TestConfig().serverUrl);
        EXPECT_EQ(account.Region(), vk::sdk::AccountRegion::China);
        // Leaves out the cancelled and the refused login, which end before the anti-addiction
        // check. The play-time row fails as well, but only by that check's own answer, so there it
        // must have been started.
        if (c.antiAddiction != 500 || c.succeeds) {
            ASSERT_TRUE(account.LastAntiAddictionStart());
            // True for a player who was signed in already, false after a fresh login.
            EXPECT_EQ(account.LastAntiAddictionStart()->isPlatformUser, c.signedIn);
            EXPECT_EQ(account.LastAntiAddictionStart()->gameId, TestConfig().clientId);
            EXPECT_FALSE(account.LastAntiAddictionStart()->showSwitchAccount);
        }
    }
}

TEST_F(PlatformSdkTest, StartUpThatCannotReachTheAccountSdkFails) {
    account.behaviour.serverUnreachable = true;
    EXPECT_EQ(StartUp().failures, 1);

    // A configuration without its token never gets as far as asking.
    game::PlatformConfig broken = TestConfig();
    broken.clientToken.clear();
    game::PlatformSDK other(broken, ads, account);
    int failures = 0;
    other.Initialize([] { ADD_FAILURE() << "success"; }, [&] { ++failures; });
    // No frame has run since the call, so the failure callback must have run inside Initialize.
    EXPECT_EQ(failures, 1) << "at once";
}

TEST_F(PlatformSdkTest, PlayTimeCheckStartsTheVideoLoadsBeforeSuccessRuns) {
    SetUpAdverts();
    account.behaviour.signedIn = true;
    // Begins with a state the check does not expect, so a success callback that never runs is
    // noticed.
    LoadState atSuccess = LoadState::Loaded;
    bool done = false;
    // The state is read inside the callback. Load answers are heard only in a later frame, so a
    // load begun before success shows as Loading, and one begun after it would still show as
    // NotLoaded.
    sdk->Initialize(
        [&] {
            atSuccess = sdk->ReviveAd()->loadState;
            done = true;
        },
        [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    EXPECT_EQ(atSuccess, LoadState::Loading);
    EXPECT_EQ(sdk->DoubleAd()->loadState, LoadState::Loading);
}

TEST_F(PlatformSdkTest, LaterPlayTimeResultsDoNotEndTheStartUpAgain) {
    account.behaviour.signedIn = true;
    const Outcome o = StartUp();
    ASSERT_EQ(o.successes, 1);
    // The service speaks again (a time limit reached later): logged, but the start-up is over.
    account.behaviour.antiAddictionCode = 1050;
    // Goes straight to the account SDK, past Initialize. 1050 is the code that fails a start-up
    // still waiting for its verdict.
    account.StartAntiAddiction("desktop-player", true);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("code: 1050"); }));
    Settle();
    EXPECT_EQ(o.successes + o.failures, 1);
}

TEST_F(PlatformSdkTest, SplashAnswersTheStartUpOnceWhateverItsLoadDoes) {
    struct Case {
        vk::sdk::AdBehaviour::SplashLoad load;
        bool loaded;
    } cases[] = {{vk::sdk::AdBehaviour::SplashLoad::Fill, true},
                 {vk::sdk::AdBehaviour::SplashLoad::Error, false}};
    // Set before the set-up, because the splash request takes its image size from the canvas.
    vk::Canvas::SetScreenSize({720, 1280});
    for (const Case& c : cases) {
        ads.behaviour.splashLoad = c.load;
        // Starts as the opposite of what is expected, so the load has to change the flag in both
        // rows.
        sdk->isSplashLoaded = !c.loaded;
        int answers = 0;
        bool loadedAtAnswer = !c.loaded;
        sdk->InitializeAdSDK([&] {
            ++answers;
            // Read at the moment of the answer: the flag must already be right when the start-up
            // goes on.
            loadedAtAnswer = sdk->isSplashLoaded;
        });
        ASSERT_TRUE(RunUntil([&] { return answers > 0; }));
        Settle();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(loadedAtAnswer, c.loaded);
    }
    EXPECT_TRUE(log.Contains("Ads...OnError-- code : 20001--message : "));
    EXPECT_TRUE(ads.IsSetUp());
    EXPECT_EQ(ads.AppName(), "Varkoth");
    // The request of the second row, the latest set-up.
    const vk::sdk::SplashRequest& r = *ads.LastSplashRequest();
    EXPECT_EQ(r.unitId, "900000003");
    EXPECT_EQ(r.imageSize, glm::ivec2(720, 1280));
    EXPECT_EQ(r.buttonType, vk::sdk::SplashButtonType::DownloadBar);
    EXPECT_EQ(r.scenarioId, "1233211223");
    ASSERT_TRUE(r.fallback);
    EXPECT_EQ(r.fallback->network, vk::sdk::AdNetwork::kPrimary);
    EXPECT_EQ(r.fallback->appId, "7000001");
    // The fallback carries the ritId of TestConfig, while the request itself carries the splash
    // id.
    EXPECT_EQ(r.fallback->placementId, "900000004");
}

TEST_F(PlatformSdkTest, SplashLoadThatTimesOutStillLetsTheStartUpGoOn) {
    int answers = 0;
    // Set to true so that the time-out is seen to clear it.
    sdk->isSplashLoaded = true;
    // The listener is built and called by hand, which lets one load report both a time-out and an
    // error. The second argument tells whether it is a load again: with false the first report
    // runs the action, with true no report does.
    game::SplashAdManager::SplashAdListener first([&] { ++answers; }, false);
    first.OnAdLoadTimeout();
    first.OnError(20001, "late");   // an SDK that also reports the failure
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(sdk->isSplashLoaded);
    EXPECT_TRUE(log.Contains("Ads...OnAdLoadTimeout"));

    game::SplashAdManager::SplashAdListener again([&] { ++answers; }, true);
    again.OnAdLoadTimeout();
    EXPECT_EQ(answers, 1) << "a load again never runs the start-up";
}

TEST_F(PlatformSdkTest, SplashLoadedAgainShowsAtOnceAndFailingAgainOnlyClearsTheFlag) {
    ads.behaviour.splashLoad = vk::sdk::AdBehaviour::SplashLoad::Error;
    int answers = 0;
    sdk->InitializeAdSDK([&] { ++answers; });
    ASSERT_TRUE(RunUntil([&] { return answers == 1; }));

    // A load again has no start-up to answer, so its error may only clear the flag.
    sdk->ShowSplashAgain();   // fails as well
    // Two in all: one from the set-up and one from this load.
    ASSERT_TRUE(RunUntil([&] { return log.Count("OnError--") == 2; }));
    Settle();
    EXPECT_EQ(answers, 1) << "the start-up is not run a second time";
    EXPECT_FALSE(sdk->isSplashLoaded);
    EXPECT_FALSE(ads.Showing());

    ads.behaviour.splashLoad = vk::sdk::AdBehaviour::SplashLoad::Fill;
    sdk->ShowSplashAgain();
    // Nothing here asks for the splash to be shown; a load again shows it by itself once it is
    // filled.
    ASSERT_TRUE(RunUntil([&] { return ads.Showing(); }));
    EXPECT_TRUE(sdk->isSplashLoaded);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ads...SplashAd CLOSE"); }));
    EXPECT_TRUE(log.Contains("Ads...SplashAd show"));
    EXPECT_TRUE(log.Contains("Ads...SplashAd OnAdTimeOver"));
    EXPECT_EQ(answers, 1);
}

// Checks what a request for a rewarded video carries: the slot's unit id, the reward's name and
// amount, the user and the extra data.
TEST_F(PlatformSdkTest, RewardedVideoRequestsCarryTheSlotsReward) {
    SetUpAdverts();
    EXPECT_EQ(sdk->DoubleAd()->loadState, LoadState::NotLoaded);
    LoadVideos();
    EXPECT_EQ(log.Count("OnRVLoaded"), 2);
    EXPECT_EQ(log.Count("Ads...OnRewardVideoCached"), 2);
    // Only the latest request is kept, so this describes the second of the two loads.
    const vk::sdk::RewardRequest& r = *ads.LastRewardRequest();
    EXPECT_EQ(r.unitId, "900000002") << "the revive slot loads after the double slot";
    EXPECT_EQ(r.rewardName, "金币");
    EXPECT_EQ(r.rewardAmount, 3);
    EXPECT_EQ(r.userId, "user123");
    EXPECT_EQ(r.scenarioId, "1233211223");
    // Compared as text, so the order of the keys and the lack of spaces matter. Each of the two
    // networks gets the same text under its own name.
    const std::string json = R"({"key1":"value1","key2":"value2","key3":"value3"})";
    EXPECT_EQ(r.customData, (std::map<std::string, std::string>{{vk::sdk::AdNetwork::kPrimary, json},
                                                                 {vk::sdk::AdNetwork::kPartner, json}}));
    EXPECT_TRUE(sdk->IsRewardVideoReady());
}

TEST_F(PlatformSdkTest, WatchedVideoRunsTheRewardOnceOnTheMainThreadAndReloads) {
    SetUpAdverts();
    LoadVideos();
    const auto mainThread = std::this_thread::get_id();
    int rewards = 0;
    bool onMain = false;
    sdk->ShowRewardedVideo(BaseSDK::Placement::Revive, [&] {
        ++rewards;
        onMain = std::this_thread::get_id() == mainThread;
    });
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ads...expressRewardAd close"); }));
    // Leaves time for a wrong second grant after the close.
    Settle();
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(log.Contains("Ads...verify:True"));
    EXPECT_TRUE(log.Contains("Ads...InterstitialFullAd OnRewardVerify, rewardName : 金币 rewardAmount : 3"));
    EXPECT_TRUE(log.Contains("Ads...price record: "));
    // Closed: back to NotLoaded and at once loading again.
    EXPECT_NE(sdk->ReviveAd()->loadState, LoadState::NotLoaded);
    ASSERT_TRUE(RunUntil([&] { return sdk->ReviveAd()->loadState == LoadState::Loaded; }));
    // Watching the revive video leaves the other slot as it was.
    EXPECT_EQ(sdk->DoubleAd()->loadState, LoadState::Loaded);
}

TEST_F(PlatformSdkTest, NoRewardWithoutAVerifiedWatch) {
    SetUpAdverts();
    // A watch can miss its reward in two ways: the check says no after a full watch, or the player
    // closes the video before its end, in which case the check's setting does not help.
    struct Case {
        const char* name;
        bool verified;
        bool closeEarly;
        const char* line;
    } cases[] = {{"refused by the reward check", false, false, "Ads...verify:False"},
                 {"closed before the end", true, true, "Ads...expressrewardAd OnSkippedVideo for Android"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.behaviour.rewardVerified = c.verified;
        // From the second pass on the slot is reloading or has reloaded after the first pass's
        // close; the wait ends when both slots are loaded.
        LoadVideos();
        // The first pass's close line would otherwise end the second pass's wait at once.
        log.Clear();
        int rewards = 0;
        sdk->ShowRewardedVideo(BaseSDK::Placement::DoubleReward, [&] { ++rewards; });
        ASSERT_TRUE(ads.Showing());
        if (c.closeEarly) {
            // One frame of 0.02 s starts the video, and the close then comes long before its end
            // at 1 s.
            Frame();
            ads.Panel()->Close();
        }
        ASSERT_TRUE(RunUntil([&] { return log.Contains("Ads...expressRewardAd close"); }));
        Settle();
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(rewards, 0);
        EXPECT_FALSE(log.Contains("OnReceiveRewarded"));
        EXPECT_NE(sdk->DoubleAd()->loadState, LoadState::NotLoaded) << "reloads all the same";
    }
}

TEST_F(PlatformSdkTest, VideoAskedForBeforeItHasLoadedOnlyLogs) {
    SetUpAdverts();
    // The ten frames of Settle below make up only 0.2 s, so no load can finish within the test.
    ads.behaviour.loadSeconds = 10.0;   // still loading throughout
    sdk->LoadRewardVideo();
    ASSERT_EQ(sdk->ReviveAd()->loadState, LoadState::Loading);
    int rewards = 0;
    sdk->ShowRewardedVideo(BaseSDK::Placement::Revive, [&] { ++rewards; });
    EXPECT_TRUE(log.Contains("Ads...请先加载广告或等广告加载完成"));
    EXPECT_FALSE(ads.Showing());
    Settle();
    EXPECT_EQ(rewards, 0);
}

TEST_F(PlatformSdkTest, FailedVideoLoadGoesBackToNotLoaded) {
    SetUpAdverts();
    ads.behaviour.rewardLoad = vk::sdk::AdBehaviour::RewardLoad::Error;
    sdk->LoadRewardVideo();
    // Both slots must have reported, as each of them fails on its own.
    ASSERT_TRUE(RunUntil([&] { return log.Count("Ads...OnRewardVideoAdLoadError-- code : 20001") == 2; }));
    EXPECT_EQ(sdk->DoubleAd()->loadState, LoadState::NotLoaded);
    EXPECT_EQ(sdk->ReviveAd()->loadState, LoadState::NotLoaded);
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 3) << "the set-up line and the two load errors";
}

// The two placements are the only valid ones. Any other value throws std::out_of_range, whose text
// names the placement and the value, instead of picking one of the slots.
TEST_F(PlatformSdkTest, PlacementOutsideTheTwoIsAnError) {
    SetUpAdverts();
    try {
        sdk->ShowRewardedVideo(static_cast<BaseSDK::Placement>(2), [] {});
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("placement"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find('2'), std::string::npos);
    }
}

// Before the set-up there are no slots to show or load. The calls do nothing and must not crash,
// and the two of them together give one warning.
TEST_F(PlatformSdkTest, VideoAskedForBeforeTheAdvertSdkIsSetUpIsRefused) {
    int rewards = 0;
    sdk->ShowRewardedVideo(BaseSDK::Placement::Revive, [&] { ++rewards; });
    sdk->LoadRewardVideo();
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Warning), 1);
    Settle();
    EXPECT_EQ(rewards, 0);
}

TEST_F(PlatformSdkTest, NewSetUpReplacesTheSlotsAndLateAnswersForOldOnesAreHarmless) {
    SetUpAdverts();
    // Long enough for the old slots' loads to be unanswered when the new set-up is asked for.
    ads.behaviour.loadSeconds = 0.05;
    sdk->LoadRewardVideo();
    // A weak pointer watches the old slot without keeping it alive.
    std::weak_ptr<RewardVideoAdManager> old = sdk->ReviveAd()->weak_from_this();
    SetUpAdverts();
    EXPECT_EQ(sdk->ReviveAd()->loadState, LoadState::NotLoaded);
    // Holds both when the old slot is gone, where lock() gives null, and when it still lives until
    // its answer.
    EXPECT_NE(old.lock().get(), sdk->ReviveAd());
    // Both late answers have to arrive first; only then does the unchanged state below mean
    // anything.
    ASSERT_TRUE(RunUntil([&] { return log.Count("OnRVLoaded") == 2; }));
    EXPECT_EQ(sdk->ReviveAd()->loadState, LoadState::NotLoaded);
}

// A grant belongs to one show. Repeated reports of the same watch, a grant with no show behind it
// and a request that could show nothing must all leave the counters alone.
TEST_F(PlatformSdkTest, RewardIsGrantedOncePerShowAndOnlyForTheShowThatWasVerified) {
    SetUpAdverts();
    LoadVideos();
    ads.behaviour.verifyTimes = 3;   // the SDK reports the one verified watch three times
    int first = 0;
    sdk->ShowRewardedVideo(BaseSDK::Placement::DoubleReward, [&] { ++first; });
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ads...expressRewardAd close"); }));
    Settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(log.Count("Ads...InterstitialFullAd OnRewardVerify"), 3);
    // Three reports less the one that granted.
    EXPECT_EQ(log.Count("Ads...this show's reward is granted already; no second grant"), 2);

    // A stray grant later finds nothing waiting.
    sdk->OnReceiveRewarded();
    EXPECT_EQ(first, 1);

    // A request that shows nothing keeps no action for a stray grant either.
    SetUpAdverts();   // fresh slots, not loaded
    int second = 0;
    sdk->ShowRewardedVideo(BaseSDK::Placement::DoubleReward, [&] { ++second; });
    EXPECT_TRUE(log.Contains("Ads...请先加载广告或等广告加载完成"));
    sdk->OnReceiveRewarded();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    int loaded = 0;
    sdk->OnRVLoaded();
    // The first OnRVLoaded came before the registration and is not made up for, so only the second
    // one counts.
    sdk->RegisterRVLoaded([&] { ++loaded; });
    sdk->OnRVLoaded();
    EXPECT_EQ(loaded, 1);
}

// The verdict of an earlier show that comes after the wait for it has ended (0.3 s after its
// close here), while a later show is up, grants nothing to either.
TEST_F(PlatformSdkTest, LateVerdictOfAnEarlierShowIsNotGrantedToTheNextOne) {
    SetUpAdverts();
    LoadVideos();
    // Counted from the start of the first show, the video ends at 1 s and closes at 1.25 s, the
    // wait ends at 1.55 s and the verdict comes at 2 s. The next show starts soon after 1.55 s and
    // runs for a second, so the late verdict falls within it.
    sdk->DoubleAd()->verdictTimeoutSeconds = 0.3f;
    ads.behaviour.verifyDelaySeconds = 1.0f;   // 0.75 s after the close: after the wait, while the next show is up
    int first = 0, second = 0;
    sdk->ShowRewardedVideo(BaseSDK::Placement::DoubleReward, [&] { ++first; });
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ads...expressRewardAd close"); }));
    // Changed once the first show's check is under way, so the next show gets its own verdict
    // without the delay.
    ads.behaviour.verifyDelaySeconds = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        return log.Contains("Ads...no verdict of the reward check in 0.3 s after the close; the reward is not granted");
    }));
    ASSERT_TRUE(RunUntil([&] { return sdk->ReviveAd()->loadState == LoadState::Loaded && ads.RewardVideoReady(); }));
    sdk->ShowRewardedVideo(BaseSDK::Placement::Revive, [&] { ++second; });
    ASSERT_TRUE(ads.Showing());
    ASSERT_TRUE(RunUntil([&] {
        return log.Contains("Ads...the verdict came after the wait for it had ended; the reward is not granted");
    }));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    // The late verdict must not use up the second show's reward: its own verdict still grants it.
    ASSERT_TRUE(RunUntil([&] { return second == 1; }));
    Settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// The reward check reports late (1.5 s after the video's end, after its close). The player asks
// again meanwhile, for the same placement or the other, while the watched slot reloads or once
// it has reloaded: the request is logged and does nothing, and the verdict grants the action of
// the show it was made for. After the verdict a request shows a video again.
TEST_F(PlatformSdkTest, RequestWhileAVerdictIsPendingDoesNothing) {
    using P = BaseSDK::Placement;
    // Which video is watched, which is asked for while the verdict is pending, and whether the
    // asking waits until that slot has loaded again.
    struct Case {
        const char* name;
        P watched;
        P again;
        bool reloaded;
    } cases[] = {
        {"revive, again while its slot reloads", P::Revive, P::Revive, false},
        {"revive, again once reloaded", P::Revive, P::Revive, true},
        {"double reward, again while its slot reloads", P::DoubleReward, P::DoubleReward, false},
        {"double reward, then the revive once reloaded", P::DoubleReward, P::Revive, true},
    };
    SetUpAdverts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loads that prepare a pass are quick; the delays under test are set only after them.
        ads.behaviour.loadSeconds = 0.0f;
        ads.behaviour.verifyDelaySeconds = 0.0f;
        LoadVideos();
        ASSERT_TRUE(RunUntil([&] { return ads.RewardVideoReady(); }));
        // The video ends at 1 s and closes at 1.25 s, the reload is done at about 1.75 s and the
        // verdict comes at 2.5 s. So the slot can be found both loading and loaded while the
        // verdict is still pending.
        ads.behaviour.loadSeconds = 0.5f;
        ads.behaviour.verifyDelaySeconds = 1.5f;
        auto slot = [&](P p) { return p == P::Revive ? sdk->ReviveAd() : sdk->DoubleAd(); };
        int first = 0, second = 0;
        sdk->ShowRewardedVideo(c.watched, [&] { ++first; });
        ASSERT_TRUE(RunUntil([&] { return log.Contains("Ads...expressRewardAd close"); }));
        // Asks the slot and the advert SDK both, so the request below is refused for the pending
        // verdict and not for a video that is missing.
        if (c.reloaded) ASSERT_TRUE(RunUntil([&] { return slot(c.again)->loadState == LoadState::Loaded && ads.RewardVideoReady(); }));
        else ASSERT_EQ(slot(c.watched)->loadState, LoadState::Loading);
        sdk->ShowRewardedVideo(c.again, [&] { ++second; });
        EXPECT_TRUE(log.Contains("ShowRewardedVideo: the reward of the video just watched is still being checked"));
        EXPECT_FALSE(ads.Showing());
        ASSERT_TRUE(RunUntil([&] { return first == 1; }));
        Settle();
        EXPECT_EQ(first, 1);
        // The refused request's action is dropped; it is not kept for the verdict that follows.
        EXPECT_EQ(second, 0);
        EXPECT_FALSE(log.Contains("nothing granted"));

        ads.behaviour.verifyDelaySeconds = 0.0f;
        ASSERT_TRUE(RunUntil([&] { return slot(c.again)->loadState == LoadState::Loaded && ads.RewardVideoReady(); }));
        // Uses the same counter as the refused request: exactly one more grant proves that the
        // earlier action was not run along with this one.
        sdk->ShowRewardedVideo(c.again, [&] { ++second; });
        ASSERT_TRUE(RunUntil([&] { return second == 1; }));
        ASSERT_TRUE(RunUntil([&] { return !ads.Showing(); }));
        Settle();   // the close is heard
        EXPECT_EQ(first, 1);
        log.Clear();
    }
}

TEST_F(PlatformSdkTest, ShowThatFailsReloadsTheSlot) {
    SetUpAdverts();
    LoadVideos();
    // The slot is loaded and the show itself fails, so the failure has to lead to a reload without
    // any close of a video.
    ads.behaviour.showFails = true;
    int rewards = 0;
    sdk->ShowRewardedVideo(BaseSDK::Placement::Revive, [&] { ++rewards; });
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ads...OnAdShowFailed Errcode:40011"); }));
    EXPECT_NE(sdk->ReviveAd()->loadState, LoadState::Loaded) << "not offered again as it was";
    ads.behaviour.showFails = false;
    ASSERT_TRUE(RunUntil([&] { return sdk->ReviveAd()->loadState == LoadState::Loaded; }));
    sdk->ShowRewardedVideo(BaseSDK::Placement::Revive, [&] { ++rewards; });
    ASSERT_TRUE(RunUntil([&] { return rewards == 1; }));
}

// A load that is never answered is failed by the watchdog, and the 5-second retry loads it anew.
TEST_F(PlatformSdkTest, LoadThatIsNeverAnsweredIsFailedAndRetried) {
    for (float dt : {1.0f / 60.0f, 0.03f}) {
        SCOPED_TRACE(dt);
        game::PlatformConfig config = TestConfig();
        // Shorter than the 5 s between retries, so the watchdog's failure at 2 s and the new load
        // at 5 s can be told apart.
        config.rewardLoadSeconds = 2.0f;
        ads.Reset();
        ads.behaviour.loadSeconds = 0.0f;
        // A new SDK is made because the time-out comes from the configuration. Once it has taken
        // over in SDKManager, the fixture's sdk no longer points to the instance in use, so the
        // test goes through p.
        auto made = std::make_unique<game::PlatformSDK>(config, ads, account);
        game::PlatformSDK& p = *made;
        game::SDKManager::ReplaceInstanceForTests(std::move(made));
        int answers = 0;
        p.InitializeAdSDK([&] { ++answers; });
        ASSERT_TRUE(RunUntil([&] { return answers == 1; }, dt));
        // Set after the splash has answered and before the SDKManager component starts its loads.
        ads.behaviour.rewardLoad = vk::sdk::AdBehaviour::RewardLoad::Never;
        engine.LoadSceneNow("Empty");
        vk::GameObject::Create("SDK").AddComponent<game::SDKManager>();   // loads at once, then every 5 s
        Frame(dt);
        ASSERT_EQ(p.DoubleAd()->loadState, LoadState::Loading);
        const double start = vk::Time::UnscaledElapsed();
        ASSERT_TRUE(RunUntil([&] { return p.DoubleAd()->loadState == LoadState::NotLoaded; }, dt));
        // Allows for two frames, since a time-out is noticed only when a frame runs.
        EXPECT_NEAR(vk::Time::UnscaledElapsed() - start, 2.0, 2.0 * dt + 0.05);
        EXPECT_TRUE(log.Contains("Ads...OnRewardVideoAdLoadError-- no answer in 2 s for 900000001"));
        // Takes effect at the next retry, about 3 s later; the failed load itself is not taken up
        // again.
        ads.behaviour.rewardLoad = vk::sdk::AdBehaviour::RewardLoad::Fill;
        ASSERT_TRUE(RunUntil([&] { return p.DoubleAd()->loadState == LoadState::Loaded; }, dt));
        EXPECT_NEAR(vk::Time::UnscaledElapsed() - start, 5.0, 3.0 * dt + 0.05) << "by the retry timer";
        engine.LoadSceneNow("Empty");
    }
}

// Each wait of the account start-up has a time-out of its own. A wait with no answer by its
// time-out fails the start-up there, and an answer that comes later starts nothing more of it:
// no login, no anti-addiction start-up. Every answer of the platform takes `delay`.
TEST_F(PlatformSdkTest, EachWaitOfTheAccountStartUpFailsAtItsOwnTimeOut) {
    // One row for each wait that can run out, one with no answers at all, and one that succeeds
    // although its answers together take longer than any single time-out. The times add up step by
    // step: a user answer at 1.0 s and a login time-out of 0.8 s fail at 1.8 s, and three answers
    // of 1.2 s succeed at 3.6 s.
    struct Case {
        const char* name;
        bool signedIn;
        bool never;
        float delay;
        float currentUser, login, antiAddiction;   // the time-outs
        double failsAt;        // seconds from the start
        const char* step;      // the wait that timed out; none: it succeeds
        const char* timeOut;   // as the log gives it
    } cases[] = {
        {"never answers", false, true, 0.0f, 1.5f, 1.5f, 1.5f, 1.5, "the signed-in user", "1.5"},
        {"the signed-in user answers late", false, false, 2.0f, 1.5f, 1.5f, 1.5f, 1.5, "the signed-in user", "1.5"},
        {"the login answers late", false, false, 1.0f, 1.5f, 0.8f, 1.5f, 1.8, "the platform login", "0.8"},
        {"the anti-addiction start-up answers late", true, false, 1.0f, 1.5f, 1.5f, 0.8f, 1.8,
         "the anti-addiction start-up", "0.8"},
        {"three answers, each in time, longer than any time-out together", false, false, 1.2f, 1.5f, 1.5f, 1.5f,
         3.6, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::PlatformConfig config = TestConfig();
        config.currentUserSeconds = c.currentUser;
        config.loginSeconds = c.login;
        config.antiAddictionSeconds = c.antiAddiction;
        // Also forgets the previous row's anti-addiction start, which is compared further down.
        account.Reset();
        account.behaviour.signedIn = c.signedIn;
        account.behaviour.neverAnswers = c.never;
        account.behaviour.delaySeconds = c.delay;
        game::PlatformSDK p(config, ads, account);
        int successes = 0, failures = 0;
        const double start = vk::Time::UnscaledElapsed();
        p.Initialize([&] { ++successes; }, [&] { ++failures; });
        ASSERT_TRUE(RunUntil([&] { return failures + successes > 0; }, 0.03f));
        // The row that must succeed has no late answers to look for, so it ends here, after
        // clearing the log for whatever row may follow.
        if (!c.step) {
            EXPECT_EQ(successes, 1);
            EXPECT_NEAR(vk::Time::UnscaledElapsed() - start, c.failsAt, 0.2) << "three answers, each up to two frames late";
            EXPECT_FALSE(log.Contains("no answer"));
            log.Clear();
            continue;
        }
        EXPECT_EQ(failures, 1);
        EXPECT_NEAR(vk::Time::UnscaledElapsed() - start, c.failsAt, 0.1);
        EXPECT_TRUE(log.Contains(std::string("Account start-up: no answer from ") + c.step + " in " + c.timeOut +
                                 " s; it has failed"));
        // What had been started by the time-out, to be compared once the late answers are in.
        const std::optional<vk::sdk::AccountPlatform::AntiAddictionStart> before = account.LastAntiAddictionStart();
        const int logins = log.Count("当前未登录");
        // 200 frames of 0.03 s are 6 s, well beyond the longest delay of 2 s.
        for (int i = 0; i < 200; ++i) Frame(0.03f);   // long enough for every late answer
        EXPECT_EQ(successes, 0);
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(log.Count("当前未登录"), logins) << "no login is started after the time-out";
        EXPECT_FALSE(log.Contains("login sucess")) << "the late answer is not taken";
        // Only whether a start was made is compared. Where the anti-addiction start-up itself
        // timed out there is one before and after; in the other rows there must be none at either
        // time.
        EXPECT_EQ(account.LastAntiAddictionStart().has_value(), before.has_value())
            << "no anti-addiction start-up after the time-out";
        // A late answer is heard and logged as ignored; with a platform that never answers there
        // is none to log.
        EXPECT_EQ(log.Contains("Account start-up: an answer after its end (or its time-out) is ignored"), !c.never);
        log.Clear();
    }
}

TEST_F(PlatformSdkTest, AccountSettingsNotInThePlatformsFormMakeTheServiceUnreachable) {
    game::PlatformConfig config = TestConfig();
    // Everything else in the configuration stays valid, so the flag alone must stop the start-up.
    config.accountValid = false;
    game::PlatformSDK p(config, ads, account);
    int successes = 0, failures = 0;
    p.Initialize([&] { ++successes; }, [&] { ++failures; });
    // Checked without running a frame: the refusal comes from inside Initialize.
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(account.Started()) << "the SDK is not even started";
    EXPECT_TRUE(log.Contains("the account service is treated as unreachable"));
    Settle();
    EXPECT_EQ(successes, 0);
}

TEST_F(PlatformSdkTest, PrivacyConfigurationKeepsTheDeviceIdentifiersBack) {
    SetUpAdverts();
    sdk->ReviveAd()->setPrivacyConfig();
    // Set through a slot but read back from the advert SDK, which shows that the slot passes the
    // configuration on.
    const vk::sdk::AdPrivacyConfig& p = ads.PrivacyConfig();
    // The permissions are checked as a group, so a failure says that one of them is on but not
    // which.
    EXPECT_FALSE(p.canUseLocation || p.canUsePhoneState || p.canUseAppList || p.canUseOaid || p.canUseAndroidId ||
                 p.canUseMacAddress);
    EXPECT_TRUE(p.canUseWifiState && p.canUseWriteExternal);
    EXPECT_FALSE(p.limitPersonalAds || p.limitProgrammaticAds || p.isMinor);
    // A fixed place is given although the use of the location is off. 0.5 is exact in binary, so
    // plain equality is enough.
    EXPECT_EQ(p.location, glm::dvec2(0.5, 0.5));
}

}  // namespace
