#pragma once
// Small helpers shared by the World's sources (World*.cpp). Module-internal.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include <glm/glm.hpp>

#include "engine/physics/World.h"

namespace vk::physics {

inline constexpr float kPi = 3.14159265358979323846f;

inline Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

inline bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace vk::physics
