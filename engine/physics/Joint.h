#pragma once
// Joints hold the Rigidbody on their own object to a connected body (or to a fixed point in the
// world when none is set), as ragdolls need. The joint's frame is taken once, when the joint is
// first made: the anchor and axes below, in this object's local space, fix where the two bodies
// meet and how they may turn. A joint without a Rigidbody on its object, or whose connected body
// has been destroyed, is logged and left out.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {

class Rigidbody;
namespace physics {
class World;
struct JointEntry;
}  // namespace physics

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* ConnectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody* body);

    glm::vec3 Anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& anchor);
    // Main axis: the hinge's axis, the character joint's twist axis.
    glm::vec3 Axis() const { return axis_; }
    void SetAxis(const glm::vec3& axis);

    // Whether the two joined bodies still collide with each other (off by default).
    bool EnableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool enable);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Derived setters call this; the joint is made again with the new values. Where the bodies
    // meet is taken again from their poses now only when reframe is set (anchor and axes).
    void Changed(bool reframe);

private:
    Ref<Rigidbody> connected_;
    bool hasConnection_ = false;   // a connected body was set (and may since have been destroyed)
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};
    bool enableCollision_ = false;
    physics::JointEntry* entry_ = nullptr;
    friend class physics::World;
};

// Locks the two bodies together.
class FixedJoint final : public Joint {};

// Turns about the axis only, optionally between two angles (degrees, from the pose at creation).
class HingeJoint final : public Joint {
public:
    bool UseLimits() const { return useLimits_; }
    float MinAngle() const { return minAngle_; }
    float MaxAngle() const { return maxAngle_; }
    void SetLimits(bool use, float minDegrees, float maxDegrees);

private:
    bool useLimits_ = false;
    float minAngle_ = -90.0f;
    float maxAngle_ = 90.0f;
};

// Ball joint with a twist range about the axis and a swing cone (degrees): swing 1 about the
// swing axis, swing 2 about the axis square to both.
class CharacterJoint final : public Joint {
public:
    glm::vec3 SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(const glm::vec3& axis);
    float LowTwistLimit() const { return lowTwist_; }
    float HighTwistLimit() const { return highTwist_; }
    void SetTwistLimits(float lowDegrees, float highDegrees);
    float Swing1Limit() const { return swing1_; }
    float Swing2Limit() const { return swing2_; }
    void SetSwingLimits(float swing1Degrees, float swing2Degrees);

private:
    glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwist_ = -30.0f;
    float highTwist_ = 30.0f;
    float swing1_ = 45.0f;
    float swing2_ = 45.0f;
};

}  // namespace vk
