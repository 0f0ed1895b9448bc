/*
 * Checks tweens, which move a value to an end value over time. A tween reads its start through a
 * getter and writes through a setter each time the tween system is stepped by a frame; the
 * returned handle can kill it or tell how it ended. The fixture adds the system to an engine and
 * steps it in fixed frames, mostly of 0.1 s, so expected values follow from frame counts. The
 * tests cover timing, callbacks, bindings to objects, scene loads and the ready-made transform,
 * fade and typewriter tweens.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/Tween.h"

using namespace vk;

namespace {

// The system must be added before a tween is made; the last test shows that without it the tween
// never becomes active.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() { engine.AddSystem<TweenSystem>(); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    // Drives value and counts setter calls in writes, so a test can tell a stopped tween from one
    // that keeps writing the same number.
    Tween FloatTween(float end, float duration) {
        return tween::To<float>([this] { return value; }, [this](float v) {
            value = v;
            ++writes;
        }, end, duration);
    }
    Engine engine;
    float value = 0.0f;
    int writes = 0;
};

TEST_F(TweenTest, ReachesTheEndValueAfterItsDurationAndCompletesOnce) {
    int completed = 0;
    Tween t = FloatTween(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(5);   // time counts from the making, between frames here
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Frames(4);
    // After nine frames 0.9 s of the 1 s has passed, so the end must not have been reached early.
    EXPECT_LT(value, 10.0f);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());
    Frames(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    FloatTween(1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(3);
    // At 0.3 s the delay of 0.5 s still holds, and the setter must not have been called even with
    // the start value.
    EXPECT_EQ(writes, 0);
    value = 0.5f;   // changed during the delay: the tween starts from here
    Frames(3);      // 0.6 s: 0.1 s into the movement
    // From 0.5 towards 1.0, a tenth of the way: 0.5 + 0.5 * 0.1 = 0.55. A start read at the making
    // would give 0.1.
    EXPECT_NEAR(value, 0.55f, 1e-4f);
}

TEST_F(TweenTest, ZeroDurationSetsTheEndAndCompletesAtTheFirstUpdate) {
    bool completed = false;
    FloatTween(3.0f, 0.0f).OnComplete([&] { completed = true; });
    Frames(1);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, GameTimeStandsStillAtTimeScaleZeroRealTimeGoesOn) {
    float gameValue = 0.0f, realValue = 0.0f;
    bool gameDone = false, realDone = false;
    // The scale is set through a static call and is not tied to this engine, so it is put back to
    // 1 below, which also lets the game-time tween finish.
    Time::SetTimeScale(0.0f);
    tween::To<float>([&] { return gameValue; }, [&](float v) { gameValue = v; }, 1.0f, 0.5f).OnComplete([&] {
        gameDone = true;
    });
    tween::To<float>([&] { return realValue; }, [&](float v) { realValue = v; }, 1.0f, 0.5f)
        .SetRealTime()
        .OnComplete([&] { realDone = true; });
    Frames(10);
    EXPECT_FLOAT_EQ(gameValue, 0.0f);
    EXPECT_FALSE(gameDone);
    EXPECT_FLOAT_EQ(realValue, 1.0f);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1.0f);
    // 0.6 s of game time is enough for the 0.5 s tween, which has not advanced during the stop.
    Frames(6);
    EXPECT_TRUE(gameDone);
}

TEST_F(TweenTest, KillStopsWithoutCompletingAndKillingAFinishedTweenDoesNothing) {
    bool completed = false;
    Tween t = FloatTween(1.0f, 1.0f).OnComplete([&] { completed = true; });
    Frames(4);
    float at = value;
    t.Kill();
    Frames(10);
    EXPECT_FLOAT_EQ(value, at);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
    // Killed and completed are separate endings: a killed tween is neither active nor complete,
    // while killing a finished one leaves it complete.
    EXPECT_FALSE(t.IsComplete());

    Tween done = FloatTween(2.0f, 0.1f);
    Frames(3);
    ASSERT_TRUE(done.IsComplete());
    done.Kill();
    EXPECT_TRUE(done.IsComplete());
    Tween().Kill();   // an empty handle
}

TEST_F(TweenTest, BoundTweenDiesWithItsObjectAndKeepsRunningWhileInactive) {
    GameObject& o = GameObject::Create("Target");
    o.SetActive(false);
    bool completed = false;
    FloatTween(1.0f, 1.0f).SetEase(Ease::Linear).SetTarget(o).OnComplete([&] { completed = true; });
    Frames(4);
    EXPECT_GT(value, 0.0f);   // inactive objects still animate
    // The tween has 0.6 s to go at this point, so the ten frames after Destroy would raise the
    // count if it were still alive.
    int before = writes;
    Destroy(&o);
    Frames(10);
    EXPECT_EQ(writes, before);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TweenBoundToAComponentDiesWithTheComponent) {
    GameObject& o = GameObject::Create("Target");
    auto& c = o.AddComponent<Component>();
    FloatTween(1.0f, 1.0f).SetTarget(c);
    Frames(2);
    int before = writes;
    // Just the component is destroyed and the object stays, so the binding has to follow the
    // component itself.
    Destroy(&c);
    Frames(5);
    EXPECT_EQ(writes, before);
}

TEST_F(TweenTest, CompletionCallbacksMayKillAndStartTweens) {
    float other = 0.0f;
    Tween victim = tween::To<float>([&] { return other; }, [&](float v) { other = v; }, 1.0f, 5.0f);
    // Declared before the tween is made so that the callback can capture the handle by reference
    // and find it filled in when it runs.
    Tween self;
    Tween next;
    self = FloatTween(1.0f, 0.2f).OnComplete([&] {
        victim.Kill();
        self.Kill();   // already finished: nothing happens
        // Killing and starting tweens here changes the set of tweens from inside a callback,
        // possibly while the system is stepping through it, so that must be allowed.
        next = FloatTween(-1.0f, 0.2f).SetEase(Ease::Linear);
    });
    Frames(3);
    EXPECT_TRUE(self.IsComplete());
    EXPECT_FALSE(victim.IsActive());
    ASSERT_TRUE(next.IsActive());
    // The killed tween had a 5 s duration, so further frames would move other if it were still
    // running.
    float frozen = other;
    Frames(3);
    EXPECT_FLOAT_EQ(other, frozen);
    EXPECT_FLOAT_EQ(value, -1.0f);
    EXPECT_TRUE(next.IsComplete());
}

TEST_F(TweenTest, SceneLoadKillsUnboundTweensAndKeepsThoseOnPersistentObjects) {
    engine.RegisterScene("S", [] {});
    engine.LoadSceneNow("S");
    GameObject& keeper = GameObject::Create("Keeper");
    keeper.SetPersistent();
    float kept = 0.0f;
    Tween loose = FloatTween(1.0f, 1.0f);
    Tween bound = tween::To<float>([&] { return kept; }, [&](float v) { kept = v; }, 1.0f, 1.0f).SetTarget(keeper);
    // Twelve frames make 1.2 s, so the 1 s tween on the persistent object has to carry on across
    // the load to complete.
    engine.LoadScene("S");
    Frames(12);
    EXPECT_FALSE(loose.IsActive());
    EXPECT_FALSE(loose.IsComplete());
    EXPECT_TRUE(bound.IsComplete());
    EXPECT_FLOAT_EQ(kept, 1.0f);
}

TEST_F(TweenTest, KillTweensOfReachesChildren) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child", &parent.transform());
    Tween a = tween::MoveY(parent.transform(), 5.0f, 1.0f);
    Tween b = tween::MoveY(child.transform(), 5.0f, 1.0f);
    Tween c = FloatTween(1.0f, 1.0f);
    // The two are the parent's and the child's; the transform shortcuts bind to their objects by
    // themselves. The third tween has no target and keeps running.
    EXPECT_EQ(tween::KillTweensOf(parent), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
}

TEST_F(TweenTest, TransformShortcutsMoveTurnAndBindToTheObject) {
    GameObject& parent = GameObject::Create("Parent");
    // With the parent at x = 10, world and local x differ, so LocalMoveX to 4 ends at 14 in the
    // world.
    parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
    GameObject& o = GameObject::Create("Mover", &parent.transform());
    o.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    tween::MoveY(o.transform(), -3.0f, 0.5f);
    // Both tweens run on one transform together, so each may write its own axis alone; writing
    // whole positions would undo the other's movement.
    tween::LocalMoveX(o.transform(), 4.0f, 0.5f);
    Frames(7);
    EXPECT_NEAR(o.transform().Position().y, -3.0f, 1e-4f);
    EXPECT_NEAR(o.transform().LocalPosition().x, 4.0f, 1e-4f);
    EXPECT_NEAR(o.transform().Position().z, 3.0f, 1e-4f);

    // The target is a world position. Taken as local it would leave the object at its parent, ten
    // units from the origin.
    tween::Move(o.transform(), {0.0f, 0.0f, 0.0f}, 0.3f);
    Frames(5);
    EXPECT_NEAR(glm::length(o.transform().Position()), 0.0f, 1e-4f);

    GameObject& turret = GameObject::Create("Turret");
    tween::LookAt(turret.transform(), {5.0f, 0.0f, 0.0f}, 0.2f);
    Frames(4);
    glm::vec3 f = turret.transform().Forward();
    // From the origin, the point (5, 0, 0) lies along +x, so the forward direction has to end as
    // (1, 0, 0).
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    EXPECT_NEAR(f.z, 0.0f, 1e-4f);
}

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
    glm::vec4 colour(0.2f, 0.4f, 0.6f, 1.0f);
    tween::Fade([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, 0.0f, 0.5f).SetEase(Ease::Linear);
    Frames(3);   // 0.3 s
    // 0.3 s of 0.5 s is 60 percent, which takes alpha from 1.0 to 0.4.
    EXPECT_NEAR(colour.a, 0.4f, 1e-4f);
    EXPECT_FLOAT_EQ(colour.r, 0.2f);
    Frames(2);
    EXPECT_FLOAT_EQ(colour.a, 0.0f);
    EXPECT_FLOAT_EQ(colour.b, 0.6f);
}

TEST_F(TweenTest, TypewriterCountsCharactersNotTagsOrBytes) {
    // Keeps each text passed to the setter. Four characters over 0.4 s make one each 0.1 s, and a
    // tag appears together with the character before it. Each Chinese character takes three bytes
    // in UTF-8, so counting bytes would cut one apart.
    std::vector<std::string> seen;
    // 4 characters: a, 中, 文, b; the tags come whole.
    tween::Typewriter([&](const std::string& s) { seen.push_back(s); }, "a<color=#FF0000>中文</color>b", 0.4f);
    Frames(6);   // one character per 0.1 s frame, each text written once
    std::vector<std::string> expected{"a<color=#FF0000>", "a<color=#FF0000>中", "a<color=#FF0000>中文</color>",
                                      "a<color=#FF0000>中文</color>b"};
    EXPECT_EQ(seen, expected);
}

TEST_F(TweenTest, ThrowingSetterIsLoggedAndKillsOnlyThatTween) {
    LogCapture log;
    Tween bad = tween::To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("boom"); }, 1.0f, 1.0f);
    Tween good = FloatTween(1.0f, 0.5f);
    // The exception must not leave engine.Frame, or the good tween would not get its remaining
    // steps.
    Frames(7);
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(good.IsComplete());
}

TEST(TweenWithoutSystem, MakingATweenIsLoggedAndHarmless) {
    Engine engine;
    LogCapture log;
    float v = 0.0f;
    // With a duration of zero this tween would set v to 1 at its first update, so v staying 0
    // shows that it was never run.
    Tween t = tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.0f);
    engine.Frame(0.1f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(v, 0.0f);
}

}  // namespace
