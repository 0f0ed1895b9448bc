#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "SdkFixture.h"
#include "engine/sdk/SdkThread.h"

using namespace vk;
using namespace vk::sdk;

namespace {

class ThreadsTest : public test::SdkTest {};

TEST_F(ThreadsTest, WorkHandedBackRunsOnTheMainThreadInOrder) {
    SdkThread thread;
    test::Journal journal;
    const MainThread main = MainThread::Current();
    std::atomic<bool> ranOnSdkThread{false};
    thread.After(0.0, [&] { ranOnSdkThread = thread.IsThisThread() && !main.IsMainThread(); });
    // Later-due work given first still runs last.
    thread.AfterOnMain(0.03, main, [&] { journal.Add("late"); });
    thread.AfterOnMain(0.0, main, [&] { journal.Add("first"); });
    thread.AfterOnMain(0.0, main, [&] { journal.Add("second"); });
    ASSERT_TRUE(RunUntil([&] { return journal.Size() == 3; }));
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"first", "second", "late"}));
    EXPECT_TRUE(journal.OnMain("first") && journal.OnMain("late"));
    EXPECT_TRUE(ranOnSdkThread);
}

TEST_F(ThreadsTest, ClearedWorkNeverRuns) {
    SdkThread thread;
    std::atomic<int> runs{0};
    thread.After(0.05, [&] { ++runs; });
    thread.Clear();
    thread.After(0.0, [&] { runs += 10; });
    ASSERT_TRUE(RunUntil([&] { return runs.load() != 0; }));
    Settle(30);
    EXPECT_EQ(runs.load(), 10);
}

TEST_F(ThreadsTest, CallsForAnEngineThatHasEndedAreDropped) {
    MainThread gone;
    {
        Engine other;   // current while it lives
        gone = MainThread::Current();
        EXPECT_TRUE(gone.Alive());
        EXPECT_EQ(other.Find("SDK Main Thread")->Persistent(), true);
    }
    EXPECT_FALSE(gone.Alive());
    bool ran = false;
    EXPECT_FALSE(gone.Post([&] { ran = true; }));
    Settle();
    EXPECT_FALSE(ran);

    // The engine current again gets a link of its own, and it survives scene loads.
    engine.RegisterScene("Next", [] {});
    const MainThread here = MainThread::Current();
    engine.LoadSceneNow("Next");
    EXPECT_TRUE(here.Post([&] { ran = true; }));
    Frame();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(MainThread().Post([] {})) << "an empty handle";
}

}  // namespace
