// Frame callbacks reach only active, enabled components, always in wake order, however often
// they are switched off and on; finding components by type; what the destroy flush frees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace vk;

namespace {

// Set only while a DispatchTest body runs. TearDown nulls it before the fixture's members are
// destroyed, so callbacks made while the engine ends are dropped.
std::vector<std::string>* g_calls = nullptr;

class Ticker : public Component {
public:
    // Called after the "U" note is written, so the update is on record before the hook switches
    // anything on or off.
    std::function<void()> onUpdate;
    void FixedUpdate() override { Note("F"); }
    void Update() override {
        Note("U");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("L"); }

private:
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(gameObject().Name() + what);
    }
};

class UpdateOnly : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Overrides no callback, so it stands for a component the frame passes have nothing to call on.
class Quiet : public Component {};

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    // The Update calls of one frame, as object names.
    std::vector<std::string> Updates(float dt = 1.0f / 60.0f) {
        calls.clear();
        engine.Frame(dt);
        std::vector<std::string> out;
        // An entry is the object's name plus one letter, so "AU" gives "A" and "AF" is passed
        // over. The letter is always last, so a name that itself ends in U does no harm.
        for (auto& c : calls)
            if (c.back() == 'U') out.push_back(c.substr(0, c.size() - 1));
        return out;
    }
    Ticker& Make(const std::string& name) { return GameObject::Create(name).AddComponent<Ticker>(); }
    std::vector<std::string> calls;
    // Declared after calls, so it is destroyed first. Make names no engine, so this one must
    // already exist when it is called.
    Engine engine;
};

using Names = std::vector<std::string>;

// A goes off through its object and B through its own switch, and they come back in the order B,
// A. A list that appended whatever was switched on would then read C, B, A.
TEST_F(DispatchTest, SwitchedOffAndOnKeepsItsPlaceInWakeOrder) {
    Ticker& a = Make("A");
    Ticker& b = Make("B");
    Make("C");
    EXPECT_EQ(Updates(), (Names{"A", "B", "C"}));
    a.gameObject().SetActive(false);
    b.SetEnabled(false);
    EXPECT_EQ(Updates(), (Names{"C"}));
    b.SetEnabled(true);
    a.gameObject().SetActive(true);
    EXPECT_EQ(Updates(), (Names{"A", "B", "C"}));
    // Again and again, as a pooled copy goes out and comes back.
    for (int i = 0; i < 5; ++i) {
        a.gameObject().SetActive(false);
        a.gameObject().SetActive(true);
    }
    EXPECT_EQ(Updates(), (Names{"A", "B", "C"}));
}

// The pass goes A, B, C, D. When B's hook runs, A's turn has gone by, so switching it on shows
// only next frame. C and D are still ahead, so C is reached in this pass and D is dropped from it.
TEST_F(DispatchTest, SwitchingDuringThePassReachesOnlyWhatComesLater) {
    Ticker& a = Make("A");
    Ticker& b = Make("B");
    Ticker& c = Make("C");
    Ticker& d = Make("D");
    Updates();
    a.SetEnabled(false);
    c.SetEnabled(false);
    // B switches on one before it and one after it, and switches off the last.
    b.onUpdate = [&] {
        a.SetEnabled(true);
        c.SetEnabled(true);
        d.SetEnabled(false);
    };
    EXPECT_EQ(Updates(), (Names{"B", "C"}));
    // Without this the hook would run again in the next frame and switch D off once more.
    b.onUpdate = nullptr;
    d.SetEnabled(true);
    EXPECT_EQ(Updates(), (Names{"A", "B", "C", "D"}));
}

// An object made in A's update is not visited in the same pass, although B after it still is. It
// joins at the end of the order one frame later.
TEST_F(DispatchTest, MadeDuringThePassWaitsForItsStart) {
    Ticker& a = Make("A");
    Make("B");
    Updates();
    a.onUpdate = [&] {
        a.onUpdate = nullptr;
        Make("New");
    };
    EXPECT_EQ(Updates(), (Names{"A", "B"}));
    EXPECT_EQ(Updates(), (Names{"A", "B", "New"}));
}

TEST_F(DispatchTest, EveryCallbackOnceAFrameAndFixedStepsAsTimeAllows) {
    for (float dt : {1.0f / 60.0f, 0.03f, 0.0137f}) {
        // The fixture's engine is alive too, but the objects made below must land in this one,
        // since only its frames are run here.
        Engine fresh;
        GameObject::Create("T").AddComponent<Ticker>();
        GameObject::Create("Q").AddComponent<Quiet>();
        auto& only = GameObject::Create("O").AddComponent<UpdateOnly>();
        int fixed = 0;
        for (int i = 0; i < 100; ++i) {
            calls.clear();
            fresh.Frame(dt);
            fixed += int(std::count(calls.begin(), calls.end(), "TF"));
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "TU"), 1);
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "TL"), 1);
        }
        // 100 frames of 0.03 s are 3 s, or 150 steps of 0.02 s, and 0.0137 s gives 68.5. The
        // tolerance of one step covers time left over that does not fill a step.
        EXPECT_NEAR(fixed, 100.0f * dt / 0.02f, 1.0f) << dt;
        EXPECT_EQ(only.updates, 100) << dt;
    }
}

