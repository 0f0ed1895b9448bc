#include "engine/physics/Joint.h"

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

void Joint::Changed() {
    if (entry_) entry_->world->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
    connected_ = body;
    hasConnection_ = body != nullptr;
    Changed();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    Changed();
}

void Joint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    Changed();
}

void Joint::SetEnableCollision(bool enable) {
    enableCollision_ = enable;
    Changed();
}

void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees) {
    useLimits_ = use;
    minAngle_ = std::min(minDegrees, maxDegrees);
    maxAngle_ = std::max(minDegrees, maxDegrees);
    Changed();
}

void CharacterJoint::SetSwingAxis(const glm::vec3& axis) {
    swingAxis_ = axis;
    Changed();
}

void CharacterJoint::SetTwistLimits(float lowDegrees, float highDegrees) {
    lowTwist_ = std::min(lowDegrees, highDegrees);
    highTwist_ = std::max(lowDegrees, highDegrees);
    Changed();
}

void CharacterJoint::SetSwingLimits(float swing1Degrees, float swing2Degrees) {
    swing1_ = swing1Degrees;
    swing2_ = swing2Degrees;
    Changed();
}

}  // namespace vk
