/*
 * Turns each aimed part from its current rotation toward its target. Constraints run in list order
 * on live transforms, so a second one on the same part starts from the result of the first.
 */
#include "engine/anim/Rig.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace vk {

void RigBuilder::Evaluate() {
    float w = std::clamp(weight, 0.0f, 1.0f);
    if (w <= 0.0f) return;
    for (const AimConstraint& aim : aims) {
        GameObject* part = aim.part.Get();
        GameObject* target = aim.target.Get();
        if (!part || !target) continue;
        Transform& t = part->transform();
        glm::vec3 dir = target->transform().Position() - t.Position();
        // A target within 1e-5 of the part gives no usable direction, and normalizing a zero
        // vector would put NaN into the rotation.
        if (glm::dot(dir, dir) < 1e-10f) continue;
        glm::quat look = LookRotation(glm::normalize(dir), t.Up());
        // The weights multiply: 0.5 on both covers a quarter of the turn.
        float f = std::clamp(aim.weight, 0.0f, 1.0f) * w;
        t.SetRotation(glm::slerp(t.Rotation(), look, f));
    }
}

}  // namespace vk
