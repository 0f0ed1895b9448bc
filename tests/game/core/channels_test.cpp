// Typed channels and callback lists: order, after lists, duplicates, changes during a trigger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/BindableProperty.h"
#include "game/core/EventChannels.h"

namespace game {
namespace {

// A channel of its own per test file, so that no other test's listeners can interfere.
struct TestEvent : BaseEvent<TestEvent> {};
// Pins down how typed channels and callback lists behave: calling order, duplicates, removal,
// failures and lists that change while a trigger runs. Handlers append a word to one shared log,
// and each test compares that log with the exact sequence it expects. Channel registrations are
// static and outlive a test unless removed. The fixture therefore clears the log before each test
// and unregisters its own two listeners afterwards, while tests that register other receivers have
// to remove those themselves.
struct TestIntEvent : ArgEvent<TestIntEvent, int> {};

// Kept outside the fixture so that free functions and the local handler types can write to it as
// well.
std::vector<std::string> calls;

struct Listener {
    std::string name;
    void OnMain() { calls.push_back(name + ".main"); }
    void OnAfter() { calls.push_back(name + ".after"); }
    void OnValue(int v) { calls.push_back(name + "=" + std::to_string(v)); }
};

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    void TearDown() override {
        for (Listener* l : {&a, &b}) {
            // One UnRegister call removes a single registration, so it is repeated for listeners
            // that were added more than once. Surplus calls find nothing and change nothing.
            for (int i = 0; i < 4; ++i) {
                TestEvent::UnRegister({l, &Listener::OnMain});
                TestEvent::UnRegisterAfter({l, &Listener::OnAfter});
                TestIntEvent::UnRegister({l, &Listener::OnValue});
            }
        }
    }
    Listener a{"a"}, b{"b"};
};

TEST_F(ChannelTest, TriggerWithoutListenersDoesNothing) {
    TestEvent::Trigger();
    TestIntEvent::Trigger(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ChannelTest, AfterListenersRunAfterEveryMainListener) {
    // The after-listener is registered first on purpose: it must still run last, behind both main
    // listeners, which keep their own order of b before a.
    TestEvent::RegisterAfter({&a, &Listener::OnAfter});
    TestEvent::Register({&b, &Listener::OnMain});
    TestEvent::Register({&a, &Listener::OnMain});
    TestEvent::Trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.main", "a.main", "a.after"}));
}

TEST_F(ChannelTest, DuplicateIsCalledTwiceAndUnRegisterRemovesTheLastOne) {
    TestEvent::Register({&a, &Listener::OnMain});
    TestEvent::Register({&b, &Listener::OnMain});
    TestEvent::Register({&a, &Listener::OnMain});
    TestEvent::Trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.main", "b.main", "a.main"}));

    calls.clear();
    TestEvent::UnRegister({&a, &Listener::OnMain});   // a fresh callback of the same receiver and method
    TestEvent::Trigger();
    // The list was a, b, a. Taking out the last match leaves a, b; taking out the first would have
    // left b, a.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.main", "b.main"}));
}

TEST_F(ChannelTest, CallbacksCompareByReceiverAndMethod) {
    using Action = Callback<>;
    // Two callbacks built separately are equal, which is what lets UnRegister accept a fresh
    // callback in place of the registered one.
    EXPECT_EQ(Action(&a, &Listener::OnMain), Action(&a, &Listener::OnMain));
    EXPECT_FALSE(Action(&a, &Listener::OnMain) == Action(&b, &Listener::OnMain));
    EXPECT_FALSE(Action(&a, &Listener::OnMain) == Action(&a, &Listener::OnAfter));

    // Removing what was never registered changes nothing.
    TestEvent::Register({&a, &Listener::OnMain});
    // Each of these two matches the registered callback in one half only, first the receiver and
    // then the method, so neither may remove it.
    TestEvent::UnRegister({&a, &Listener::OnAfter});
    TestEvent::UnRegister({&b, &Listener::OnMain});
    TestEvent::Trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.main"}));
}

// A listener that changes the lists while a trigger runs.
struct Meddler {
    // Not owned; it must outlive the triggers that call the methods below.
    Listener* other;
    void AddAfterAndMain() {
        calls.push_back("meddler");
        TestEvent::RegisterAfter({other, &Listener::OnAfter});
        TestEvent::Register({other, &Listener::OnMain});
    }
    // Meant to run as an after-listener: it removes the main listener, itself and an
    // after-listener that is still waiting its turn.
    void RemoveEverything() {
        calls.push_back("remover");
        TestEvent::UnRegister({other, &Listener::OnMain});
        TestEvent::UnRegisterAfter({this, &Meddler::RemoveEverything});
        TestEvent::UnRegisterAfter({other, &Listener::OnAfter});
    }
};

TEST_F(ChannelTest, ListenersAddedDuringTriggerFollowTheSnapshotRule) {
    Meddler m{&b};
    TestEvent::Register({&m, &Meddler::AddAfterAndMain});
    TestEvent::Trigger();
    // The new after-listener runs in this trigger; the new main listener only from the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"meddler", "b.after"}));
    // The meddler is local to this test, and the next trigger should show only the listeners it
    // left behind.
    TestEvent::UnRegister({&m, &Meddler::AddAfterAndMain});

    calls.clear();
    TestEvent::Trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.main", "b.after"}));
}

TEST_F(ChannelTest, RemovalDuringTriggerDoesNotShortenTheRunningPhase) {
    Meddler m{&b};
    TestEvent::Register({&a, &Listener::OnMain});
    TestEvent::Register({&b, &Listener::OnMain});
    TestEvent::RegisterAfter({&m, &Meddler::RemoveEverything});
    TestEvent::RegisterAfter({&b, &Listener::OnAfter});
    TestEvent::Trigger();
    // b.after still runs although the remover unregistered it just before: the after phase works
    // through the list as it stood when that phase began.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.main", "b.main", "remover", "b.after"}));

    calls.clear();
    TestEvent::Trigger();
    // The removals take effect from this trigger on, which leaves only the first main listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.main"}));
}

TEST_F(ChannelTest, FailingListenerEndsTheTriggerAndReachesTheRaiser) {
    struct Thrower {
        void Fail() { throw std::runtime_error("listener failed"); }
    } thrower;
    TestEvent::Register({&a, &Listener::OnMain});
    TestEvent::Register({&thrower, &Thrower::Fail});
    TestEvent::Register({&b, &Listener::OnMain});
    TestEvent::RegisterAfter({&a, &Listener::OnAfter});
    EXPECT_THROW(TestEvent::Trigger(), std::runtime_error);
    // The exception leaves Trigger at once, so neither the main listener behind the thrower nor
    // the after-listener is called.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.main"}));
    // The fixture knows only a and b, so the thrower has to be removed here before it goes out of
    // scope.
    TestEvent::UnRegister({&thrower, &Thrower::Fail});
}

TEST_F(ChannelTest, ArgumentChannelCallsInRegistrationOrder) {
    TestIntEvent::Register({&b, &Listener::OnValue});
    TestIntEvent::Register({&a, &Listener::OnValue});
    TestIntEvent::Trigger(42);
    TestIntEvent::UnRegister({&b, &Listener::OnValue});
    TestIntEvent::Trigger(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"b=42", "a=42", "a=7"}));
}

