// The behaviour every tween component shares, shown on the alpha tween (no skip test, hierarchy
// snap, out actions before the event) and the position tween (skip test, event before actions).
#include <gtest/gtest.h>

#include "TweenWorld.h"
#include "engine/ui/Canvas.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenPosition.h"

namespace tween_test {
namespace {

using game::TweenAlpha;
using game::TweenPosition;
using game::Tweenable;

// Builds a tween on a fresh object, steps the clock by hand and reads back the animated value, the
// logical state and the order of completion events. Alpha and Position both pass their tween to
// Record and run a frame, so a test body begins with the start state applied. Completions land in
// one shared list, so a test that builds several tweens clears it in between. With linear easing
// and a duration of 1 s the expected values can be worked out by hand: half a second is half the
// way.
class TweenContract : public TweenWorld {
protected:
    // A linear alpha tween on a canvas group, its first frame done.
    TweenAlpha& Alpha(Tweenable::StartStateType start = Tweenable::StartStateType::None) {
        vk::GameObject& o = Make("Panel");
        group = &o.AddComponent<vk::CanvasGroup>();
        TweenAlpha& t = o.AddComponent<TweenAlpha>();
        t.easeIn = t.easeOut = vk::Ease::Linear;
        t.startState = start;
        Record(t);
        // This frame applies the start state, so startState has to be set before it; with In,
        // State() is true afterwards.
        Frame();
        return t;
    }
    // Reaches x = 10 one second after In. It makes no canvas group, so group stays as the last
    // Alpha call left it.
    TweenPosition& Position() {
        vk::GameObject& o = Make("Mover");
        TweenPosition& t = o.AddComponent<TweenPosition>();
        t.valueIn = {10.0f, 0.0f, 0.0f};
        t.timeIn = t.timeOut = 1.0f;
        t.easeIn = t.easeOut = vk::Ease::Linear;
        Record(t);
        Frame();
        return t;
    }
    template <class T>
    void Record(T& t) {
        t.onInComplete.Add([this] { events.push_back("in"); });
        t.onOutComplete.Add([this] { events.push_back("out"); });
    }
    // Counts the tweens of the whole engine, so zero also rules out one left behind on another
    // object.
    size_t Running() { return engine.GetSystem<vk::TweenSystem>()->ActiveCount(); }

    // Belongs to the panel of the latest Alpha call and is null before the first one.
    vk::CanvasGroup* group = nullptr;
};

TEST_F(TweenContract, InWhileInDoesNothingButForceInReplaysTheWholeDirection) {
    TweenAlpha& t = Alpha(Tweenable::StartStateType::In);
    t.delayIn = 0.25f;
    ASSERT_TRUE(t.State());
    ASSERT_FLOAT_EQ(group->alpha, 1.0f);

    t.In();
    Run(2.0f);
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(events.empty());

    // ForceIn counts the delay again too: 0.25 s of waiting, then 1 s of fading, so alpha is 0.5
    // after 0.75 s and 1 after 1.25 s.
    t.ForceIn();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);   // snapped to the out value
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);   // still waiting out the delay
    Run(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"in"});
}

TEST_F(TweenContract, ReversingKillsTheRunningDirectionWithoutItsCompletion) {
    TweenAlpha& t = Alpha();
    t.In();
    Run(0.5f);
    ASSERT_FLOAT_EQ(group->alpha, 0.5f);

    // The way back takes the full second from 0.5 down to 0, not half of it, so 0.5 s later alpha
    // is 0.25.
    t.SetState(false);   // a direct write: from where the value is now
    EXPECT_FALSE(t.State());
    Run(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    Run(2.0f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(events, std::vector<std::string>{"out"});
}

TEST_F(TweenContract, WritingTheSameStateIsSkippedOnlyByKindsWithTheSkipTest) {
    TweenPosition& p = Position();
    p.SetState(true);
    Run(0.5f);
    // Had this write restarted the move, x would still be short of 10 half a second later.
    p.SetState(true);   // goes on undisturbed
    Run(0.5f);
    EXPECT_FLOAT_EQ(p.transform().LocalPosition().x, 10.0f);
    EXPECT_EQ(events, std::vector<std::string>{"in"});

    events.clear();
    TweenAlpha& a = Alpha();
    a.SetState(true);
    Run(0.5f);
    a.SetState(true);   // starts again from 0.5 with the full duration
    Run(0.5f);
    // Half of the remaining way from 0.5 to 1 is 0.25, which gives 0.75; an undisturbed fade would
    // already stand at 1.
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    Run(0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"in"});
    a.SetState(true);   // and once complete, completes again
    Run(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"in", "in"}));
}

