#pragma once
// An animation rig: constraints that run after the animator, while the component is enabled.
// Switching it off (for a ragdoll, say) leaves the parts to whatever moves them next.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {

// Turns `part` so that its forward axis points at `target`, blended with the animated rotation
// by `weight` (0..1).
struct AimConstraint {
    Ref<GameObject> part;
    Ref<GameObject> target;
    float weight = 1.0f;
};

class RigBuilder : public Component {
public:
    std::vector<AimConstraint> aims;
    float weight = 1.0f;   // scales every constraint

    // Applies the constraints now; LateUpdate calls it.
    void Evaluate();
    void LateUpdate() override { Evaluate(); }
};

}  // namespace vk
