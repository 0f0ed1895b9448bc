/*
 * Tests the event bus: listeners called by event name, and a data value per name that they read
 * while being called. The bus is used through static functions, so its state is shared by the
 * whole process and the fixture empties it around each test. A sender first stores data with
 * SetData and then calls Emit, which runs the listeners before it returns.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/services/EventBus.h"

using namespace vk;

namespace {

class EventBusTest : public ::testing::Test {
protected:
    // Cleared on both sides: before, so nothing left by other code is heard, and after, because
    // the listeners capture locals of a test that has ended.
    EventBusTest() { EventBus::Clear(); }
    ~EventBusTest() override { EventBus::Clear(); }
};

TEST_F(EventBusTest, ListenersRunInOrderAndReadTheDataSetBeforeTheEmit) {
    std::vector<std::string> calls;
    EventBus::Listen("ui_button_switch_audio", "", nullptr, [&] {
        calls.push_back(std::string("a:") + (EventBus::GetBool("ui_button_switch_audio") ? "on" : "off"));
    });
    EventBus::Listen("ui_button_switch_audio", "", nullptr, [&] { calls.push_back("b"); });
    // Emit carries no value, so the data has to be set first; a listener reads whatever was stored
    // last.
    EventBus::SetData("ui_button_switch_audio", false);
    EventBus::Emit("ui_button_switch_audio");
    EventBus::SetData("ui_button_switch_audio", true);
    EventBus::Emit("ui_button_switch_audio");
    // An event without listeners is allowed and does nothing.
    EventBus::Emit("nobody_listens");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:off", "b", "a:on", "b"}));
}

TEST_F(EventBusTest, DataReadsAsBoolOrString) {
    struct Case {
        const char* name;
        EventBus::Data data;
        // Only true itself and the text "true" read as true. Other text, a vector and a name
        // without data read as false.
        bool asBool;
        std::string asString;
    };
    const Case cases[] = {
        {"bool true", true, true, "true"},
        {"bool false", false, false, "false"},
        {"quality name", std::string("High"), false, "High"},
        {"string true", std::string("true"), true, "true"},
        {"vector", glm::vec2(0.5f, -1.0f), false, "(0.5, -1)"},
        {"unset", std::monostate{}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::visit(
            [&](const auto& v) {
                // The visit passes SetData the plain held type. The empty case sets nothing, so it
                // tests a name that has no data at all.
                if constexpr (!std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) EventBus::SetData(c.name, v);
            },
            c.data);
        EXPECT_EQ(EventBus::GetBool(c.name), c.asBool);
        EXPECT_EQ(EventBus::GetString(c.name), c.asString);
    }
    // Reads the value stored in the loop above, under that row's name.
    EXPECT_EQ(EventBus::GetVector2("vector"), glm::vec2(0.5f, -1.0f));
}

TEST_F(EventBusTest, ListenerGoesWithItsOwner) {
    // Needed for the game object; it also runs the frame in which the destroyed object is finally
    // cleared away.
    Engine engine;
    GameObject& root = GameObject::Create("UIGame");
    auto& c = root.AddComponent<Component>();
    int calls = 0;
    // The component is the owner here, where other tests pass nullptr for a listener that stays
    // until the bus is cleared.
    EventBus::Listen("ui_options_open", "", &c, [&] { ++calls; });
    EventBus::Emit("ui_options_open");
    Destroy(&root);   // gone at once, even before the frame's end
    EventBus::Emit("ui_options_open");
    engine.Frame(0.02f);
    EventBus::Emit("ui_options_open");
    // Three more emits could have raised the count: only the one before Destroy did, both within
    // the same frame and after it.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(EventBus::ListenerCount("ui_options_open"), 0);
}

TEST_F(EventBusTest, SameIdReplacesEmptyIdAdds) {
    std::vector<int> calls;
    EventBus::Listen("e", "shell", nullptr, [&] { calls.push_back(1); });
    EventBus::Listen("e", "shell", nullptr, [&] { calls.push_back(2); });
    EventBus::Listen("e", "", nullptr, [&] { calls.push_back(3); });
    EventBus::Listen("e", "", nullptr, [&] { calls.push_back(4); });
    EventBus::Emit("e");
    // The first listener is gone because the second has the same id. An empty id is not treated as
    // an id, so 3 and 4 both stay.
    EXPECT_EQ(calls, (std::vector<int>{2, 3, 4}));
}

TEST_F(EventBusTest, ListenersAddedDuringAnEmitWaitAndAThrowingOneDoesNotStopTheRest) {
    int late = 0, after = 0;
    // Adds one more listener on each emit. The first emit adds one that waits; the second runs it,
    // making late 1, and adds another that waits in turn.
    EventBus::Listen("e", "", nullptr, [&] { EventBus::Listen("e", "", nullptr, [&] { ++late; }); });
    EventBus::Listen("e", "", nullptr, [] { throw std::runtime_error("broken widget"); });
    EventBus::Listen("e", "", nullptr, [&] { ++after; });
    LogCapture log;
    EventBus::Emit("e");
    EXPECT_EQ(late, 0);
    // Checked before the second emit, which would make it 2. The listener after the throwing one
    // was still reached.
    EXPECT_EQ(after, 1);
    // The exception does not reach the caller of Emit; its text goes to the log instead.
    EXPECT_TRUE(log.Contains("broken widget"));
    EventBus::Emit("e");
    EXPECT_EQ(late, 1);
}

}  // namespace
