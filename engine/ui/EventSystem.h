#pragma once
// Turns the frame's pointers into pointer events on interface elements: enter and exit as the
// pointer crosses elements, down, up, click (with a click count: quick presses on one object
// count up), move, and drag (begin, drag, end). Only the top-most raycast target under the
// pointer is hit, so a panel in front blocks what lies under it.
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace vk {

class GameObject;

class EventSystem {
public:
    float dragThreshold = 10.0f;       // pixels from the press before a drag starts
    float multiClickSeconds = 0.3f;    // real time between presses that count as one more click

    // One frame of pointers (mouse first, then touches).
    void Process(const std::vector<Pointer>& pointers);
    // Forgets every pointer without sending anything (scene loads).
    void Reset() { states_.clear(); }

    // The top-most raycast target under a window point, over every root canvas; null for none.
    static GameObject* Raycast(glm::vec2 screen);

private:
    struct State {
        std::vector<Ref<GameObject>> hovered;   // the hit object and its parents, deepest first
        Ref<GameObject> press, lastPress, drag;
        glm::vec2 pressPosition{0.0f};
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        int clickCount = 0;
        double clickTime = -1.0;
    };
    void Hover(State& s, GameObject* hit, PointerEventData& data);
    void Press(State& s, GameObject* hit, PointerEventData& data);
    void Move(State& s, PointerEventData& data);
    void Release(State& s, GameObject* hit, PointerEventData& data);

    std::map<int, State> states_;
};

namespace ui {
// The nearest object from `from` upwards with an active component that takes `kind`.
GameObject* FindPointerHandler(GameObject* from, unsigned kind);
// Delivers one event to every active component of `target` that takes it. False when none did.
bool SendPointerEvent(GameObject* target, unsigned kind, PointerEventData& data);
}  // namespace ui

}  // namespace vk
