#pragma once
// Where the health bars that follow scene objects are shown: each is taken from the pool under
// this area and anchored to its target.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace vk {
class Transform;
}

namespace game {

class UIHealthBarHUD;

class UIHealthBarArea : public vk::Component {
public:
    // Template carrying a UIHealthBarHUD and a UISceneAnchor.
    std::string healthBarPrefab;

    // A bar over target, offset in world units; none when the template is missing or lacks
    // either component.
    UIHealthBarHUD* AddHealthBar(vk::Transform* target, const glm::vec3& offset);
};

}  // namespace game
