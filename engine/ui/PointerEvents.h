#pragma once
// Pointer events of interface elements. The mouse and every touch finger are pointers. Events
// go to the object under the pointer that is top-most on screen (the graphic drawn last), or
// to the nearest object above it that takes that kind of event.
#include <glm/glm.hpp>

namespace vk {

class GameObject;

struct PointerEventData {
    int pointerId = 0;               // 0 the mouse, touch fingers from 1
    glm::vec2 position{0.0f};        // window pixels, origin top left, y down
    glm::vec2 delta{0.0f};           // movement since the previous frame
    glm::vec2 pressPosition{0.0f};
    int clickCount = 0;              // 2 for the second of two quick presses on one object
    bool dragging = false;
    GameObject* pointerEnter = nullptr;   // the top-most object under the pointer
    GameObject* pointerPress = nullptr;   // the object that took the press
};

enum PointerEventKind : unsigned {
    kPointerEnter = 1u << 0,
    kPointerExit = 1u << 1,
    kPointerDown = 1u << 2,
    kPointerUp = 1u << 3,
    kPointerClick = 1u << 4,
    kPointerMove = 1u << 5,
    kBeginDrag = 1u << 6,
    kDrag = 1u << 7,
    kEndDrag = 1u << 8,
};

// Mixed into a component that takes pointer events; HandledPointerEvents names the kinds it
// takes, so the others pass on to the objects above it.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual unsigned HandledPointerEvents() const = 0;
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnPointerMove(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    // A drag normally starts once the pointer has moved a few pixels from the press; handlers
    // that follow every movement from the press on (joysticks) return false.
    virtual bool UseDragThreshold() const { return true; }
};

}  // namespace vk
