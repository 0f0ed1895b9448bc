/*
 * Tracks one pressed pointer and publishes its movement on the event bus. A press records the
 * pointer's id and position, Update then measures each frame's movement from the last position,
 * and a release stops it.
 */
#include "game/core/InputManager.h"

#include "engine/input/Input.h"
#include "engine/services/EventBus.h"
#include "game/core/Constants.h"

namespace game {

glm::vec2 InputManager::PointerPosition() const {
    for (const vk::Pointer& p : vk::Input::Pointers())
        if (p.id == pointerId) return p.position;
    // The mouse position stands in when no listed pointer has the pressed id.
    return vk::Input::MousePosition();
}

void InputManager::OnPointerDown(vk::PointerEventData& data) {
    isPointerDown = true;
    pointerId = data.pointerId;
    // Starting from the press position keeps the first move from jumping from where the previous
    // press ended.
    prevMousePos = glm::vec3(data.position, 0.0f);
    vk::EventBus::Emit(Events::INPUT_POINTER_DOWN);
}

void InputManager::OnPointerUp(vk::PointerEventData&) {
    isPointerDown = false;
    vk::EventBus::Emit(Events::INPUT_POINTER_UP);
}

void InputManager::Update() {
    if (!isPointerDown) return;
    const glm::vec2 current = PointerPosition();
    mouseMoveDir = current - glm::vec2(prevMousePos);
    prevMousePos = glm::vec3(current, 0.0f);
    const glm::ivec2 screen = vk::Input::ScreenSize();
    const float scale = float(screen.x + screen.y);
    // The data is set before Emit so that listeners read this frame's value. On a 1080 x 1920
    // screen, 30 pixels become 30 / 3000 = 0.01; a screen size of zero gives no movement.
    vk::EventBus::SetData(Events::INPUT_POINTER_MOVE, scale > 0.0f ? mouseMoveDir / scale : glm::vec2(0.0f));
    vk::EventBus::Emit(Events::INPUT_POINTER_MOVE);
}

}  // namespace game
