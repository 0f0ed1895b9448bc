#pragma once
// A blast that pushes the rigid bodies around a point: every collider within radius of the
// centre (offset, in the object's local space) on the layers of layerMask that belongs to a body
// gives that body an explosion force drawn between forceRange's minimum and maximum, afresh for
// each collider. A camera-impulse source on the object shakes the camera once.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Physics.h"

namespace game {

class FXExplosion : public vk::Component {
public:
    int layerMask = vk::Physics::kAllLayers;
    bool explodeOnStart = false;
    glm::vec3 offset{0.0f};
    float radius = 5.0f;
    glm::vec2 forceRange{500.0f, 1000.0f};   // minimum, maximum
    float upward = 1.0f;

    void Explode();

    void Start() override;
};

}  // namespace game
