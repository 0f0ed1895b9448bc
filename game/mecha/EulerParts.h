#pragma once
// Single Euler angles of a rotation, as the aiming reads them every frame: each gives exactly
// the bits of the matching angle of vk::QuatToEuler, but works out only what it returns (the
// full read-back costs an arcsine, two arctangents and three wraps).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game::euler {

float Pitch(const glm::quat& q);        // vk::QuatToEuler(q).x
float Yaw(const glm::quat& q);          // vk::QuatToEuler(q).y
glm::vec2 YawRoll(const glm::quat& q);  // vk::QuatToEuler(q).y and .z

}  // namespace game::euler
