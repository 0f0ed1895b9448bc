// Pointer presses on the input manager's area become named-bus events.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/EventBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Constants.h"
#include "game/core/InputManager.h"

namespace game {
namespace {

// A full-screen receiving area on a canvas, fed by the input system like the window's input.
class InputManagerTest : public ::testing::Test {
protected:
    // The event bus is reached through static calls and outlives each test, so it is cleared
    // before anything listens. Both systems are added before the scene loads, and the objects are
    // created once there is a scene to hold them.
    void SetUp() override {
        vk::EventBus::Clear();
        engine.AddSystem<vk::InputSystem>();
        // These hooks pass on to the UI system whatever the tests inject into vk::Input. Joystick
        // axes are dropped, since no test here looks at them.
        engine.AddSystem<vk::UiSystem>(vk::UiHooks{
            .pointers = [] { return vk::Input::Pointers(); },
            .screenSize = [] { return vk::Input::ScreenSize(); },
            .joystickAxes = [](float, float) {},
        });
        engine.RegisterScene("Empty", [] {});
        engine.LoadSceneNow("Empty");
        vk::Input::SetScreenSize({1920, 1080});

        vk::GameObject& canvas = vk::GameObject::Create("Canvas");
        canvas.AddComponent<vk::RectTransform>();
        canvas.AddComponent<vk::Canvas>();
        vk::GameObject& area = vk::GameObject::Create("Touch Area", &canvas.transform());
        vk::RectTransform& rect = area.AddComponent<vk::RectTransform>();
        // Anchors at 0 and 1 with a zero sizeDelta stretch the area over its whole parent, so
        // every point used below lies on it.
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        area.AddComponent<vk::Image>();
        area.AddComponent<InputManager>();

        vk::EventBus::Listen(Events::INPUT_POINTER_MOVE, "", nullptr, [this] {
            // The callback takes no arguments, so the movement is read back from the bus under the
            // event's name.
            moves.push_back(vk::EventBus::GetVector2(Events::INPUT_POINTER_MOVE));
        });
        vk::EventBus::Listen(Events::INPUT_POINTER_DOWN, "", nullptr, [this] { ++downs; });
        vk::EventBus::Listen(Events::INPUT_POINTER_UP, "", nullptr, [this] { ++ups; });
    }
    // The listeners capture this fixture, so they have to leave the bus before its counters are
    // destroyed.
    void TearDown() override { vk::EventBus::Clear(); }
    void Pointer(glm::vec2 at, bool down) {
        // Injecting comes before the frame, so that this same frame handles the new state and the
        // counters can be checked on return.
        vk::Input::InjectMouseButton(0, down, at);
        engine.Frame(0.016f);
    }

    vk::Engine engine;
    std::vector<glm::vec2> moves;
    int downs = 0, ups = 0;
};

TEST_F(InputManagerTest, MovementIsSentEveryFrameWhileHeld) {
    engine.Frame(0.016f);
    EXPECT_TRUE(moves.empty());   // nothing while not pressed

    Pointer({500, 400}, true);
    EXPECT_EQ(downs, 1);
    moves.clear();
    engine.Frame(0.016f);   // held still: still sent, with no movement
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], glm::vec2(0, 0));

    Pointer({600, 400}, true);   // 100 pixels right on a 1920 x 1080 screen
    ASSERT_EQ(moves.size(), 2u);
    // 100 / 3000 is about 0.0333. The height stays at 400, so y is compared with exactly zero.
    EXPECT_NEAR(moves[1].x, 100.0f / 3000.0f, 1e-6f);
    EXPECT_EQ(moves[1].y, 0.0f);

    Pointer({600, 400}, false);
    EXPECT_EQ(ups, 1);
    // The count is taken after the release frame, so the check covers only the frame that follows
    // it.
    const size_t sent = moves.size();
    engine.Frame(0.016f);
    EXPECT_EQ(moves.size(), sent);
}

}  // namespace
}  // namespace game
