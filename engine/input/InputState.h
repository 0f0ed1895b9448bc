#pragma once
// Input's state between frames (module-internal).
#include <array>
#include <deque>
#include <map>
#include <vector>

#include "engine/input/Input.h"

namespace vk::input {

struct Event {
    enum class Kind { Key, MouseButton, Pointer, Stick, PadButton, Focus };
    Kind kind;
    Key key;
    int id;               // pointer id, mouse or gamepad button
    glm::vec2 position;   // pixels; the stick's value for Stick
    bool down;
    bool endsPress;       // pointer events: false for a move that keeps the press as it is
    // Key events: whether Ctrl was held as the key changed (1 or 0, as the window reports it), or
    // -1 to go by the Ctrl keys held at that point of the queue. Focus events: `down` is focused.
    int ctrl = -1;
};

struct PointerTrack {
    Pointer p;
    glm::vec2 prev{0.0f};
};

struct State {
    std::array<bool, size_t(Key::Count)> keys{}, keysDown{}, keysUp{};
    std::array<bool, size_t(Key::Count)> keysWithCtrl{};   // Ctrl was held when the key last went down
    std::array<bool, 3> mouse{}, mouseDown{}, mouseUp{};
    std::array<bool, size_t(GamepadButton::Count)> pad{}, padDown{}, padUp{};
    glm::vec2 mousePosition{0.0f};
    glm::vec2 stick{0.0f};
    glm::vec2 joystickPending{0.0f};
    glm::vec2 joystickThisFrame{0.0f};
    bool padConnected = false;
    bool focusLost = false;   // this frame
    std::map<int, PointerTrack> pointers;   // by id, so the mouse (0) comes first
    std::vector<Pointer> listed;
    std::deque<Event> queue;
    glm::ivec2 screen{540, 960};
};

State& S();
void Queue(const Event& e);
void ApplyFrame();
void ResetAll();

}  // namespace vk::input
