/*
 * Runs routines, timers and posted calls on an engine whose frames the tests step by hand, so time
 * moves by exactly what is passed to Frame. Host supplies coroutines that append to marks when a
 * wait ends, and the tests compare those marks, or count them, after a number of frames.
 * StartRoutine runs a routine up to its first wait at once; after that the engine resumes it
 * during Frame. Both the wait and the timer tests also change the time scale, to tell game time
 * from real time.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <thread>

#include "engine/core/Engine.h"

using namespace vk;

namespace {

// Several routines of one Host write into the same marks, so tests that run more than one count by
// text and not by size.
struct Host : Component {
    std::vector<std::string> marks;
    // Filled in by the test from what StartRoutine returns, which is after the routine's first
    // part has run. StopsItself therefore waits for a frame before it uses it.
    RoutineHandle self;
    // Leaves one mark when started and a second, with the frame number, when the wait is over, so
    // the size of marks tells whether it has ended.
    Routine Waiter(float seconds, bool realtime) {
        marks.push_back("begin");
        if (realtime) co_await WaitForSecondsRealtime(seconds);
        else co_await WaitForSeconds(seconds);
        marks.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    // Has no end of its own: it goes on until it is stopped or its object is switched off or
    // destroyed.
    Routine Frames() {
        for (;;) {
            co_await NextFrame();
            marks.push_back("frame");
        }
    }
    Routine EndOfFrames() {
        for (;;) {
            co_await WaitForEndOfFrame();
            marks.push_back("eof");
        }
    }
    Routine StopsItself() {
        co_await NextFrame();
        marks.push_back("a");
        StopRoutine(self);
        marks.push_back("b");   // the current part still finishes
        co_await NextFrame();
        marks.push_back("never");
    }
    // Waits for a physics step, the next frame and the end of a frame in turn, marking where
    // each wait ended.
    Routine Alternating(int rounds) {
        for (int i = 0; i < rounds; ++i) {
            co_await WaitForFixedUpdate();
            marks.push_back("fixed@" + std::to_string(Time::FrameCount()));
            co_await NextFrame();
            marks.push_back("next@" + std::to_string(Time::FrameCount()));
            co_await WaitForEndOfFrame();
            marks.push_back("eof@" + std::to_string(Time::FrameCount()));
        }
    }
    // Starts a second routine from inside the first and waits for its handle. The handle is
    // written through the pointer in the first part, so the test has it as soon as StartRoutine
    // returns.
    Routine Outer(RoutineHandle* inner) {
        *inner = StartRoutine(Waiter(0.05f, false));
        co_await *inner;
        marks.push_back("outer done");
    }
};

struct RoutineTest : ::testing::Test {
    // Must stay ahead of host: members are initialised in this order, and creating the Host's
    // object needs a running engine.
    Engine engine;
    Host& host = GameObject::Create("Host").AddComponent<Host>();
};

struct WaitCase {
    const char* name;
    float timeScale;
    bool realtime;
    float seconds;
    // Game time passed is this many times 0.1 s times timeScale: 5 frames at scale 2 make 1 s. A
    // realtime wait leaves the scale out.
    int framesOf100ms;   // frames run after the start
    bool ended;
};

class RoutineWaitTest : public ::testing::TestWithParam<WaitCase> {};

// Sets the scale before the routine starts, then compares whether the end mark is there with what
// the table says. The pairs with 9 and 10 frames pin the end to the frame in which the full second
// is reached.
TEST_P(RoutineWaitTest, EndsAfterItsTime) {
    const WaitCase& c = GetParam();
    Engine engine;
    Host& host = GameObject::Create("Host").AddComponent<Host>();
    Time::SetTimeScale(c.timeScale);
    host.StartRoutine(host.Waiter(c.seconds, c.realtime));
    EXPECT_EQ(host.marks.size(), 1u);   // first part ran at once
    for (int i = 0; i < c.framesOf100ms; ++i) engine.Frame(0.1f);
    EXPECT_EQ(host.marks.size() == 2, c.ended) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoutineWaitTest,
    ::testing::Values(WaitCase{"game 1 s at scale 1, 9 frames", 1.0f, false, 1.0f, 9, false},
                      WaitCase{"game 1 s at scale 1, 10 frames", 1.0f, false, 1.0f, 10, true},
                      WaitCase{"game 1 s at scale 2, 5 frames", 2.0f, false, 1.0f, 5, true},
                      WaitCase{"game 1 s at scale 0 stands still", 0.0f, false, 1.0f, 50, false},
                      WaitCase{"real 1 s at scale 0, 10 frames", 0.0f, true, 1.0f, 10, true},
                      WaitCase{"real 1 s at scale 0, 9 frames", 0.0f, true, 1.0f, 9, false},
                      WaitCase{"zero seconds lasts to the next frame", 1.0f, false, 0.0f, 1, true},
                      WaitCase{"zero seconds, no frame yet", 1.0f, false, 0.0f, 0, false}),
    [](const ::testing::TestParamInfo<WaitCase>& info) {
        // Test names may not hold spaces or punctuation, so each such character becomes an
        // underscore: "scale 1, 9 frames" turns into "scale_1__9_frames". The cast is needed
        // because isalnum is undefined for negative char values.
        std::string n;
        for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

struct AlternatingCase {
    const char* name;
    float dt;   // the physics step is 0.02 s
    std::vector<std::string> marks;
};

// GoogleTest finds this by the argument's type and prints the case's name in messages instead of
// the bytes of the struct.
void PrintTo(const AlternatingCase& c, std::ostream* os) { *os << c.name; }

class AlternatingWaitTest : public ::testing::TestWithParam<AlternatingCase> {};

// A routine that changes what it waits for each time resumes at each wait's own point of the
// frame, also in frames without a physics step, with several steps, and beside routines that
// wait for seconds or were stopped while waiting for a step.
TEST_P(AlternatingWaitTest, EachWaitEndsAtItsOwnPointOfTheFrame) {
    const AlternatingCase& c = GetParam();
    Engine engine;
    Host& host = GameObject::Create("Host").AddComponent<Host>();
    Host& other = GameObject::Create("Other").AddComponent<Host>();
    // Stopped in its first wait, before it could leave a mark, so the two marks expected of
    // "Other" are both from the waiter below.
    other.StopRoutine(other.StartRoutine(other.Alternating(1)));
    other.StartRoutine(other.Waiter(0.05f, false));
    host.StartRoutine(host.Alternating(3));
    // Eight frames are enough for the slowest row, whose last mark falls in frame 7.
    for (int i = 0; i < 8; ++i) engine.Frame(c.dt);
    EXPECT_EQ(host.marks, c.marks);
    EXPECT_EQ(other.marks.size(), 2u) << "the waiter for seconds ended too";
}

// With a 0.01 s frame the 0.02 s step first falls in frame 2, so the marks are fixed@2, then
// next@3 and eof@3 in one frame, then the step of frame 4. NextFrame called during a step does not
// end in that same frame. With 0.05 s a frame has two or more steps, but the routine has moved on
// to another wait after the first, so the marks are those of the 0.02 s row.
INSTANTIATE_TEST_SUITE_P(
    Table, AlternatingWaitTest,
    ::testing::Values(
        AlternatingCase{"StepEveryOtherFrame", 0.01f,
                        {"fixed@2", "next@3", "eof@3", "fixed@4", "next@5", "eof@5", "fixed@6", "next@7", "eof@7"}},
        AlternatingCase{"StepEveryFrame", 0.02f,
                        {"fixed@1", "next@2", "eof@2", "fixed@3", "next@4", "eof@4", "fixed@5", "next@6", "eof@6"}},
        AlternatingCase{"SeveralStepsAFrame", 0.05f,
                        {"fixed@1", "next@2", "eof@2", "fixed@3", "next@4", "eof@4", "fixed@5", "next@6", "eof@6"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither wait counts time, so a paused game must still resume both routines once per frame.
TEST_F(RoutineTest, FrameAndEndOfFrameWaitsGoOnAtTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    host.StartRoutine(host.Frames());
    host.StartRoutine(host.EndOfFrames());
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(std::count(host.marks.begin(), host.marks.end(), "frame"), 2);
    EXPECT_EQ(std::count(host.marks.begin(), host.marks.end(), "eof"), 2);
}

TEST_F(RoutineTest, StoppingItselfLetsTheCurrentPartFinish) {
    host.self = host.StartRoutine(host.StopsItself());
    engine.Frame(0.1f);
    EXPECT_EQ(host.marks, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(host.self.IsRunning());
    // Two more frames would let "never" appear if the stopped routine were resumed.
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(host.marks.size(), 2u);
    host.StopRoutine(host.self);   // finished: no-op
}

// The first routine is stopped after one frame and keeps its single mark, while the other gets a
// second one; stopping by handle must not touch it.
TEST_F(RoutineTest, StopByHandleAndStopAll) {
    RoutineHandle h = host.StartRoutine(host.Frames());
    host.StartRoutine(host.EndOfFrames());
    engine.Frame(0.1f);
    host.StopRoutine(h);
    engine.Frame(0.1f);
    EXPECT_EQ(std::count(host.marks.begin(), host.marks.end(), "frame"), 1);
    EXPECT_EQ(std::count(host.marks.begin(), host.marks.end(), "eof"), 2);
    host.StopAllRoutines();
    engine.Frame(0.1f);
    EXPECT_EQ(std::count(host.marks.begin(), host.marks.end(), "eof"), 2);
}

// Disabling the component leaves the routine running, but switching the object off ends it within
// the call. Switching the object on again does not bring it back, so marks stays at 1.
TEST_F(RoutineTest, RoutineEndsWhenObjectDeactivatedButNotWhenDisabled) {
    RoutineHandle h = host.StartRoutine(host.Frames());
    host.SetEnabled(false);
    engine.Frame(0.1f);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(host.marks.size(), 1u);
    host.gameObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    host.gameObject().SetActive(true);
    engine.Frame(0.1f);
    EXPECT_EQ(host.marks.size(), 1u);
}

TEST_F(RoutineTest, RoutineEndsWithDestroyedOwner) {
    RoutineHandle h = host.StartRoutine(host.Frames());
    engine.Destroy(&host.gameObject());
    EXPECT_FALSE(h.IsRunning());
    // The owner is cleared away during this frame, which must get through without resuming the
    // ended routine.
    engine.Frame(0.1f);
}

// Starting still returns a handle, one that reads as not running, and the refusal goes to the log.
TEST_F(RoutineTest, CannotStartOnInactiveObject) {
    host.gameObject().SetActive(false);
    LogCapture capture;
    RoutineHandle h = host.StartRoutine(host.Frames());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains("could not start"));
}

TEST_F(RoutineTest, WaitsForAnotherRoutine) {
    RoutineHandle inner;
    host.StartRoutine(host.Outer(&inner));
    // The inner wait of 0.05 s is over within this frame; the second frame leaves room for the
    // outer routine to resume after it.
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    ASSERT_FALSE(host.marks.empty());
    EXPECT_EQ(host.marks.back(), "outer done");
    EXPECT_FALSE(inner.IsRunning());
}

TEST_F(RoutineTest, WaitUntilTestsEachFrame) {
    bool flag = false;
    struct U : Component {
        int done = 0;
        Routine Run(bool* f) {
            // The condition reads the flag through the pointer on every test, so a change made
            // between two frames is noticed in the next one.
            co_await WaitUntil([f] { return *f; });
            ++done;
        }
    };
    auto& u = host.gameObject().AddComponent<U>();
    u.StartRoutine(u.Run(&flag));
    engine.Frame(0.1f);
    EXPECT_EQ(u.done, 0);
    flag = true;
    engine.Frame(0.1f);
    EXPECT_EQ(u.done, 1);
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsIt) {
    struct T : Component {
        Routine Run() {
            // Puts the throw into a later part, so the exception comes up inside Frame and not in
            // the StartRoutine call.
            co_await NextFrame();
            throw std::runtime_error("bad routine");
        }
    };
    auto& t = host.gameObject().AddComponent<T>();
    LogCapture capture;
    RoutineHandle h = t.StartRoutine(t.Run());
    engine.Frame(0.1f);
    EXPECT_TRUE(capture.Contains("bad routine"));
    EXPECT_FALSE(h.IsRunning());
}

// --- timers ---------------------------------------------------------------------------------

struct Base : Component {
    std::vector<std::string> calls;
    virtual void Fire() { calls.push_back("base"); }
    // The timer's name is just the key for IsInvoking and CancelInvoke; what runs is the lambda.
    // Its call to Fire is virtual, so a timer armed in Base reaches the override in Derived.
    void Arm(float delay, float period) { InvokeRepeating("Fire", [this] { Fire(); }, delay, period); }
};
struct Derived : Base {
    void Fire() override { calls.push_back("derived"); }
};

TEST(TimerTest, RepeatingTimerFirstAfterDelayThenEveryPeriodAndReachesOverride) {
    Engine engine;
    auto& d = GameObject::Create("T").AddComponent<Derived>();
    d.Arm(0.5f, 0.2f);
    EXPECT_TRUE(d.IsInvoking("Fire"));
    for (int i = 0; i < 4; ++i) engine.Frame(0.1f);
    EXPECT_TRUE(d.calls.empty());
    engine.Frame(0.1f);   // t = 0.5
    EXPECT_EQ(d.calls, std::vector<std::string>{"derived"});
    for (int i = 0; i < 4; ++i) engine.Frame(0.1f);   // t = 0.9: 0.7 and 0.9
    EXPECT_EQ(d.calls.size(), 3u);
    d.CancelInvoke("Fire");
    EXPECT_FALSE(d.IsInvoking("Fire"));
    // The next calls would be due at 1.1 and 1.3 s, and these frames run on to 1.4 s, so a timer
    // that survived the cancel would show.
    for (int i = 0; i < 5; ++i) engine.Frame(0.1f);
    EXPECT_EQ(d.calls.size(), 3u);
}

TEST(TimerTest, InvokeOnceStandsStillAtTimeScaleZeroAndCancelAll) {
    Engine engine;
    auto& b = GameObject::Create("T").AddComponent<Base>();
    int once = 0;
    b.Invoke("Once", [&] { ++once; }, 0.3f);
    b.Invoke("Other", [&] { ++once; }, 5.0f);
    Time::SetTimeScale(0.0f);
    // A full second of frames, well past the 0.3 s delay, but at scale 0 no game time passes.
    for (int i = 0; i < 10; ++i) engine.Frame(0.1f);
    EXPECT_EQ(once, 0);
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 3; ++i) engine.Frame(0.1f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(b.IsInvoking("Once"));
    // Without a name this asks about any timer: "Once" has fired and is gone, while "Other" is
    // still waiting for its 5 s.
    EXPECT_TRUE(b.IsInvoking());
    b.CancelInvoke();
    EXPECT_FALSE(b.IsInvoking());
}

TEST(TimerTest, TimerDiesWithItsComponent) {
    Engine engine;
    auto& b = GameObject::Create("T").AddComponent<Base>();
    int n = 0;
    b.Invoke("X", [&] { ++n; }, 0.1f);
    engine.Destroy(&b.gameObject());
    // Goes past the 0.1 s at which the timer was due, so a timer that outlived its component would
    // fire here.
    engine.Frame(0.2f);
    EXPECT_EQ(n, 0);
}

TEST(MainThreadQueueTest, CallsPostedFromOtherThreadsRunAtNextFrame) {
    Engine engine;
    std::atomic<int> ran{0};
    std::thread::id mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            engine.Post([&] {
                ++ran;
                ranOn = std::this_thread::get_id();
            });
    });
    // All 100 calls are posted once the worker has ended, so the zero below shows that Post queues
    // them and does not run them on the calling thread.
    worker.join();
    EXPECT_EQ(ran.load(), 0);
    engine.Frame(0.01f);
    EXPECT_EQ(ran.load(), 100);
    EXPECT_EQ(ranOn, mainId);
}

}  // namespace
