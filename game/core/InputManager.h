#pragma once
// Turns presses on its receiving area into named-bus events: "input_pointer_down" and
// "input_pointer_up", and every frame while held "input_pointer_move" with the pointer's
// movement since the last frame divided by (screen width + screen height), y down like screen
// pixels. The move event goes out every frame of the press, also without movement.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class InputManager : public vk::Component, public vk::PointerHandler {
public:
    unsigned HandledPointerEvents() const override { return vk::kPointerDown | vk::kPointerUp; }
    void OnPointerDown(vk::PointerEventData& data) override;
    void OnPointerUp(vk::PointerEventData& data) override;
    void Update() override;

private:
    glm::vec2 PointerPosition() const;

    bool isPointerDown = false;
    int pointerId = 0;
    glm::vec3 prevMousePos{0.0f};
    glm::vec2 mouseMoveDir{0.0f};
};

}  // namespace game
