/*
 * Drives an Engine by hand, one Frame call at a time, and checks which callbacks its components
 * get, and in what order. Recorder turns its callbacks into strings that Note appends to the
 * vector behind g_log; a test takes that list and compares it whole or looks up positions in it.
 * The fixture attaches g_log before a test and detaches it afterwards, while its engine is still
 * alive. Objects are made through static calls that take no engine, so an Engine has to exist
 * first. Further tests cover deaths, component queries and the clock behind Time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace vk;

namespace {

// Not owned: it points at a vector in the fixture or in a test, and must be null again before that
// vector goes.
std::vector<std::string>* g_log = nullptr;

// With no log attached the note is dropped. Recorders left over when the fixture's engine ends get
// their OnDestroy after TearDown has cleared the pointer, so those marks end here.
void Note(const std::string& s) {
    if (g_log) g_log->push_back(s);
}

// Writes every callback it gets as "<object>.<callback>".
class Recorder : public Component {
public:
    // Read anew for each callback, OnDestroy included, so the object and its name must still be
    // there while its component is being destroyed.
    std::string Who() const { return gameObject().Name(); }
    void Awake() override { Note(Who() + ".Awake"); }
    void OnEnable() override { Note(Who() + ".OnEnable"); }
    void Start() override { Note(Who() + ".Start"); }
    void FixedUpdate() override { Note(Who() + ".FixedUpdate"); }
    void Update() override {
        // The mark goes in before the hook runs, so whatever the hook causes at once stands after
        // this object's own Update in the log.
        Note(Who() + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note(Who() + ".LateUpdate"); }
    void OnDisable() override { Note(Who() + ".OnDisable"); }
    void OnDestroy() override { Note(Who() + ".OnDestroy"); }
    // Optional hook that runs inside the engine's update pass. Tests use it to create or destroy
    // objects while that pass is under way.
    std::function<void()> onUpdate;
};

// Gives each test a fresh engine and an attached log. Tests that must watch the engine itself end
// cannot use it, because the log is detached before the engine member is destroyed.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    // Hands over what was recorded since the last call and empties the log, so an expectation
    // covers just the steps in between. Tests also call it for the emptying alone, to drop the
    // Awake and OnEnable marks of their setup.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    // Declared before the engine, so it is destroyed after it.
    std::vector<std::string> log;
    Engine engine;
};

// Awake and OnEnable come as a pair per object, A's pair before B's. In the frame it is the other
// way round: each phase goes over both objects before the next phase begins.
TEST_F(LifecycleTest, SceneLoadWakesInCreationOrderThenStartsBeforeFirstFrame) {
    engine.RegisterScene("S", [] {
        GameObject::Create("A").AddComponent<Recorder>();
        GameObject::Create("B").AddComponent<Recorder>();
    });
    engine.LoadSceneNow("S");
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    // One physics step long, so exactly one FixedUpdate per object is expected; a shorter first
    // frame would have none.
    engine.Frame(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                                "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

// Finder is added before "Later" exists, so its Awake can find that object only if waking is held
// back until the scene's builder has returned.
TEST_F(LifecycleTest, AwakeSeesObjectsMadeLaterInTheSameScene) {
    struct Finder : Component {
        bool found = false;
        void Awake() override { found = GameObject::Find("Later") != nullptr; }
    };
    Finder* finder = nullptr;
    engine.RegisterScene("S", [&] {
        finder = &GameObject::Create("First").AddComponent<Finder>();
        GameObject::Create("Later");
    });
    engine.LoadSceneNow("S");
    EXPECT_TRUE(finder->found);
}

// The template switches its root off while it is still being built, so Instantiate must not wake
// it, and a whole frame must leave the log empty. Awake and OnEnable then come inside the
// SetActive call itself, before any further frame.
TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenFirstSwitchedOn) {
    engine.RegisterTemplate("Sleeper", [](GameObject& root) {
        root.AddComponent<Recorder>();
        root.SetActive(false);
    });
    GameObject* o = engine.Instantiate("Sleeper");
    ASSERT_NE(o, nullptr);
    engine.Frame(0.02f);
    EXPECT_TRUE(Take().empty());
    o->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Sleeper.Awake", "Sleeper.OnEnable"}));
    engine.Frame(0.01f);
    auto frame = Take();
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.front(), "Sleeper.Start");
    // Switching off and on again repeats OnEnable but not Awake, which an object gets once.
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Sleeper.OnDisable", "Sleeper.OnEnable"}));
}

// ActiveSelf is the object's own flag and stays true; ActiveInHierarchy also takes in the parents.
// The child's callbacks follow the second, so switching the parent reaches it, and Find passes
// over it while the parent is off.
TEST_F(LifecycleTest, ChildOfInactiveParentIsNotActiveInHierarchy) {
    GameObject& parent = GameObject::Create("P");
    GameObject& child = GameObject::Create("C", &parent.transform());
    child.AddComponent<Recorder>();
    Take();
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnEnable"}));
}

// OnEnable must already see the final position and parent, so both are set before the new object
// is enabled. The position given to Instantiate is in world space even with a parent: world x 1
// under a parent at x 10 gives local x 1 - 10 = -9.
TEST_F(LifecycleTest, InstantiatePlacesBeforeEnable) {
    struct Where : Component {
        glm::vec3 atEnable{0};
        bool parented = false;
        void OnEnable() override {
            atEnable = transform().Position();
            parented = transform().Parent() != nullptr;
        }
    };
    engine.RegisterTemplate("Thing", [](GameObject& root) { root.AddComponent<Where>(); });
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject* o = engine.Instantiate("Thing", {1, 2, 3}, glm::quat(1, 0, 0, 0), &parent.transform());
    ASSERT_NE(o, nullptr);
    auto* w = o->GetComponent<Where>();
    EXPECT_TRUE(w->parented);
    EXPECT_FLOAT_EQ(w->atEnable.x, 1.0f);
    EXPECT_FLOAT_EQ(w->atEnable.z, 3.0f);
    EXPECT_FLOAT_EQ(o->transform().LocalPosition().x, -9.0f);
}

TEST_F(LifecycleTest, MissingTemplateIsLoggedAndGivesNothing) {
    LogCapture capture;
    EXPECT_EQ(engine.Instantiate("Nope"), nullptr);
    EXPECT_TRUE(capture.Contains("Missing template \"Nope\""));
}

// The hook creates "New" in the middle of the first frame's update pass. Two frames are run, so
// the test does not fix in which of them "New" starts, just that its Start comes before its own
// Update and LateUpdate.
TEST_F(LifecycleTest, ObjectMadeDuringFrameStartsBeforeItsFirstUpdate) {
    GameObject& a = GameObject::Create("A");
    auto& rec = a.AddComponent<Recorder>();
    rec.onUpdate = [&] {
        if (Time::FrameCount() == 1) GameObject::Create("New").AddComponent<Recorder>();
    };
    engine.Frame(0.01f);
    engine.Frame(0.01f);
    auto l = Take();
    // A name that was not recorded gives l.size(), which is why the test first makes sure that
    // New.Start is in the list before comparing positions.
    auto pos = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
    ASSERT_LT(pos("New.Start"), long(l.size()));
    EXPECT_LT(pos("New.Awake"), pos("New.Start"));
    EXPECT_LT(pos("New.Start"), pos("New.Update"));
    EXPECT_LT(pos("New.Start"), pos("New.LateUpdate"));
}

// The component has had its Awake and OnEnable by the time it is disabled, but not its Start. That
// Start is held back with the frame callbacks and comes in the first frame after it is enabled
// again.
TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallbacks) {
    auto& rec = GameObject::Create("A").AddComponent<Recorder>();
    rec.SetEnabled(false);
    Take();
    engine.Frame(0.02f);
    EXPECT_TRUE(Take().empty());
    rec.SetEnabled(true);
    engine.Frame(0.02f);
    auto l = Take();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "A.OnEnable");
    EXPECT_EQ(l[1], "A.Start");
}

// A component switched off before its first frame waits for its Start over frames with nothing
// else to start, and still starts before its first Update once its object is switched on again,
// whether by itself or by its parent, and also when another component's Start switches it on.
TEST_F(LifecycleTest, ComponentSwitchedOffBeforeItsStartStartsWhenSwitchedOnAgain) {
    // All three recorders' Starts are tested from the same state: woken, then switched off before
    // a frame could start them.
    GameObject& parent = GameObject::Create("P");
    GameObject& self = GameObject::Create("S", &parent.transform());
    GameObject& late = GameObject::Create("L", &parent.transform());
    self.AddComponent<Recorder>();
    late.AddComponent<Recorder>();
    self.SetActive(false);
    late.SetActive(false);
    // Frames in which nothing can start. The waiting components must not be dropped from the queue
    // here.
    for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
    Take();

    self.SetActive(true);
    engine.Frame(0.02f);
    std::vector<std::string> frame = Take();
    ASSERT_GE(frame.size(), 3u);
    EXPECT_EQ(frame[0], "S.OnEnable");
    EXPECT_EQ(frame[1], "S.Start");

    // The parent goes off and on again with "L" switched on while it is off.
    parent.SetActive(false);
    // Its own flag goes on, but the parent is off, so "L" is not yet active in the hierarchy and
    // must not start in the next frame.
    late.SetActive(true);
    engine.Frame(0.02f);
    Take();
    parent.SetActive(true);
    engine.Frame(0.02f);
    frame = Take();
    EXPECT_NE(std::find(frame.begin(), frame.end(), "L.Start"), frame.end());
    EXPECT_LT(std::find(frame.begin(), frame.end(), "L.Start"), std::find(frame.begin(), frame.end(), "L.Update"));

    // A Start that switches on a component woken earlier, which waits in the queue before it.
    GameObject& first = GameObject::Create("F");
    // "F" is woken and switched off before "H" is created, so it waits ahead of "H". When the
    // Opener on "H" switches it on, the start pass has already gone by "F", yet it must start
    // before the updates of that same frame.
    first.AddComponent<Recorder>();
    first.SetActive(false);
    GameObject::Create("G").AddComponent<Recorder>();
    engine.Frame(0.02f);
    Take();
    GameObject& third = GameObject::Create("H");
    struct Opener : Component {
        GameObject* target = nullptr;
        void Start() override { target->SetActive(true); }
    };
    third.AddComponent<Opener>().target = &first;
    engine.Frame(0.02f);
    frame = Take();
    EXPECT_NE(std::find(frame.begin(), frame.end(), "F.Start"), frame.end());
    EXPECT_LT(std::find(frame.begin(), frame.end(), "F.Start"), std::find(frame.begin(), frame.end(), "F.Update"));
}

// "A" is created first and so updates first, which leaves B's Update still to come when the hook
// destroys "B". From that call on, Ref, Find and FindWithTag treat it as gone, though its
// OnDisable and OnDestroy come last in the frame.
TEST_F(LifecycleTest, DestroyDuringUpdateLoopSkipsTheVictimAndFlushesAtFrameEnd) {
    auto& a = GameObject::Create("A").AddComponent<Recorder>();
    GameObject& b = GameObject::Create("B");
    b.SetTag("Target");
    b.AddComponent<Recorder>();
    Ref<GameObject> ref(&b);
    // Gets both objects through their Start, so the next frame shows the destruction alone.
    engine.Frame(0.01f);
    Take();
    a.onUpdate = [&] {
        engine.Destroy(&b);
        EXPECT_FALSE(ref);
        EXPECT_EQ(GameObject::Find("B"), nullptr);
        EXPECT_EQ(GameObject::FindWithTag("Target"), nullptr);
        engine.Destroy(&b);   // again: nothing
    };
    engine.Frame(0.01f);
    auto l = Take();
    EXPECT_EQ(std::count(l.begin(), l.end(), "B.Update"), 0);
    EXPECT_EQ(std::count(l.begin(), l.end(), "B.LateUpdate"), 0);
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[l.size() - 2], "B.OnDisable");
    EXPECT_EQ(l.back(), "B.OnDestroy");
    EXPECT_FALSE(ref);
}

// After four frames of 0.1 s the game clock has moved 0.4 s, short of the 0.5 s delay; the fifth
// frame reaches it.
TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    GameObject& b = GameObject::Create("B");
    Ref<GameObject> ref(&b);
    engine.Destroy(&b, 0.5f);
    for (int i = 0; i < 4; ++i) engine.Frame(0.1f);
    EXPECT_TRUE(ref);
    engine.Frame(0.1f);
    EXPECT_FALSE(ref);
}

// The component can no longer be found right after the call, while the list of components is
// checked once a frame has ended.
TEST_F(LifecycleTest, DestroyedComponentLeavesObject) {
    GameObject& a = GameObject::Create("A");
    auto& rec = a.AddComponent<Recorder>();
    Ref<Recorder> ref(&rec);
    engine.Destroy(&rec);
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    engine.Frame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(a.Components().empty());
}

struct Singleton : Component {
    // Outlives every engine, and nothing here resets it after a destroy; it is the Ref that must
    // read as none by itself.
    static inline Ref<Singleton> Instance;
    void Awake() override { Instance = this; }
};

TEST_F(LifecycleTest, StaticReferenceReadsNoneAfterDestroy) {
    GameObject& a = GameObject::Create("A");
    a.AddComponent<Singleton>();
    EXPECT_TRUE(Singleton::Instance);
    engine.Destroy(&a);
    EXPECT_FALSE(Singleton::Instance);
    engine.Frame(0.01f);
    EXPECT_EQ(Singleton::Instance.Get(), nullptr);
}

TEST_F(LifecycleTest, ExceptionInCallbackIsLoggedAndFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before "Good", so the exception comes first and would cost "Good" its Update if it
    // ended the pass.
    GameObject::Create("Bad").AddComponent<Thrower>();
    GameObject::Create("Good").AddComponent<Recorder>();
    LogCapture capture;
    engine.Frame(0.01f);
    EXPECT_TRUE(capture.Contains("Exception in Update of 'Bad'"));
    EXPECT_TRUE(capture.Contains("boom"));
    auto l = Take();
    EXPECT_NE(std::find(l.begin(), l.end(), "Good.Update"), l.end());
}

// The second Shutdown must not send the callback again. The component is still alive after both
// calls, so its counter can be read.
TEST_F(LifecycleTest, ApplicationQuitReachesLiveComponentsOnce) {
    struct Quitter : Component {
        int quits = 0;
        void OnApplicationQuit() override { ++quits; }
    };
    auto& q = GameObject::Create("Q").AddComponent<Quitter>();
    engine.Shutdown();
    engine.Shutdown();
    EXPECT_EQ(q.quits, 1);
}

// Does without the fixture, since the log has to stay attached while the engine ends. The vector
// is declared outside the engine's block for the same reason: it receives the OnDestroy marks of
// the parent and the child.
TEST(EngineEndTest, EndingTheEngineDestroysWhatIsLeft) {
    std::vector<std::string> log;
    g_log = &log;
    {
        Engine engine;
        GameObject& a = GameObject::Create("A");
        a.AddComponent<Recorder>();
        GameObject::Create("Child", &a.transform()).AddComponent<Recorder>();
        log.clear();
    }
    g_log = nullptr;
    EXPECT_NE(std::find(log.begin(), log.end(), "A.OnDestroy"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Child.OnDestroy"), log.end());
}

// Whoever keeps entries for objects looks for the dead among them only when Object::Deaths() has
// grown: it must grow with every way an object can die.
TEST(ObjectDeathsTest, GrowAtEveryDestroyAtOnceAndWhenTheEngineEndsWithObjectsLeft) {
    unsigned long long seen = 0;
    {
        Engine engine;
        GameObject& a = GameObject::Create("A");
        auto& rec = a.AddComponent<Recorder>();
        GameObject& b = GameObject::Create("B");
        engine.Frame(0.01f);
        seen = Object::Deaths();
        engine.Frame(0.01f);
        EXPECT_EQ(Object::Deaths(), seen) << "a frame in which nothing dies";

        engine.Destroy(&rec);
        EXPECT_GT(Object::Deaths(), seen) << "a component, at the call, before the frame's end";
        seen = Object::Deaths();
        engine.Destroy(&b);
        EXPECT_GT(Object::Deaths(), seen) << "an object";
        engine.Frame(0.01f);
        // Taken after the frame that cleared away "B", with "A" and the new "C" still alive. Any
        // further growth can then come only from the end of the engine.
        seen = Object::Deaths();
        GameObject::Create("C", &a.transform());
    }
    EXPECT_GT(Object::Deaths(), seen) << "what the engine's end takes with it";
}

// The searches begin at the object itself: "Leaf" finds its own marker and not the one on "Root",
// while "Mid" has none and goes on up or down. Inactive objects are left out unless the argument
// true asks for them.
TEST_F(LifecycleTest, QueriesFindComponentsInParentsChildrenAndScene) {
    struct Marker : Component {};
    GameObject& root = GameObject::Create("Root");
    GameObject& mid = GameObject::Create("Mid", &root.transform());
    GameObject& leaf = GameObject::Create("Leaf", &mid.transform());
    auto& m = root.AddComponent<Marker>();
    auto& m2 = leaf.AddComponent<Marker>();
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m2);
    EXPECT_EQ(mid.GetComponentInParent<Marker>(), &m);
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(), &m2);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
    leaf.SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(true), &m2);
}

}  // namespace

// Time reads the clock of the engine that is current: a second engine made while one runs shows
// its own, and when it ends the first one's shows again (not the ended one's memory).
TEST(EngineClockTest, TimeFollowsTheCurrentEngineAndComesBackWhenAnInnerOneEnds) {
    // Held by pointer so that the test can end it before the last checks and look at Time with no
    // engine at all.
    auto outer = std::make_unique<Engine>();
    outer->Frame(0.25f);
    outer->Frame(0.25f);
    EXPECT_EQ(Time::FrameCount(), 2u);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
    {
        Engine inner;
        EXPECT_EQ(Time::FrameCount(), 0u);
        inner.Frame(0.1f);
        EXPECT_EQ(Time::FrameCount(), 1u);
        EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.1f);
        // Set on the inner engine's clock, so it must be gone with it: the outer one still has
        // scale 1 and its two frames of 0.25 s, 0.5 s in all.
        Time::SetTimeScale(0.5f);
    }
    EXPECT_EQ(Time::FrameCount(), 2u);
    EXPECT_DOUBLE_EQ(Time::Elapsed(), 0.5);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    outer.reset();
    // No engine: a clock that stands still, whatever ran before.
    EXPECT_EQ(Time::FrameCount(), 0u);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
}
