/*
 * Runs AdMediation through splash and reward-video loads and shows, and compares the callbacks it
 * makes with the expected words in the expected order. Small listeners turn callbacks into entries
 * in a Journal, which also notes the thread they came on. A test sets `ads.behaviour`, asks for a
 * load or a show, runs frames until the awaited entry appears, and then checks the list. Load
 * answers and the splash's closing are expected on the main thread, reward-video show events on
 * the SDK's own thread. Listeners keep only a reference to their journal, so a journal has to live
 * until the last callback that writes to it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdvertPanel.h"

using namespace vk;
using namespace vk::sdk;

namespace {

// Writes the answer to a splash load as one word, with the code kept for errors and the message
// dropped, so a test can compare the whole journal with a short list. The journal takes the thread
// that builds it as the main one, so it must be created in the test body for OnMain to mean
// anything.
struct SplashLoad : SplashLoadListener {
    test::Journal& j;
    explicit SplashLoad(test::Journal& journal) : j(journal) {}
    void OnError(int code, const std::string&) override { j.Add("error " + std::to_string(code)); }
    void OnSplashAdLoad() override { j.Add("loaded"); }
    void OnAdLoadTimeout() override { j.Add("timeout"); }
};

// Tells the ways a splash can end apart by their entries: "time over" then "close" when it runs
// out, "skip" then "close" when it is closed early, and "show failed" with its code when nothing
// was shown.
struct SplashShow : SplashShowListener {
    test::Journal& j;
    explicit SplashShow(test::Journal& journal) : j(journal) {}
    void OnAdClicked() override { j.Add("click"); }
    // The entry depends on whether a record came with the show, which lets a test that turns
    // `priceRecord` off see the difference.
    void OnAdShow(const ShowInfo& info) override { j.Add(info.record ? "show" : "show without record"); }
    void OnAdSkip() override { j.Add("skip"); }
    void OnAdTimeOver() override { j.Add("time over"); }
    void OnAdClose() override { j.Add("close"); }
    void OnWaterfallFillFail(const std::string&) override { j.Add("fill fail"); }
    void OnAdShowFailed(int code, const std::string&) override { j.Add("show failed " + std::to_string(code)); }
};

// A video load that succeeds gives two entries, "loaded" and then "cached"; tests wait for the
// second, after which the video is ready to show.
struct RewardLoad : RewardLoadListener {
    test::Journal& j;
    explicit RewardLoad(test::Journal& journal) : j(journal) {}
    void OnError(int code, const std::string&) override { j.Add("error " + std::to_string(code)); }
    void OnRewardVideoAdLoad() override { j.Add("loaded"); }
    void OnRewardVideoCached() override { j.Add("cached"); }
};

// Both forms of OnRewardVerify get their own entry, because a finished video calls the plain one
// first and then the one with details. These callbacks arrive on the SDK's thread while the test
// reads on the main one.
struct RewardShow : RewardShowListener {
    test::Journal& j;
    RewardDetails details;
    explicit RewardShow(test::Journal& journal) : j(journal) {}
    void OnAdShow(const ShowInfo&) override { j.Add("show"); }
    void OnRenderFail(int, const std::string&) override { j.Add("render fail"); }
    void OnAdVideoBarClick() override { j.Add("bar click"); }
    void OnAdClose() override { j.Add("close"); }
    void OnVideoComplete() override { j.Add("complete"); }
    void OnVideoError(int, const std::string&) override { j.Add("video error"); }
    void OnRewardVerify(bool verified) override { j.Add(std::string("verify ") + (verified ? "yes" : "no")); }
    void OnRewardVerify(bool verified, const RewardDetails& d) override {
        // The details are stored before the entry is added. The journal's lock then orders the two
        // threads: a test that has seen the entry can read `details` complete.
        details = d;
        j.Add(std::string("verify details ") + (verified ? "yes" : "no"));
    }
    void OnSkippedVideo() override { j.Add("skipped"); }
    void OnWaterfallFillFail(const std::string&) override { j.Add("fill fail"); }
    void OnAdShowFailed(int code, const std::string&) override { j.Add("show failed " + std::to_string(code)); }
};

class AdvertsTest : public test::SdkTest {
protected:
    // Loads take no time and the shows are short, so at 0.02 s a frame the 2 s video needs about
    // 100 frames, well below the 2000 at which RunUntil gives up. The check is an EXPECT because
    // an ASSERT returns, which a constructor does not allow.
    AdvertsTest() {
        ads.behaviour.loadSeconds = 0.0;
        ads.behaviour.splashSeconds = 1.0f;
        ads.behaviour.rewardSeconds = 2.0f;
        ads.behaviour.closeAfterSeconds = 0.5f;
        EXPECT_TRUE(ads.Setup("1234567", "Varkoth", {}));
    }
    SplashRequest Splash() { return {.unitId = "111111111", .imageSize = {1080, 1920}}; }
    RewardRequest Reward(const std::string& unit = "222222222") {
        return {.unitId = unit, .rewardName = "coins", .rewardAmount = 3};
    }
    // Needs a journal without a "cached" entry: with an old one in it the wait would end at once,
    // before the new video is there. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void LoadVideo(test::Journal& j, const std::string& unit = "222222222") {
        ads.LoadRewardVideo(Reward(unit), std::make_shared<RewardLoad>(j));
        ASSERT_TRUE(RunUntil([&] { return j.Has("cached"); }));
    }

    test::Journal journal;
    AdMediation ads;   // after the engine: it goes first
};

TEST_F(AdvertsTest, SplashLoadsEndInExactlyOneAnswer) {
    struct Case {
        const char* name;
        AdBehaviour::SplashLoad load;
        float loadSeconds;
        bool setUp;
        std::string unit;
        std::string answer;
    } cases[] = {
        {"fills", AdBehaviour::SplashLoad::Fill, 0.0f, true, "111111111", "loaded"},
        {"no fill", AdBehaviour::SplashLoad::Error, 0.0, true, "111111111", "error 20001"},
        {"time-out", AdBehaviour::SplashLoad::Timeout, 0.0, true, "111111111", "timeout"},
        {"slower than its time-out", AdBehaviour::SplashLoad::Fill, 0.2, true, "111111111", "timeout"},
        {"before the set-up", AdBehaviour::SplashLoad::Fill, 0.0, false, "111111111", "error 40001"},
        {"without a unit id", AdBehaviour::SplashLoad::Fill, 0.0, true, "", "error 40002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh instance for each case, since the fixture's `ads` is already set up and could
        // not show what a load before the set-up answers.
        AdMediation local;
        local.behaviour.splashLoad = c.load;
        local.behaviour.loadSeconds = c.loadSeconds;
        if (c.setUp) local.Setup("1234567", "Varkoth", {});
        test::Journal j;
        SplashRequest request = Splash();
        request.unitId = c.unit;
        // The time-out of 0.05 s is what makes the 0.2 s load late, while the loads of 0 s come in
        // under it.
        local.LoadSplash(request, std::make_shared<SplashLoad>(j), 0.05f);
        ASSERT_TRUE(RunUntil([&] { return j.Size() > 0; }));
        // The first answer has already come; 20 more frames give a wrong second one, such as
        // "loaded" after "timeout", the chance to show up in the comparison below.
        Settle(20);
        EXPECT_EQ(j.Entries(), std::vector<std::string>{c.answer});
        EXPECT_TRUE(j.OnMain(c.answer));
    }
}

TEST_F(AdvertsTest, SetUpNeedsAnAppIdAndName) {
    AdMediation local;
    LogCapture log;
    EXPECT_FALSE(local.Setup("", "Varkoth", {}));
    EXPECT_FALSE(local.Setup("1234567", "", {}));
    EXPECT_FALSE(local.IsSetUp());
    // One error for each of the two refused calls.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST_F(AdvertsTest, LoadedSplashShowsOnceAndEndsByItself) {
    ads.LoadSplash(Splash(), std::make_shared<SplashLoad>(journal), 3.0f);
    ASSERT_TRUE(RunUntil([&] { return journal.Has("loaded"); }));
    test::Journal shown;
    ads.ShowSplash(std::make_shared<SplashShow>(shown));
    // No frame has run since ShowSplash, so the panel must be up as soon as the call returns.
    ASSERT_TRUE(ads.Showing());
    EXPECT_EQ(ads.Panel()->GetKind(), AdvertPanel::Kind::Splash);
    EXPECT_TRUE(ads.Panel()->gameObject().Persistent()) << "it stays up while the next scene loads";
    ASSERT_TRUE(RunUntil([&] { return shown.Has("close"); }));
    EXPECT_EQ(shown.Entries(), (std::vector<std::string>{"show", "time over", "close"}));
    EXPECT_TRUE(shown.OnMain("close"));
    EXPECT_FALSE(ads.Showing());

    // It was used up: a second show has nothing to show.
    test::Journal again;
    ads.ShowSplash(std::make_shared<SplashShow>(again));
    ASSERT_TRUE(RunUntil([&] { return again.Size() > 0; }));
    EXPECT_EQ(again.Entries(), std::vector<std::string>{"show failed 40010"});
}

TEST_F(AdvertsTest, SkippedSplashClosesAtOnce) {
    ads.behaviour.priceRecord = false;
    ads.LoadSplash(Splash(), std::make_shared<SplashLoad>(journal), 3.0f);
    ASSERT_TRUE(RunUntil([&] { return journal.Has("loaded"); }));
    test::Journal shown;
    ads.ShowSplash(std::make_shared<SplashShow>(shown));
    // The panel's first frame sends the show event. Running it before the close puts the show
    // ahead of the skip in the journal.
    Frame();
    ads.Panel()->Close();
    ASSERT_TRUE(RunUntil([&] { return shown.Has("close"); }));
    EXPECT_EQ(shown.Entries(), (std::vector<std::string>{"show without record", "skip", "close"}));
}

TEST_F(AdvertsTest, WatchedVideoIsRewardedFromTheSdkThreadAndClosesByItself) {
    LoadVideo(journal);
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"loaded", "cached"}));
    EXPECT_TRUE(journal.OnMain("cached"));
    EXPECT_TRUE(ads.RewardVideoReady());

    test::Journal shown;
    auto listener = std::make_shared<RewardShow>(shown);
    ads.ShowRewardVideo(listener);
    EXPECT_FALSE(ads.RewardVideoReady()) << "the held video is used up";
    ASSERT_TRUE(RunUntil([&] { return shown.Has("verify details yes"); }));
    // With `closeAfterSeconds` at 0.5 the panel stays for about 25 more frames of 0.02 s after the
    // verdict, so this check falls inside that gap.
    EXPECT_TRUE(ads.Showing()) << "finished, but not closed yet";
    ASSERT_TRUE(RunUntil([&] { return shown.Has("close"); }));
    EXPECT_EQ(shown.Entries(),
              (std::vector<std::string>{"show", "complete", "verify yes", "verify details yes", "close"}));
    EXPECT_FALSE(shown.OnMain("verify details yes"));
    EXPECT_FALSE(shown.OnMain("close"));
    EXPECT_EQ(listener->details.rewardName, "coins");
    EXPECT_EQ(listener->details.rewardAmount, 3);
    EXPECT_TRUE(listener->details.rewardVerified);
}

// The show events come from the SDK's thread. However long that thread takes over one (30 ms
// here, while frames run back to back with nothing waited for), what it hands to the main thread
// runs at the start of the next frame.
TEST_F(AdvertsTest, ShowEventsReachTheMainThreadOnTheNextFrameHoweverSlowTheSdkThread) {
    // Takes its MainThread handle when it is built, so it has to be built on the test's thread and
    // not inside a callback.
    struct SlowShow : RewardShow {
        MainThread main = MainThread::Current();
        unsigned long long* heard;
        SlowShow(test::Journal& j, unsigned long long* frame) : RewardShow(j), heard(frame) {}
        void OnAdShow(const ShowInfo&) override {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            // The frame number is read when the posted function runs, not when it is posted. That
            // also means `heard` is written on the main thread, the same one that reads it in the
            // loop below.
            main.Post([frame = heard] { *frame = Time::FrameCount(); });
        }
    };
    LoadVideo(journal);
    test::Journal shown;
    unsigned long long heard = 0;
    ads.ShowRewardVideo(std::make_shared<SlowShow>(shown, &heard));
    // Calls the engine directly, because the fixture's Frame() would wait for the SDK threads and
    // hide the delay this test is about.
    engine.Frame(0.02f);   // the panel's first frame: its show event goes to the SDK thread
    const unsigned long long first = Time::FrameCount();
    for (int i = 0; i < 100 && heard == 0; ++i) engine.Frame(0.02f);
    // If the panel's first frame was number 7, the post must have run in frame 8. A 0 here means
    // that it did not run within the 100 frames.
    EXPECT_EQ(heard, first + 1);
    // The listener still refers to `shown`, so the test stays until the last event is written.
    ASSERT_TRUE(RunUntil([&] { return shown.Has("close"); }));
}

TEST_F(AdvertsTest, VideoClosedEarlyOrRefusedGrantsNothing) {
    // Closed before it finished.
    LoadVideo(journal);
    test::Journal early;
    ads.ShowRewardVideo(std::make_shared<RewardShow>(early));
    Frame();
    ads.Panel()->Close();
    ASSERT_TRUE(RunUntil([&] { return early.Has("close"); }));
    // The exact list also proves that neither form of the verdict was called.
    EXPECT_EQ(early.Entries(), (std::vector<std::string>{"show", "skipped", "close"}));

    // Watched, but the reward check says no.
    ads.behaviour.rewardVerified = false;
    // A new journal, as the first one already holds "cached" and LoadVideo would not wait.
    test::Journal again;
    LoadVideo(again);
    test::Journal refused;
    ads.ShowRewardVideo(std::make_shared<RewardShow>(refused));
    ASSERT_TRUE(RunUntil([&] { return refused.Has("close"); }));
    EXPECT_TRUE(refused.Has("verify no"));
    EXPECT_TRUE(refused.Has("verify details no"));
}

TEST_F(AdvertsTest, OnlyTheVideoAskedForLastIsHeld) {
    // The first load gets 0.05 s and the second 0.2 s, so the first finishes while the second is
    // still under way. Its listener still hears "cached", but that must not make a video ready.
    ads.behaviour.loadSeconds = 0.05;
    ads.LoadRewardVideo(Reward("first"), std::make_shared<RewardLoad>(journal));
    ads.behaviour.loadSeconds = 0.2;
    test::Journal second;
    ads.LoadRewardVideo(Reward("second"), std::make_shared<RewardLoad>(second));
    ASSERT_TRUE(RunUntil([&] { return journal.Has("cached"); }));
    EXPECT_FALSE(ads.RewardVideoReady()) << "the first finished, but the SDK holds the second";
    ASSERT_TRUE(RunUntil([&] { return second.Has("cached"); }));
    EXPECT_TRUE(ads.RewardVideoReady());
    EXPECT_EQ(ads.LastRewardRequest()->unitId, "second");
}

TEST_F(AdvertsTest, FailedLoadsAndShowsAreReported) {
    ads.behaviour.rewardLoad = AdBehaviour::RewardLoad::Error;
    ads.LoadRewardVideo(Reward(), std::make_shared<RewardLoad>(journal));
    ASSERT_TRUE(RunUntil([&] { return journal.Size() > 0; }));
    EXPECT_EQ(journal.Entries(), std::vector<std::string>{"error 20001"});
    EXPECT_FALSE(ads.RewardVideoReady());

    test::Journal notReady;
    ads.ShowRewardVideo(std::make_shared<RewardShow>(notReady));
    ASSERT_TRUE(RunUntil([&] { return notReady.Size() > 0; }));
    EXPECT_EQ(notReady.Entries(), std::vector<std::string>{"show failed 40010"});
    // A refused show is reported from the SDK's thread too, like the events of one that runs.
    EXPECT_FALSE(notReady.OnMain("show failed 40010"));

    ads.behaviour.rewardLoad = AdBehaviour::RewardLoad::Fill;
    test::Journal loaded;
    LoadVideo(loaded);
    // Set only once a video is held, so the failure is 40011, from the show itself, and not the
    // 40010 for having nothing to show.
    ads.behaviour.showFails = true;
    test::Journal failed;
    ads.ShowRewardVideo(std::make_shared<RewardShow>(failed));
    ASSERT_TRUE(RunUntil([&] { return failed.Size() > 0; }));
    EXPECT_EQ(failed.Entries(), std::vector<std::string>{"show failed 40011"});
    EXPECT_FALSE(ads.Showing());
}

TEST_F(AdvertsTest, AdvertCountsInRealTimeWhileTheGameIsPaused) {
    LoadVideo(journal);
    test::Journal shown;
    Time::SetTimeScale(0.0f);
    ads.ShowRewardVideo(std::make_shared<RewardShow>(shown));
    Frame(0.5f);
    EXPECT_EQ(ads.Panel()->CountdownText(), "2") << "1.67 s left (a frame is at most a third of a second)";
    // Steps of 0.25 s stay under the limit on a frame's length, so they count in full: the
    // remaining 1.67 s take about 7 frames and the half second before closing 2 more.
    ASSERT_TRUE(RunUntil([&] { return shown.Has("close"); }, 0.25f));
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(shown.Has("verify details yes"));
}

TEST_F(AdvertsTest, ResultsPostedForAResetSdkAreDropped) {
    ads.LoadSplash(Splash(), std::make_shared<SplashLoad>(journal), 3.0f);
    ads.LoadRewardVideo(Reward(), std::make_shared<RewardLoad>(journal));
    // Reset comes before any frame has run, so neither answer has reached its listener on the main
    // thread yet. The frames after it would deliver them if they were still waiting.
    ads.Reset();
    Settle(20);
    EXPECT_EQ(journal.Size(), 0u);
    EXPECT_FALSE(ads.IsSetUp());
    EXPECT_FALSE(ads.RewardVideoReady());
}

TEST_F(AdvertsTest, BehaviourComesFromSettingsAndKeepsDefaultsForBadFields) {
    LogCapture log;
    // Five of the six fields are well formed; the string given for `rewardVerified` accounts for
    // the single error counted below.
    const AdBehaviour b = AdBehaviour::FromJson(nlohmann::json::parse(
        R"({"splashLoad": "timeout", "rewardLoad": "error", "showFails": true, "rewardVerified": "yes",
            "loadSeconds": 0.1, "rewardSeconds": 7})"));
    EXPECT_EQ(b.splashLoad, AdBehaviour::SplashLoad::Timeout);
    EXPECT_EQ(b.rewardLoad, AdBehaviour::RewardLoad::Error);
    EXPECT_TRUE(b.showFails);
    EXPECT_TRUE(b.rewardVerified) << "a string is not a flag: the default stays";
    EXPECT_FLOAT_EQ(b.loadSeconds, 0.1f);
    EXPECT_FLOAT_EQ(b.rewardSeconds, 7.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);

    const AdBehaviour unknown = AdBehaviour::FromJson(nlohmann::json::parse(R"({"splashLoad": "sometimes"})"));
    EXPECT_EQ(unknown.splashLoad, AdBehaviour::SplashLoad::Fill);
    // The log is captured across the whole test, so the counts add up: one for the bad flag, and
    // now one for the unknown name.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);

    // The answers a real SDK can give: a load never answered, a verdict twice, or late.
    const AdBehaviour odd = AdBehaviour::FromJson(
        nlohmann::json::parse(R"({"rewardLoad": "never", "verifyTimes": 2, "verifyDelaySeconds": 3.5})"));
    EXPECT_EQ(odd.rewardLoad, AdBehaviour::RewardLoad::Never);
    EXPECT_EQ(odd.verifyTimes, 2);
    EXPECT_FLOAT_EQ(odd.verifyDelaySeconds, 3.5f);
    // A count of 99 is refused and the default of 1 stays, rather than being cut to some largest
    // value. It brings the errors to 3, which shows that the three unusual but valid fields above
    // logged none.
    EXPECT_EQ(AdBehaviour::FromJson(nlohmann::json::parse(R"({"verifyTimes": 99})")).verifyTimes, 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
}

}  // namespace
