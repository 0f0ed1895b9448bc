#pragma once
// The homing bullet of the early player set-up: it chases its target without end of its own and
// knocks the building fragments around a fragment it touches loose. It deals no damage.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/TransformRef.h"

namespace game {

class PlayerBullet : public vk::Component {
public:
    float MoveSpeed = 0.5f;         // units per second
    float HitBuildingArea = 2.0f;   // radius of the fragment knock-back

    // Starts the chase of `target`.
    void SetTarget(TransformRef target);

    void OnDisable() override;
    void OnCollisionEnter(const vk::Collision& collision) override;

private:
    vk::Routine ToTarget();
    void DestroyNearBuildingFrag(const glm::vec3& fragmentPosition);

    TransformRef _target;
    vk::RoutineHandle toTarget;
};

}  // namespace game