TEST_F(TweenContract, TriggerOutWhenInCompleteGivesAPulseWithTheKindsOutOrder) {
    // Alpha deactivates before raising its out event; position raises it first.
    struct Case {
        const char* kind;
        bool activeAtOutEvent;
    };
    for (Case c : {Case{"alpha", false}, Case{"position", true}}) {
        SCOPED_TRACE(c.kind);
        events.clear();
        // Starts as the opposite of the expected value, so the check after the pulse also fails
        // when the out event never comes.
        bool activeAtOut = !c.activeAtOutEvent;
        // A generic lambda, because the two kinds of tween are different types that merely share
        // these member names.
        auto pulse = [&](auto& t) {
            t.timeIn = t.timeOut = 0.5f;
            t.triggerOutWhenInComplete = true;
            t.disactiveWhenOut = true;
            t.onOutComplete.Add([&] { activeAtOut = t.gameObject().ActiveSelf(); });
            t.In();
            Run(0.5f);
            EXPECT_EQ(events, std::vector<std::string>{"in"});
            // The out direction begins within the update that completes the in direction, so
            // State() is already false here although the in event has only just been recorded.
            EXPECT_FALSE(t.State());   // already on the way out
            Run(0.5f);
            EXPECT_EQ(events, (std::vector<std::string>{"in", "out"}));
            EXPECT_FALSE(t.gameObject().ActiveSelf());
        };
        if (std::string(c.kind) == "alpha") pulse(Alpha());
        else pulse(Position());
        EXPECT_EQ(activeAtOut, c.activeAtOutEvent);
    }
}

TEST_F(TweenContract, ForceSetStateJumpsWhileTheRunningTweenCarriesOnAndCompletes) {
    TweenAlpha& t = Alpha();
    t.In();
    Run(0.5f);
    t.ForceSetState(false);
    EXPECT_FALSE(t.State());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    Frame();
    // One frame is 0.125 s, so the tween writes 0.5 + 0.125 and overwrites the forced 0. The jump
    // changes value and state but does not stop the tween, whose completion sets the state to true
    // again.
    EXPECT_FLOAT_EQ(group->alpha, 0.625f);   // the tween goes on along its own way
    Run(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(t.State());
    EXPECT_EQ(events, std::vector<std::string>{"in"});
}

TEST_F(TweenContract, AFirstDirectWriteAnimatesFromZeroNotFromTheTarget) {
    TweenAlpha& t = Alpha();
    group->alpha = 0.8f;
    t.SetState(true);
    Run(0.5f);
    // Starting from the 0.8 written above would give 0.9 here.
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

TEST_F(TweenContract, RealTimeTweensCompleteWhileTheGameIsPausedGameTimeOnesWait) {
    for (bool realTime : {true, false}) {
        SCOPED_TRACE(realTime);
        events.clear();
        TweenPosition& t = Position();
        t.ignoreTimeScale = realTime;
        vk::Time::SetTimeScale(0.0f);
        t.In();
        Run(2.0f);
        // The frames still run at time scale 0, but only the tween that ignores the scale gets
        // anywhere in them.
        EXPECT_EQ(events.size(), realTime ? 1u : 0u);
        vk::Time::SetTimeScale(1.0f);
        Run(1.0f);
        // One event in both cases: the waiting tween finishes now, and the real-time one does not
        // complete a second time.
        EXPECT_EQ(events.size(), 1u);
    }
}

TEST_F(TweenContract, DestroyAndDeactivateWhenOutBothApply) {
    TweenAlpha& t = Alpha(Tweenable::StartStateType::In);
    t.timeOut = 0.0f;   // completes at the first update
    t.destroyWhenOut = true;
    t.disactiveWhenOut = true;
    // A handle that turns empty when the object is destroyed, so the test can ask about the object
    // afterwards.
    vk::Ref<vk::GameObject> object(&t.gameObject());
    bool activeAtEvent = true;
    t.onOutComplete.Add([&] { activeAtEvent = t.gameObject().ActiveSelf(); });
    t.Out();
    Frame();
    // The tween and its object are gone by now, so only the local flag, the handle and the
    // recorded events may be read.
    EXPECT_FALSE(activeAtEvent);
    EXPECT_FALSE(object);
    EXPECT_EQ(events, std::vector<std::string>{"out"});
}

TEST_F(TweenContract, ADurationOfZeroSetsTheEndAndCompletesAtTheFirstUpdate) {
    TweenPosition& t = Position();
    t.timeIn = 0.0f;
    t.In();
    Frame();
    EXPECT_FLOAT_EQ(t.transform().LocalPosition().x, 10.0f);
    EXPECT_EQ(events, std::vector<std::string>{"in"});
}

TEST_F(TweenContract, OnAnInactiveObjectTheAlphaSnapsUnlessItActivatesTheObject) {
    for (bool activeWhenIn : {false, true}) {
        SCOPED_TRACE(activeWhenIn);
        events.clear();
        TweenAlpha& t = Alpha();
        t.activeWhenIn = activeWhenIn;
        t.gameObject().SetActive(false);
        t.In();
        EXPECT_EQ(t.gameObject().ActiveSelf(), activeWhenIn);
        // The snap puts alpha at 1 within the call, while the activated object starts its fade at
        // 0.
        EXPECT_FLOAT_EQ(group->alpha, activeWhenIn ? 0.0f : 1.0f);
        Run(1.0f);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        // A snap raises no completion event.
        EXPECT_EQ(events.size(), activeWhenIn ? 1u : 0u);
        // Activation is for the in direction only: out snaps on the inactive object.
        t.gameObject().SetActive(false);
        t.Out();
        EXPECT_FALSE(t.gameObject().ActiveSelf());
        EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    }
}

TEST_F(TweenContract, ATweenStopsWithoutWritingOnceItsObjectIsDestroyed) {
    TweenAlpha& t = Alpha();
    t.In();
    Run(0.5f);
    // Destroyed halfway, with half a second still to go; the run that follows would have been long
    // enough to complete it.
    vk::Destroy(&t.gameObject());
    Run(1.0f);
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace tween_test
