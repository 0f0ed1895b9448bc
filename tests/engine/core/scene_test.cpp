/*
 * Drives a live engine and checks what it does from outside: scene loads, tag and layer rules, the
 * order of phases within a frame, and how many physics steps a frame time yields. Small components
 * and systems append a word to a shared string vector as each hook runs, and the tests compare
 * that list with the expected one. The recorders find the vector through a static or global
 * pointer, so it has to be set before an engine runs them and stay valid until that engine is
 * gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace vk;

namespace {

// Both hooks use the pointer without a null check, so SetUp must set it before a scene creates a
// Tracker.
struct Tracker : Component {
    static inline std::vector<std::string>* events = nullptr;
    void Awake() override { events->push_back("awake " + gameObject().Name()); }
    void OnDestroy() override { events->push_back("destroy " + gameObject().Name()); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tracker::events = &events;
        engine.RegisterScene("One", [] {
            GameObject::Create("Keeper").AddComponent<Tracker>();
            GameObject::Create("Plain").AddComponent<Tracker>();
        });
        engine.RegisterScene("Two", [] { GameObject::Create("Fresh").AddComponent<Tracker>(); });
        engine.AddResetHook([this] { events.push_back("reset"); });
    }
    // Declared before the engine so that it is destroyed after it: objects still alive at teardown
    // write their last "destroy" lines here.
    std::vector<std::string> events;
    Engine engine;
};

// Keeper is marked persistent before the load is requested, so only Plain is destroyed. The reset
// hook runs between the old objects going and the new ones waking, which lets it clear state
// without touching the new scene.
TEST_F(SceneTest, LoadAtFrameEndDestroysOldRunsResetThenMakesNew) {
    engine.LoadSceneNow("One");
    GameObject::Find("Keeper")->SetPersistent();
    // Drops what the first load wrote, so the comparison below sees the second load alone.
    events.clear();
    ASSERT_TRUE(engine.LoadScene("Two"));
    EXPECT_TRUE(events.empty());   // nothing until the frame ends
    engine.Frame(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"destroy Plain", "reset", "awake Fresh"}));
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_EQ(GameObject::Find("Plain"), nullptr);
    EXPECT_EQ(engine.ActiveSceneName(), "Two");
}

TEST_F(SceneTest, AsyncLoadProgressReachesOneOverSeveralFrames) {
    engine.LoadSceneNow("One");
    auto op = engine.LoadSceneAsync("Two");
    ASSERT_TRUE(op);
    std::vector<float> seen;
    int frames = 0;
    // The limit of 20 frames turns a load that does not finish into a failed check instead of an
    // endless loop.
    while (!op->IsDone() && frames < 20) {
        engine.Frame(0.02f);
        seen.push_back(op->Progress());
        ++frames;
    }
    EXPECT_TRUE(op->IsDone());
    EXPECT_GE(frames, 3);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    // Progress may stand still between frames but must not fall back.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_NE(GameObject::Find("Fresh"), nullptr);
    EXPECT_EQ(GameObject::Find("Plain"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
    engine.LoadSceneNow("One");
    LogCapture capture;
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
    // A frame is run because loads take effect at its end; a wrongly queued load would show up
    // only now.
    engine.Frame(0.02f);
    EXPECT_TRUE(capture.Contains("Unknown scene \"Nowhere\""));
    EXPECT_EQ(engine.ActiveSceneName(), "One");
}

// The "enemy" object tests case and the "EnemyTank" query tests that a tag is not matched by its
// beginning. Two objects carry the exact tag, and the single lookup gives the one created first.
TEST_F(SceneTest, FindByTagIsExactAndCaseSensitive) {
    GameObject& a = GameObject::Create("a");
    a.SetTag("Enemy");
    GameObject::Create("b").SetTag("enemy");
    GameObject::Create("c").SetTag("Enemy");
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), &a);
    EXPECT_EQ(GameObject::FindAllWithTag("Enemy").size(), 2u);
    EXPECT_EQ(GameObject::FindAllWithTag("EnemyTank").size(), 0u);
}

// 32 and -1 log one error each, while 31 is accepted without one.
TEST_F(SceneTest, LayerOutsideRangeIsRefused) {
    GameObject& a = GameObject::Create("a");
    LogCapture capture;
    a.SetLayer(32);
    a.SetLayer(-1);
    a.SetLayer(31);
    EXPECT_EQ(a.Layer(), 31);
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 2);
}

// Frame order: one recorder per phase, checked against the documented order.
std::vector<std::string>* g_order = nullptr;
struct PhaseSystem : EngineSystem {
    void BeginFrame() override { g_order->push_back("input"); }
    void PhysicsStep(float) override { g_order->push_back("physics"); }
    void AfterUpdate() override { g_order->push_back("tweens"); }
    void Render() override { g_order->push_back("render"); }
    void EndFrame() override { g_order->push_back("end"); }
};
struct PhaseComponent : Component {
    void FixedUpdate() override { g_order->push_back("fixed"); }
    void Update() override { g_order->push_back("update"); }
    void LateUpdate() override { g_order->push_back("late"); }
    void OnDestroy() override { g_order->push_back("destroyed"); }
    // Each routine waits before it records, so its word marks the moment the engine resumes it.
    // The loops have no exit; the routines are meant to last as long as the component.
    Routine Fixed() {
        for (;;) {
            co_await WaitForFixedUpdate();
            g_order->push_back("fixed wait");
        }
    }
    Routine Frames() {
        for (;;) {
            co_await NextFrame();
            g_order->push_back("frame wait");
        }
    }
    Routine Ends() {
        for (;;) {
            co_await WaitForEndOfFrame();
            g_order->push_back("end wait");
        }
    }
};

TEST(FrameOrderTest, PhasesRunInTheDocumentedOrder) {
    std::vector<std::string> order;
    g_order = &order;
    {
        Engine engine;
        engine.AddSystem<PhaseSystem>();
        auto& c = GameObject::Create("P").AddComponent<PhaseComponent>();
        c.StartRoutine(c.Fixed());
        c.StartRoutine(c.Frames());
        c.StartRoutine(c.Ends());
        c.Invoke("timer", [&] { order.push_back("timer"); }, 0.0f);
        // 0.02 s is exactly one fixed step, so each phase appears once. The timer has no delay and
        // fires in this same frame, after the frame wait.
        engine.Frame(0.02f);
        EXPECT_EQ(order, (std::vector<std::string>{"input", "fixed", "physics", "fixed wait", "update", "frame wait",
                                                   "timer", "tweens", "late", "render", "end wait", "end"}));
        order.clear();
        engine.Destroy(&c.gameObject());
        engine.Frame(0.02f);
        // Destroy is deferred: the object goes after even the "end" phase of the next frame.
        EXPECT_EQ(order.back(), "destroyed");
        order.clear();
    }
    // Cleared only after the block has destroyed the engine, since teardown can still call the
    // recorders.
    g_order = nullptr;
}

struct StepCase {
    float dt;
    float timeScale;
    int frames;
    // Total physics steps over all the frames, not per frame.
    int steps;
};
class FixedStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FixedStepTest, PhysicsStepsFollowScaledTime) {
    StepCase c = GetParam();
    std::vector<std::string> order;
    g_order = &order;
    {
        Engine engine;
        engine.AddSystem<PhaseSystem>();
        Time::SetTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) engine.Frame(c.dt);
        EXPECT_EQ(std::count(order.begin(), order.end(), "physics"), c.steps);
    }
    g_order = nullptr;
}

// The fixed step is 0.02 s and unused time carries over: 4 frames of 0.05 s make 0.2 s, so 10
// steps, though one frame holds 2.5. Frames of 0.01 s step every second time, and a time scale of
// 0.5 halves the count to 5. One frame of 1 s would need 50 steps but gets 8, the cap on catching
// up.
INSTANTIATE_TEST_SUITE_P(Table, FixedStepTest,
                         ::testing::Values(StepCase{0.02f, 1.0f, 10, 10}, StepCase{0.05f, 1.0f, 4, 10},
                                           StepCase{0.01f, 1.0f, 10, 5}, StepCase{0.02f, 0.0f, 10, 0},
                                           StepCase{0.02f, 0.5f, 10, 5}, StepCase{1.0f, 1.0f, 1, 8}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
