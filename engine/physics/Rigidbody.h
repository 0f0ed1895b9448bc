#pragma once
// A rigid body: makes the colliders on its object and below it one moving body.
//
// Dynamic bodies are moved by the simulation, which writes their pose back into the transform
// after every physics step. Kinematic bodies follow their transform and push dynamic bodies out
// of the way. Writing the transform of either kind moves the body in the physics world at the
// next step (or the next query). Values set while the body is not in the world (disabled,
// inactive, no collider yet) are kept and applied when it enters; a body that leaves the world
// comes back at rest.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace vk {

namespace physics {
class World;
struct BodyEntry;
}  // namespace physics

enum class ForceMode {
    Force,           // mass × distance / s², spread over the next step
    Impulse,         // mass × distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

// Axes, in world space, that the simulation may not move or turn the body along.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(unsigned(a) | unsigned(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(unsigned(a) & unsigned(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~unsigned(a) & unsigned(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) { return (set & flags) != RigidbodyConstraints::None; }

// Continuous detection keeps fast small bodies from passing through thin colliders.
enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);   // above 0; anything else is logged and ignored

    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    // World-space velocity, and angular velocity in radians per second about world axes. A
    // kinematic body reads the velocity its transform writes give it; writes are ignored.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    // Pushes the body's centre of mass. No effect on a kinematic body or one not in the world.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from center: force × (1 − distance / radius), distance measured from center to
    // the body's centre of mass (radius 0: no falloff); nothing beyond radius. The direction
    // starts from center lowered by upwardsModifier, which lifts the push.
    void AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    CollisionDetectionMode DetectionMode() const { return detection_; }
    void SetDetectionMode(CollisionDetectionMode mode);

    // Bodies that share a separation group (above 0) do not meet each other in the simulation:
    // before each physics step a grid pass pushes any two of them that overlap apart in the
    // ground plane, each seen as an upright cylinder as wide as its shape across x and z (a
    // frozen axis is kept, a kinematic body only pushes). Meant for crowds of upright bodies,
    // which it keeps apart far more cheaply than contacts do; they meet everything else as
    // before. No collision events pass between two bodies of one group. 0, the default: none.
    int SeparationGroup() const { return separationGroup_; }
    void SetSeparationGroup(int group);   // 0 or above; anything else is logged and ignored

    // A body at rest falls asleep and wakes on contact, force, velocity or transform writes.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    float mass_ = 1.0f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
    int separationGroup_ = 0;
    physics::BodyEntry* entry_ = nullptr;
    friend class physics::World;
};

}  // namespace vk
