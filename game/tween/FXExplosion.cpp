/*
 * Finds the colliders around a world-space centre and pushes the bodies they belong to, either
 * from Start or whenever Explode is called.
 */
#include "game/tween/FXExplosion.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraImpulse.h"
#include "engine/services/Random.h"

namespace game {

void FXExplosion::Start() {
    if (explodeOnStart) Explode();
}

void FXExplosion::Explode() {
    const glm::vec3 centre = transform().TransformPoint(offset);
    // A body with several colliders in the sphere is pushed once per collider.
    for (vk::Collider* collider : vk::Physics::OverlapSphere(centre, radius, layerMask)) {
        vk::Rigidbody* body = collider->AttachedRigidbody();
        // Colliders without a body, such as fixed scenery, are skipped before a force is drawn.
        if (!body) continue;
        const float force = vk::Random::Global().Range(forceRange.x, forceRange.y);
        body->AddExplosionForce(force, centre, radius, upward);
    }
    // Outside the loop, so the camera shakes even when no body was hit.
    if (auto* source = GetComponent<vk::CameraImpulseSource>()) source->GenerateImpulse();
}

}  // namespace game
