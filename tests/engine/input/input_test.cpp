/*
 * Drives Input by hand and reads it back frame by frame. Injected keys, buttons, pointers, stick
 * and focus changes wait until the next Frame call takes them in, so the tests inject, step and
 * then read; joystick axes and the screen size work at once. Much of what is checked lasts a
 * single frame, which makes the number of Frame calls between two reads part of the test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace vk;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own engine and input
// system.
class InputTest : public ::testing::Test {
protected:
    InputTest() { engine.AddSystem<InputSystem>(); }
    void Frame() { engine.Frame(0.016f); }
    Engine engine;
};

// Down and up are true for one frame each, while held lasts from the press to the release. The
// second Frame has no new event: the key stays held, but the down edge is gone.
TEST_F(InputTest, KeyGoesDownIsHeldAndComesUp) {
    Input::InjectKey(Key::Space, true);
    EXPECT_FALSE(Input::GetKey(Key::Space));   // lands at the next frame
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Input::InjectKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

// Both edges show in the same frame although the key already counts as released, so a quick tap is
// not lost at a low frame rate.
TEST_F(InputTest, TapWithinOneFrameStillReadsAsDownAndUp) {
    Input::InjectKey(Key::E, true);
    Input::InjectKey(Key::E, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetKeyUp(Key::E));
    EXPECT_FALSE(Input::GetKey(Key::E));
}

// What counts is the order of events, not the state at the end of the frame: by then Ctrl has been
// released in the cases that inject it.
TEST_F(InputTest, CtrlIsReadAsItWasWhenTheKeyWentDown) {
    struct Case {
        const char* name;
        std::function<void()> feed;   // the events of one frame
        bool down, withCtrl;
    };
    const Case cases[] = {
        {"chord within one frame",
         [] {
             Input::InjectKey(Key::LeftCtrl, true);
             Input::InjectKey(Key::F, true);
             Input::InjectKey(Key::F, false);
             Input::InjectKey(Key::LeftCtrl, false);
         },
         true, true},
        {"right Ctrl",
         [] {
             Input::InjectKey(Key::RightCtrl, true);
             Input::InjectKey(Key::F, true);
             // Ctrl goes up before F does, which changes nothing, since only the moment of the
             // press matters.
             Input::InjectKey(Key::RightCtrl, false);
             Input::InjectKey(Key::F, false);
         },
         true, true},
        {"Ctrl after the key",
         [] {
             Input::InjectKey(Key::F, true);
             Input::InjectKey(Key::LeftCtrl, true);
             Input::InjectKey(Key::F, false);
             Input::InjectKey(Key::LeftCtrl, false);
         },
         true, false},
        {"as the window reports it",
         [] {
             // The third argument carries the Ctrl state along with the key event; no Ctrl key is
             // injected here at all.
             Input::InjectKey(Key::F, true, true);
             Input::InjectKey(Key::F, false, true);
         },
         true, true},
        {"the window says no Ctrl",
         [] {
             Input::InjectKey(Key::LeftCtrl, true);
             // The state that comes with the event wins over the Ctrl key that was injected as
             // held.
             Input::InjectKey(Key::F, true, false);
             Input::InjectKey(Key::F, false, false);
             Input::InjectKey(Key::LeftCtrl, false);
         },
         true, false},
    };
    // The cases share one engine. Each releases what it pressed, and the second Frame clears the
    // down edge before the next begins.
    for (const Case& c : cases) {
        c.feed();
        Frame();
        EXPECT_EQ(Input::GetKeyDown(Key::F), c.down) << c.name;
        EXPECT_EQ(Input::PressedWithCtrl(Key::F), c.withCtrl) << c.name;
        Frame();
        EXPECT_FALSE(Input::GetKeyDown(Key::F)) << c.name << ": once";
    }
}

// The Ctrl mark belongs to the press: S stays a shortcut while held, even after Ctrl is let go,
// and steers again only once it is released and pressed anew. Passing false leaves such keys out
// of the axis; by default they count.
TEST_F(InputTest, KeysPressedWithCtrlSteerOnlyWhenAskedTo) {
    Input::InjectKey(Key::LeftCtrl, true);
    Input::InjectKey(Key::S, true);
    Frame();
    Input::InjectKey(Key::LeftCtrl, false);
    Input::InjectKey(Key::D, true);   // pressed after Ctrl let go
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical", false), 0.0f) << "S went down with Ctrl: a shortcut";
    EXPECT_EQ(Input::GetAxis("Horizontal", false), 1.0f);
    Input::InjectKey(Key::S, false);
    Frame();
    Input::InjectKey(Key::S, true);   // again, alone
    Frame();
    EXPECT_EQ(Input::GetAxis("Vertical", false), -1.0f);
}

// Reports the moment of losing focus, not the state of being without it: the second frame reads
// false with the focus still away.
TEST_F(InputTest, FocusLossIsSeenForOneFrame) {
    EXPECT_FALSE(Input::FocusLost());
    Input::InjectFocus(false);
    Frame();
    EXPECT_TRUE(Input::FocusLost());
    Frame();
    EXPECT_FALSE(Input::FocusLost());
    Input::InjectFocus(true);
    Frame();
    EXPECT_FALSE(Input::FocusLost());
}

// D and Right add up to 2 and are cut to 1, as is D with a joystick at 0.5, which makes 1.5. The
// stick at (0.6, -0.8) has length 1 and passes unchanged; (0.1, 0.1) has length 0.14 and reads as
// nothing.
TEST_F(InputTest, AxesFromKeysStickAndJoystickAreSummedAndClamped) {
    struct Case {
        std::vector<Key> keys;
        glm::vec2 stick;
        glm::vec2 joystick;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, {0, 0}, {0, 0}, 0, 0},
        {{Key::D}, {0, 0}, {0, 0}, 1, 0},
        {{Key::A, Key::W}, {0, 0}, {0, 0}, -1, 1},
        {{Key::Left, Key::Down}, {0, 0}, {0, 0}, -1, -1},
        {{Key::D, Key::Right}, {0, 0}, {0, 0}, 1, 0},   // both right keys: still 1
        {{Key::A, Key::D}, {0, 0}, {0, 0}, 0, 0},
        {{}, {0.6f, -0.8f}, {0, 0}, 0.6f, -0.8f},       // full tilt keeps its direction
        {{}, {0.1f, 0.1f}, {0, 0}, 0, 0},                 // inside the dead zone
        {{}, {0, 0}, {0.5f, -0.25f}, 0.5f, -0.25f},
        {{Key::D}, {0, 0}, {0.5f, 0}, 1, 0},             // clamped
    };
    for (const Case& c : cases) {
        // The rows never release their keys, so without this they would still be held in the next
        // row.
        Input::Reset();
        for (Key k : c.keys) Input::InjectKey(k, true);
        Input::InjectStick(c.stick.x, c.stick.y);
        Frame();
        // Set after the frame, because joystick axes are felt at once and need no step to land.
        if (c.joystick != glm::vec2(0)) Input::SetJoystickAxes(c.joystick.x, c.joystick.y);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-5) << testing::PrintToString(c.keys.size());
        EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-5);
    }
    // Reads 0 while D and the joystick from the last row are still in force.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
}

// A value has to survive one frame boundary, or code that runs early in the next frame, before the
// widget sets it again, would read 0. The second boundary without a new value drops it.
TEST_F(InputTest, JoystickAxesLastUntilTheFrameAfterTheWidgetStopsSettingThem) {
    Input::SetJoystickAxes(0.0f, 1.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);   // felt at once
    Frame();                                        // e.g. read in the next physics step
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Frame();                                        // not set again last frame
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

// The delta is the move since the last frame: (130 - 100, 180 - 200) = (30, -20). A frame without
// an event turns the phase to Stationary and the delta to zero. A released pointer stays listed
// for one more frame as Ended, so that readers can react to it.
TEST_F(InputTest, PointerRunsThroughItsPhasesWithDeltas) {
    Input::InjectPointer(1, {100, 200}, true);
    Frame();
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Began);
    EXPECT_TRUE(Input::Pointers()[0].down);

    Input::InjectPointer(1, {130, 180}, true);
    Frame();
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Moved);
    EXPECT_EQ(Input::Pointers()[0].delta, glm::vec2(30, -20));

    Frame();
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Stationary);
    EXPECT_EQ(Input::Pointers()[0].delta, glm::vec2(0, 0));

    Input::InjectPointer(1, {130, 180}, false);
    Frame();
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Ended);
    EXPECT_FALSE(Input::Pointers()[0].down);
    Frame();
    EXPECT_TRUE(Input::Pointers().empty());
}

// Unlike a key, a pointer has a single phase per frame, so the release is held back until the next
// one; otherwise Began would never be seen.
TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOverTwoFrames) {
    Input::InjectPointer(2, {5, 5}, true);
    Input::InjectPointer(2, {5, 5}, false);
    Frame();
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Began);
    Frame();
    ASSERT_EQ(Input::Pointers().size(), 1u);
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Ended);
}

// The touch is injected first and still comes second. Mouse button 1 adds no pointer, so the entry
// with id 1 is the touch.
TEST_F(InputTest, LeftMouseButtonIsPointerZeroListedFirst) {
    Input::InjectPointer(1, {50, 50}, true);
    Input::InjectMouseButton(0, true, {10, 20});
    Input::InjectMouseButton(1, true, {10, 20});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MousePosition(), glm::vec2(10, 20));
    ASSERT_EQ(Input::Pointers().size(), 2u);
    EXPECT_EQ(Input::Pointers()[0].id, 0);
    EXPECT_EQ(Input::Pointers()[1].id, 1);
    // The release also moves the pointer by 2, and the phase is Ended rather than Moved.
    Input::InjectMouseButton(0, false, {12, 20});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::Pointers()[0].phase, PointerPhase::Ended);
}

TEST_F(InputTest, GamepadButtonsGoDownAndUp) {
    Input::InjectGamepadButton(GamepadButton::South, true);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::South));
    Input::InjectGamepadButton(GamepadButton::South, false);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::South));
}

// A size of zero is ignored and the last usable one stays. The final call leaves 540 by 960 behind
// instead of the size used here.
TEST_F(InputTest, ScreenSizeKeepsLastValidSize) {
    Input::SetScreenSize({1920, 1080});
    Input::SetScreenSize({0, 0});
    EXPECT_EQ(Input::ScreenSize(), glm::ivec2(1920, 1080));
    Input::SetScreenSize({540, 960});
}

}  // namespace
