#pragma once
// Conversions between the engine's glm values and Bullet's. Module-internal.
#include <btBulletDynamicsCommon.h>

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace vk::physics {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::normalize(glm::quat(q.w(), q.x(), q.y(), q.z())); }

// World pose of a transform without its scale.
inline btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.Rotation()), ToBt(t.Position())); }

inline btTransform Translation(const btVector3& v) { return btTransform(btQuaternion::getIdentity(), v); }

// Whether two bases are equal, float by float, as Bullet's operator== says; two the same to the
// byte (the usual case: a basis copied along unchanged) are known to be without the comparisons.
// (A basis holding a NaN is thus equal to its own copy, where operator== says not; the callers'
// answers come out the same either way.)
inline bool SameBasis(const btMatrix3x3& a, const btMatrix3x3& b) {
    return std::memcmp(&a, &b, sizeof(btMatrix3x3)) == 0 || a == b;
}

// pose * Translation(v), without multiplying the basis by the identity.
inline btTransform Shifted(const btTransform& pose, const btVector3& v) { return btTransform(pose.getBasis(), pose(v)); }

}  // namespace vk::physics
