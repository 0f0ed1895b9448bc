#pragma once
// Keyboard, pointers (mouse and touch) and gamepad, read once per frame by the input system.
// Without a window every query reads as nothing pressed; tests feed events through the Inject
// calls, which behave exactly like the window's events.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace vk {

enum class Key {
    Unknown, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Up, Down, Left, Right, Space, Enter, Escape, Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class PointerPhase { Began, Moved, Stationary, Ended };

// Gamepad buttons by position (South is the bottom face button).
enum class GamepadButton { South, East, West, North, Back, Start, LeftShoulder, RightShoulder,
                           DpadUp, DpadDown, DpadLeft, DpadRight, Count };

struct Pointer {
    int id = 0;               // 0 for the mouse, touch fingers from 1
    glm::vec2 position{0};    // window pixels, origin top left, y down
    glm::vec2 delta{0};       // movement since the previous frame
    PointerPhase phase = PointerPhase::Stationary;
    bool down = false;        // held this frame
};

class Input {
public:
    static bool GetKey(Key key);        // held
    static bool GetKeyDown(Key key);    // went down this frame
    static bool GetKeyUp(Key key);      // went up this frame
    // Whether Ctrl was held when `key` last went down (as it was then, so a chord typed within
    // one frame still reads as one).
    static bool PressedWithCtrl(Key key);

    // "Horizontal" and "Vertical": keyboard (WASD and arrows), the gamepad's left stick and the
    // on-screen joystick, summed and clamped to -1..1. Unknown names read 0. With ctrlChordsSteer
    // false, a key pressed with Ctrl held is a shortcut and does not steer.
    static float GetAxis(std::string_view name, bool ctrlChordsSteer = true);
    // The on-screen joystick's contribution, set by the interface every frame it is held.
    static void SetJoystickAxes(float horizontal, float vertical);

    // Pointers seen this frame (pressed, moving or just released), mouse first.
    static const std::vector<Pointer>& Pointers();
    static glm::vec2 MousePosition();
    static bool GetMouseButton(int button);       // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GamepadConnected();
    static bool GetGamepadButton(GamepadButton button);       // held
    static bool GetGamepadButtonDown(GamepadButton button);   // went down this frame
    static bool GetGamepadButtonUp(GamepadButton button);     // went up this frame
    // The left stick after its dead zone, y up (-1..1 each).
    static glm::vec2 LeftStick();

    // The window lost the keyboard focus this frame (the player switched away).
    static bool FocusLost();

    // Window size in pixels (the screen of the game); headless runs report the configured size.
    static glm::ivec2 ScreenSize();
    static void SetScreenSize(glm::ivec2 size);

    // Test and window feed: state changes land at the next BeginFrame of the input system.
    // Ctrl as held when the key changed: by default, as the Ctrl keys fed so far say.
    static void InjectKey(Key key, bool down);
    static void InjectKey(Key key, bool down, bool ctrlHeld);
    static void InjectFocus(bool focused);
    static void InjectPointer(int id, glm::vec2 position, bool down);
    static void InjectMouseButton(int button, bool down, glm::vec2 position);
    static void InjectStick(float x, float y);   // left stick, y up
    static void InjectGamepadButton(GamepadButton button, bool down);
    // Back to nothing pressed, no queued events, no joystick (tests, and a new engine).
    static void Reset();
};

}  // namespace vk