// --- finding by type ---------------------------------------------------------------------------

struct Shape : Component {
    // Pure virtual, so no component has exactly this type and a search for Shape can only succeed
    // through a derived one.
    virtual int Sides() const = 0;
};
struct Square : Shape {
    int Sides() const override { return 4; }
};
struct Triangle : Shape {
    int Sides() const override { return 3; }
};
// Not a Component, so a search for it has to cross over from the component to its other base.
struct Named {
    virtual ~Named() = default;
    virtual std::string Label() const = 0;
};
struct Sign : Component, Named {
    std::string Label() const override { return "sign"; }
};

TEST_F(DispatchTest, FindsByExactTypeBaseTypeAndSideBase) {
    GameObject& one = GameObject::Create("One");
    one.AddComponent<Quiet>();
    Triangle& tri = one.AddComponent<Triangle>();
    Square& sq = one.AddComponent<Square>();
    Sign& sign = one.AddComponent<Sign>();
    GameObject& two = GameObject::Create("Two");
    Square& sq2 = two.AddComponent<Square>();

    // The first match in order, for a base type as for the type itself; asked twice for the
    // cached answers.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(one.GetComponent<Shape>(), &tri);
        EXPECT_EQ(one.GetComponent<Square>(), &sq);
        EXPECT_EQ(one.GetComponent<Triangle>(), &tri);
        EXPECT_EQ(two.GetComponent<Shape>(), &sq2);
        EXPECT_EQ(two.GetComponent<Triangle>(), nullptr);
        EXPECT_EQ(one.GetComponents<Shape>().size(), 2u);
        Named* named = one.GetComponent<Named>();
        ASSERT_NE(named, nullptr);
        // Named is Sign's second base, so its part of the object lies at another address than the
        // Component part. The search must return the adjusted pointer, and the Label call below
        // relies on that.
        EXPECT_EQ(named, static_cast<Named*>(&sign));
        EXPECT_EQ(named->Label(), "sign");
        EXPECT_EQ(two.GetComponent<Named>(), nullptr);
        EXPECT_EQ(engine.FindObjectsOfType<Shape>().size(), 3u);
    }
    // No frame is run before the next check. The destroyed Triangle must drop out of the search at
    // once and leave the Square as first match.
    Destroy(&tri);
    EXPECT_EQ(one.GetComponent<Shape>(), &sq);
}

// --- the destroy flush -------------------------------------------------------------------------

class Spawner : public Component {
public:
    // Points at the test's counter, which has to outlive the frames in which the timer or the
    // routine could still raise it.
    int* fired = nullptr;
    void OnDestroy() override {
        // A component added to its own dying object, with a timer and a routine of its own.
        auto& late = gameObject().AddComponent<Quiet>();
        // Copies the pointer instead of capturing this, so the call does not depend on the Spawner
        // that is being destroyed.
        late.Invoke("Late", [f = fired] { ++*f; }, 0.0f);
        late.StartRoutine(Late(fired));
    }
    // Static, with the counter passed by value, so the routine's own state holds all it needs and
    // nothing of the Spawner.
    static Routine Late(int* fired) {
        co_await NextFrame();
        ++*fired;
    }
};

TEST_F(DispatchTest, ManyDestroysKeepQueriesAndCountsRight) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 200; ++i) made.push_back(&GameObject::Create("N" + std::to_string(i)));
    GameObject::Create("Keep").AddComponent<Ticker>();
    const size_t before = engine.ObjectCount();
    for (int i = 0; i < 200; i += 2) Destroy(made[size_t(i)]);
    // Destroy only marks the 100 even-numbered objects. This frame flushes them, and the count is
    // right only after that.
    Updates();
    EXPECT_EQ(engine.ObjectCount(), before - 100);
    EXPECT_EQ(GameObject::Find("N0"), nullptr);
    // Survivors are compared by address, so the flush may not move the objects it keeps.
    EXPECT_EQ(GameObject::Find("N1"), made[1]);
    EXPECT_EQ(GameObject::Find("N199"), made[199]);
    for (int i = 1; i < 200; i += 2) Destroy(made[size_t(i)]);
    EXPECT_EQ(Updates(), (Names{"Keep"}));
    EXPECT_EQ(engine.ObjectCount(), before - 200);
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    auto roots = engine.RootObjects();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->Name(), "Keep");
}

TEST_F(DispatchTest, WhatADyingObjectGainsInOnDestroyGoesWithIt) {
    int fired = 0;
    auto& s = GameObject::Create("S").AddComponent<Spawner>();
    s.fired = &fired;
    Destroy(&s.gameObject());
    // The timer is due at once and the routine at the next frame, so three frames would show
    // either one had it survived.
    for (int i = 0; i < 3; ++i) Updates();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

}  // namespace
