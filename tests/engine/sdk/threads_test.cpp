/*
 * Exercises the two halves of the SDK threading: SdkThread, which runs jobs in order away from the
 * engine, and MainThread, a handle that brings calls back into an engine's frames. Work goes out
 * with Run and returns with Post or After, and nothing posted runs until a frame does. A handle
 * belongs to the engine that was current when it was taken and stops working when that engine
 * ends.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "SdkFixture.h"
#include "engine/core/Time.h"
#include "engine/sdk/SdkThread.h"

using namespace vk;
using namespace vk::sdk;

namespace {

class ThreadsTest : public test::SdkTest {};

TEST_F(ThreadsTest, WorkDoneOnTheSdkThreadIsHandedBackToTheMainThreadInOrder) {
    SdkThread thread;
    test::Journal journal;
    const MainThread main = MainThread::Current();
    std::atomic<bool> ranOnSdkThread{false};
    // The name is copied into both lambdas, since the loop variable is gone by the time they run.
    for (const char* name : {"first", "second", "third"})
        thread.Run([&, name] {
            // Each job overwrites the flag, so the value read at the end is the third job's. It is
            // atomic because another thread writes it.
            ranOnSdkThread = thread.IsThisThread() && !main.IsMainThread();
            main.Post([&, name] { journal.Add(name); });
        });
    ASSERT_TRUE(RunUntil([&] { return journal.Size() == 3; }));
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(journal.OnMain("first") && journal.OnMain("third"));
    EXPECT_TRUE(ranOnSdkThread);
}

TEST_F(ThreadsTest, TimedCallsCountRealTimeAlsoWhileThePauseHolds) {
    const MainThread main = MainThread::Current();
    std::vector<std::string> seen;
    Time::SetTimeScale(0.0f);
    main.After(0.1f, [&] { seen.push_back("late"); });
    // Registered second but due first: calls run by due time, and those due together keep their
    // order of registration.
    main.After(0.0f, [&] { seen.push_back("now"); });
    main.After(0.1f, [&] { seen.push_back("late too"); });
    Frame(0.05f);
    EXPECT_EQ(seen, std::vector<std::string>{"now"});
    Frame(0.04f);
    EXPECT_EQ(seen.size(), 1u);
    // Real time now adds up to 0.11 s. After the earlier frames it was 0.05 and 0.09, still short
    // of the 0.1 s asked for.
    Frame(0.02f);
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(seen, (std::vector<std::string>{"now", "late", "late too"}));
}

TEST_F(ThreadsTest, ClearedWorkNeverRuns) {
    SdkThread thread;
    std::atomic<bool> release{false};
    std::atomic<bool> started{false};
    std::atomic<int> runs{0};
    // Occupies the thread so that the next job stays queued. The test waits for started before
    // clearing, or Clear could drop this job as well.
    thread.Run([&] {
        started = true;
        while (!release) std::this_thread::yield();
    });
    thread.Run([&] { ++runs; });
    while (!started) std::this_thread::yield();
    thread.Clear();
    thread.Run([&] { runs += 10; });
    // Must come before any frame, because Frame waits for the SDK threads to be idle and would
    // hang on the blocked job.
    release = true;
    ASSERT_TRUE(RunUntil([&] { return runs.load() != 0; }));
    Settle();
    // The two jobs add different amounts: 10 means only the later one ran, 11 would mean the
    // cleared one ran too.
    EXPECT_EQ(runs.load(), 10);
}

TEST_F(ThreadsTest, CallsForAnEngineThatHasEndedAreDropped) {
    MainThread gone;
    {
        Engine other;   // current while it lives
        gone = MainThread::Current();
        EXPECT_TRUE(gone.Alive());
        EXPECT_TRUE(other.Find("SDK Main Thread")->Persistent());
    }
    EXPECT_FALSE(gone.Alive());
    bool ran = false;
    EXPECT_FALSE(gone.Post([&] { ran = true; }));
    gone.After(0.0f, [&] { ran = true; });
    // The fixture's engine runs these frames, so a call that had slipped over to it would show up
    // here.
    Settle();
    EXPECT_FALSE(ran);

    // The engine current again gets a link of its own, and it survives scene loads.
    engine.RegisterScene("Next", [] {});
    const MainThread here = MainThread::Current();
    // The handle is taken before the scene changes and used after it, so its link has to outlive
    // the old scene.
    engine.LoadSceneNow("Next");
    EXPECT_TRUE(here.Post([&] { ran = true; }));
    Frame();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(MainThread().Post([] {})) << "an empty handle";
}

}  // namespace
