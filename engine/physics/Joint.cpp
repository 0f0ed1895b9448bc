/*
 * Keeps joint settings on the component and passes changes to the physics world. Each setter
 * stores its value first and then calls Changed, which does nothing while entry_ is null. OnEnable
 * adds the joint to the current world, while removal goes through the world held by the entry.
 */
#include "engine/physics/Joint.h"

#include <algorithm>

#include "engine/physics/World.h"

namespace vk {

Joint::~Joint() {
    if (entry_) entry_->world->Remove(*this);
}

void Joint::OnEnable() {
    if (physics::World* w = physics::CurrentWorld()) w->Add(*this);
}

void Joint::OnDisable() {
    if (entry_) entry_->world->Remove(*this);
}

void Joint::Changed(bool reframe) {
    if (entry_) entry_->world->JointChanged(*this, reframe);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connected_ = body;
    hasConnection_ = body != nullptr;
    Changed(true);
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    Changed(true);
}

void Joint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    Changed(true);
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed(false);
}

// The angles may come in either order: (true, 30, -10) is stored as -10 to 30.
void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees) {
    useLimits_ = use;
    minAngle_ = std::min(minDegrees, maxDegrees);
    maxAngle_ = std::max(minDegrees, maxDegrees);
    // Limits don't move the meeting point, so the existing frame is kept.
    Changed(false);
}

void CharacterJoint::SetSwingAxis(const glm::vec3& axis) {
    swingAxis_ = axis;
    Changed(true);
}

void CharacterJoint::SetTwistLimits(float lowDegrees, float highDegrees) {
    lowTwist_ = std::min(lowDegrees, highDegrees);
    highTwist_ = std::max(lowDegrees, highDegrees);
    Changed(false);
}

void CharacterJoint::SetSwingLimits(float swing1Degrees, float swing2Degrees) {
    swing1_ = swing1Degrees;
    swing2_ = swing2Degrees;
    Changed(false);
}

}  // namespace vk