// Handlers declared in a base class are registered and removed through the derived receiver.
struct BaseHandler {
    virtual ~BaseHandler() = default;
    virtual void OnMain() { calls.push_back("base"); }
};
struct DerivedHandler : BaseHandler {
    void OnMain() override { calls.push_back("derived"); }
};

TEST_F(ChannelTest, VirtualHandlerReachesTheOverride) {
    DerivedHandler d;
    // The callback names the base method, but the call is virtual and so lands in the override.
    // UnRegister needs the same receiver and the same base method.
    TestEvent::Register({&d, &BaseHandler::OnMain});
    TestEvent::Trigger();
    TestEvent::UnRegister({&d, &BaseHandler::OnMain});
    TestEvent::Trigger();
    EXPECT_EQ(calls, (std::vector<std::string>{"derived"}));
}

// Both functions have the same signature, so only the function itself can tell their callbacks
// apart.
void StaticHandler(int v) { calls.push_back("static=" + std::to_string(v)); }
void OtherStaticHandler(int v) { calls.push_back("other=" + std::to_string(v)); }

TEST_F(ChannelTest, StaticFunctionsCompareByFunction) {
    TestIntEvent::Register(&StaticHandler);
    TestIntEvent::Register(&OtherStaticHandler);
    TestIntEvent::UnRegister(&StaticHandler);
    TestIntEvent::Trigger(1);
    // The functions live as long as the program, so a registration left here would be called by
    // triggers in later tests.
    TestIntEvent::UnRegister(&OtherStaticHandler);
    TestIntEvent::Trigger(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"other=1"}));
}

TEST(BindableProperty, EveryWriteNotifiesWithTheStoredValue) {
    // This test does not use the fixture, so it has to clear the log itself.
    calls.clear();
    Listener l{"l"};
    BindableProperty<int> p;
    EXPECT_EQ(p.Value(), 0);
    p.SetValue(5);   // no listener yet
    p.OnValueChanged += {&l, &Listener::OnValue};
    p.SetValue(5);   // same value: still notifies
    p.SetValue(6);
    p.OnValueChanged -= {&l, &Listener::OnValue};
    p.SetValue(7);
    // The first write came before the listener was added and the last after it was removed, so
    // only 5 and 6 are logged, while the 7 is stored all the same.
    EXPECT_EQ(calls, (std::vector<std::string>{"l=5", "l=6"}));
    EXPECT_EQ(p.Value(), 7);
}

}  // namespace
}  // namespace game
