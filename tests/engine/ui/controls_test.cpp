/*
 * Drives a toggle, a slider and an on-screen joystick through setters and simulated pointers, then
 * checks their values, notifications and drawn parts. Both fixtures build on UiTest, whose Down,
 * MoveTo and Up each run a frame, so a result can be read straight after the call. Change handlers
 * append to a local vector, which checks the number and order of notifications as well as the
 * final value. The joystick tests share MakeJoystick, which puts the stick's centre at canvas (0,
 * -480); their pulls are measured from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Joystick.h"

using namespace vk;

namespace {

// Turns a canvas point (origin at the centre, y up) into window pixels (origin at the top left, y
// down). It holds for the 1080 x 1920 screen alone, where one unit is one pixel: Px(50, -480) is
// (590, 1440).
glm::vec2 Px(float x, float y) { return {540 + x, 960 - y}; }

class ControlsTest : public test::UiTest {};

TEST_F(ControlsTest, ToggleNotifiesOnlyWhenItsValueChanges) {
    Canvas& canvas = MakeCanvas();
    Toggle& toggle = MakeTarget("Sound", canvas, {0, 0}, {100, 100}).gameObject().AddComponent<Toggle>();
    auto& mark = MakeTarget("Check", toggle, {0, 0}, {60, 60}).gameObject().AddComponent<Image>();
    mark.raycastTarget = false;
    toggle.graphic = &mark;

    toggle.SetIsOn(true);   // set up before any handler: just stored
    std::vector<bool> seen;
    toggle.onValueChanged.Add([&](bool on) { seen.push_back(on); });
    toggle.SetIsOn(true);
    EXPECT_TRUE(seen.empty()) << "the value it already has";
    toggle.SetIsOn(false);
    Tap(Px(0, 0));
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle.IsOn());
    // Clears the toggle without calling the handler, so the count below stays at 2 unless the
    // refused tap flips it.
    toggle.SetIsOnWithoutNotify(false);
    toggle.interactable = false;
    Tap(Px(0, 0));
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(toggle.IsOn());
    // Long enough for the mark's fade to finish, so its alpha can be compared with exactly zero.
    Frame(0.2f);
    EXPECT_EQ(mark.Tint().a, 0.0f) << "the mark is hidden while off";
}

TEST_F(ControlsTest, SliderKeepsItsValueInRangeAndSizesItsFill) {
    Canvas& canvas = MakeCanvas();
    Slider& bar = MakeElement("Bar", canvas, {0, 0}, {500, 40}).gameObject().AddComponent<Slider>();
    RectTransform& fill = MakeElement("Fill", bar, {0, 0}, {0, 0});
    fill.FillParent();
    bar.fillRect = &fill;
    std::vector<float> seen;
    bar.onValueChanged.Add([&](float v) { seen.push_back(v); });
    bar.SetMaxValue(100);

    struct Case {
        float set, value;
    } cases[] = {{40, 40}, {150, 100}, {-5, 0}, {25, 25}};
    for (auto c : cases) {
        bar.SetValue(c.set);
        EXPECT_EQ(bar.Value(), c.value) << "set " << c.set;
        // The fill stretches over its share of the 500 unit bar: a value of 40 out of 100 gives
        // 200.
        EXPECT_NEAR(fill.Size().x, 500 * c.value / 100, 1e-3f) << "set " << c.set;
    }
    bar.SetValue(25);
    bar.SetMaxValue(20);   // the value follows a range that shrinks below it
    EXPECT_EQ(bar.Value(), 20);
    bar.SetValueWithoutNotify(10);
    // Setting 25 a second time adds no entry, the shrinking range reports 20, and the silent 10 is
    // missing.
    EXPECT_EQ(seen, (std::vector<float>{40, 100, 0, 25, 20}));
    EXPECT_NEAR(bar.NormalizedValue(), 0.5f, 1e-6f);
    // Minimum and maximum are now both 20, so the value rises from 10 to 20 and the normalised
    // value has no span to divide by.
    bar.SetMinValue(20);
    EXPECT_EQ(bar.Value(), 20);
    EXPECT_EQ(bar.NormalizedValue(), 0.0f) << "an empty range";
}

class JoystickTest : public test::UiTest {
protected:
    // A touch area over the lower half of the screen, the background (200 across) in its middle,
    // at canvas (0, -480).
    VariableJoystick& MakeJoystick(VariableJoystick::Mode mode) {
        Canvas& canvas = MakeCanvas();
        // A zero size delta with the anchors below makes the area exactly the lower half of the
        // canvas, 1080 x 960.
        RectTransform& area = MakeTarget("TouchArea", canvas, {0, 0}, {0, 0});
        area.anchorMin = {0, 0};
        area.anchorMax = {1, 0.5f};
        area.GetComponent<Image>()->color = Color(0, 0, 0, 0);
        auto& stick = area.gameObject().AddComponent<VariableJoystick>();
        stick.mode = mode;
        stick.background = &MakeElement("Background", area, {0, 0}, {200, 200});
        stick.handle = &MakeElement("Handle", *stick.background, {0, 0}, {80, 80});
        // Runs after the mode and both parts are set; the floating test expects its background to
        // be hidden once this returns.
        Frame();
        return stick;
    }
};

void ExpectAxes(glm::vec2 got, glm::vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

TEST_F(JoystickTest, FixedStickReadsThePullFromItsCentre) {
    VariableJoystick& stick = MakeJoystick(VariableJoystick::Mode::Fixed);
    Down(Px(50, -480));
    ExpectAxes(stick.Direction(), {0.5f, 0}, "half a radius to the right");
    ExpectAxes(stick.handle->anchoredPosition, {50, 0}, "handle");
    // The pull is (300, 300), three radii on each axis. It is cut to length 1 along its direction,
    // so each axis reads sqrt(0.5), about 0.707.
    MoveTo(Px(300, -180));
    float d = std::sqrt(0.5f);
    ExpectAxes(stick.Direction(), {d, d}, "far up and right: unit length");
    ExpectAxes(axes, {d, d}, "what the input gets");
    Up(Px(300, -180));
    ExpectAxes(stick.Direction(), {0, 0}, "released");
    ExpectAxes(stick.handle->anchoredPosition, {0, 0}, "handle back home");
    // The stick reads zero right after the release, but the axes it reports are checked one frame
    // later.
    Frame();
    ExpectAxes(axes, {0, 0}, "input after release");
}

TEST_F(JoystickTest, DeadZoneAndHandleRange) {
    VariableJoystick& stick = MakeJoystick(VariableJoystick::Mode::Fixed);
    stick.deadZone = 0.2f;
    stick.handleRange = 0.5f;
    // 10 units over a radius of 100 is 0.1, below the dead zone of 0.2.
    Down(Px(10, -480));
    ExpectAxes(stick.Direction(), {0, 0}, "inside the dead zone");
    // 80 units up gives 0.8, not rescaled for the dead zone. The handle moves 0.8 x 0.5 x 100 =
    // 40.
    MoveTo(Px(0, -400));
    ExpectAxes(stick.Direction(), {0, 0.8f}, "upwards");
    ExpectAxes(stick.handle->anchoredPosition, {0, 40}, "the handle travels half as far");
}

TEST_F(JoystickTest, FloatingStickAppearsUnderThePress) {
    VariableJoystick& stick = MakeJoystick(VariableJoystick::Mode::Floating);
    EXPECT_FALSE(stick.background->gameObject().ActiveSelf()) << "hidden until pressed";
    Down(Px(300, -700));
    EXPECT_TRUE(stick.background->gameObject().ActiveSelf());
    ExpectAxes(stick.Direction(), {0, 0}, "at the press");
    MoveTo(Px(200, -700));
    ExpectAxes(stick.Direction(), {-1, 0}, "one radius to the left");
    Up(Px(200, -700));
    EXPECT_FALSE(stick.background->gameObject().ActiveSelf());
}

TEST_F(JoystickTest, DynamicStickFollowsAPullPastTheThreshold) {
    VariableJoystick& stick = MakeJoystick(VariableJoystick::Mode::Dynamic);
    Down(Px(0, -480));
    MoveTo(Px(300, -480));
    ExpectAxes(stick.Direction(), {1, 0}, "pulled three radii");
    // The background followed by the two radii beyond the threshold of one.
    ExpectAxes(stick.background->LocalPosition(), {200, 0}, "background");
    // The centre has moved to x = 200, so 250 is a pull of 50, half a radius.
    MoveTo(Px(250, -480));
    ExpectAxes(stick.Direction(), {0.5f, 0}, "measured from the new centre");
}

TEST_F(JoystickTest, OnlyTheLowerHalfStartsItAndOtherFingersStillTap) {
    VariableJoystick& stick = MakeJoystick(VariableJoystick::Mode::Floating);
    Button& pause = MakeTarget("Pause", *stick.RootCanvas(), {0, 600}, {200, 200}).gameObject().AddComponent<Button>();
    int taps = 0;
    pause.onClick.Add([&] { ++taps; });

    // Above the touch area and below the button, which spans 500 to 700 in y, so it neither starts
    // the stick nor counts as a tap.
    Down(Px(0, 300));
    EXPECT_FALSE(stick.Held()) << "the upper half";
    Up(Px(0, 300));
    Down(Px(0, -600), 1);
    MoveTo(Px(0, -500), 1);
    Tap(Px(0, 600), 2);
    EXPECT_EQ(taps, 1);
    ExpectAxes(stick.Direction(), {0, 1}, "the first finger still holds the stick");
}

}  // namespace
