// The interface as the game installs it: the window's pointers drive it and the on-screen
// joystick reaches the input's axes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"

using namespace vk;

namespace {

TEST(UiInstallTest, WindowPointersReachButtonsAndTheJoystickFeedsTheAxes) {
    // Input is used through static calls, so it is reset here and at the end to keep state from
    // passing between tests.
    Input::Reset();
    // Half of 1080 x 1920 on each side, so one canvas unit covers half a pixel in the sums below.
    Input::SetScreenSize({540, 960});
    Engine engine;
    engine.AddSystem<InputSystem>();
    UiSystem& ui = ui::Install(engine, std::string(VARKOTH_SOURCE_DIR) + "/content/sprites");
    // The second call names another folder yet returns the same system, and the sprite from the
    // first folder is still found afterwards.
    EXPECT_EQ(&ui::Install(engine, "elsewhere"), &ui) << "installed once";
    EXPECT_TRUE(ui::GetSprite("JoystickHandle"));

    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    GameObject& area = GameObject::Create("TouchArea", &root.transform());
    RectTransform& areaRect = area.AddComponent<RectTransform>();
    areaRect.anchorMin = {0, 0};
    areaRect.anchorMax = {1, 0.5f};
    areaRect.sizeDelta = {0, 0};
    // Fully transparent, but still a target for the pointer, which the joystick needs to receive
    // its press.
    area.AddComponent<Image>().color = Color(0, 0, 0, 0);
    VariableJoystick& stick = area.AddComponent<VariableJoystick>();
    GameObject& back = GameObject::Create("Background", &area.transform());
    stick.background = &back.AddComponent<RectTransform>();
    stick.background->sizeDelta = {200, 200};

    GameObject& pause = GameObject::Create("Pause", &root.transform());
    pause.AddComponent<RectTransform>().anchoredPosition = {0, 600};
    pause.AddComponent<Image>();
    int taps = 0;
    pause.AddComponent<Button>().onClick.Add([&] { ++taps; });

    // Carries the input's screen size over to the canvas before a pointer position depends on it.
    engine.Frame(0.02f);
    EXPECT_EQ(Canvas::ScreenSize(), glm::vec2(540, 960));
    // The background sits at canvas (0, -480): pixels (270, 720). Pull right by half a radius
    // (100 units = 50 pixels, so 25 pixels).
    Input::InjectPointer(1, {270, 720}, true);
    engine.Frame(0.02f);
    Input::InjectPointer(1, {295, 720}, true);
    engine.Frame(0.02f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.0f, 1e-3f);

    // Touch 1 is still down on the joystick, so this also checks that the mouse can click while a
    // finger holds the stick.
    Input::InjectMouseButton(0, true, {270, 180});   // canvas (0, 600)
    engine.Frame(0.02f);
    Input::InjectMouseButton(0, false, {270, 180});
    engine.Frame(0.02f);
    EXPECT_EQ(taps, 1);

    Input::InjectPointer(1, {295, 720}, false);
    // The first frame takes the release; the axis is read only after a second one.
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Input::Reset();
}

}  // namespace
