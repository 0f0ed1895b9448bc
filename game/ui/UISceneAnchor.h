#pragma once
// Keeps an interface element over a point of the scene: every frame its anchored position is the
// canvas point of the target's position plus sceneOffset, moved by uiOffset. Without a target it
// stays where it is.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/TransformRef.h"

namespace vk {
class RectTransform;
}

namespace game {

class UISceneAnchor : public vk::Component {
public:
    TransformRef target;
    glm::vec3 sceneOffset{0.0f};   // world units
    glm::vec2 uiOffset{0.0f};      // canvas units

    glm::vec2 UiPos() const { return uiPos; }

    // After the frame's movement, so the element stands over where the target is drawn.
    void LateUpdate() override;

private:
    vk::Ref<vk::RectTransform> rectTransform;
    glm::vec2 uiPos{0.0f};
};

}  // namespace game
