#pragma once
// The on-screen joystick. The component sits on a touch area (an element with a raycast target,
// the lower half of the screen in the game), with the joystick's background as a child and the
// handle as the background's child. A press in the area takes the joystick; dragging moves the
// handle and sets the axes, -1..1 each, y up; letting go puts them back to 0.
//
//   Fixed:    the background stays where it was authored.
//   Floating: the background appears under the press and stays there until released.
//   Dynamic:  like floating, and the background follows a pointer pulled past moveThreshold.
//
// The interface system adds the axes of every active joystick into the input's "Horizontal"
// and "Vertical" each frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace vk {

class Canvas;

class VariableJoystick : public Component, public PointerHandler {
public:
    enum class Mode { Fixed, Floating, Dynamic };

    Mode mode = Mode::Fixed;
    float handleRange = 1.0f;     // how far the handle travels, in background radii
    float deadZone = 0.0f;        // a pull below this share of the radius reads 0
    float moveThreshold = 1.0f;   // dynamic: radii the pointer may pull before the background follows
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    bool Held() const { return pointerId_ >= 0; }
    Canvas* RootCanvas() const;

    unsigned HandledPointerEvents() const override { return kPointerDown | kPointerUp | kBeginDrag | kDrag | kEndDrag; }
    bool UseDragThreshold() const override { return false; }
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    static std::vector<VariableJoystick*> AllActive();

private:
    bool PointInBackgroundParent(glm::vec2 screen, glm::vec2& point) const;
    void Release();
    glm::vec2 input_{0.0f};
    int pointerId_ = -1;
};

}  // namespace vk
