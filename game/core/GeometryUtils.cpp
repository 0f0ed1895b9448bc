/*
 * Solves launch speeds and directions for ballistic shots, and adds a Bezier point, a hit-test
 * reach and a random point in a box. GetVelocity chains the two projectile steps: the speed from
 * distance and height difference, then the vector along the ground direction. An unreachable
 * target passes through as speed 0 and comes out as a zero velocity.
 */
#include "game/core/GeometryUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/services/Random.h"

namespace game {
namespace {
constexpr float kDegToRad = 0.017453292f;
}

glm::vec3 Bezier::Quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t) {
    const float u = 1.0f - t;
    return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

float ProjectileUtils::CalculateSpeedFromAngle(const glm::vec3& start, const glm::vec3& end, float angle) {
    const float gravityY = vk::Physics::Gravity().y;
    const float d = Calculate2D::Distance2D(start, end);
    const float theta = angle * kDegToRad;
    const float cos = std::cos(theta);
    // A vertical shot divides by zero: float rounding would only turn that into a huge number.
    if (std::fabs(cos) < 1e-6f) return 0.0f;
    // Gravity's y is negative, so the divisor must be negative too: the target has to lie below
    // the straight line of the aim. With gravity -10, distance 10, equal heights and 45 degrees
    // this is -1000 / -10 = 100, so the speed is 10.
    const float squared = d * d * gravityY / (2.0f * cos * cos * (end.y - start.y - d * std::tan(theta)));
    if (!std::isfinite(squared) || squared <= 0.0f) return 0.0f;
    const float speed = std::sqrt(squared);
    return std::isfinite(speed) ? speed : 0.0f;
}

glm::vec3 ProjectileUtils::ConvertSpeedToVector3(const glm::vec3& start, const glm::vec3& end, float speed,
                                                 float angle) {
    const float theta = angle * kDegToRad;
    const float along = speed * std::cos(theta);
    const float up = speed * std::sin(theta);
    const glm::vec3 flat(end.x - start.x, 0.0f, end.z - start.z);
    const float length = glm::length(flat);
    // Dividing by a length near zero would give NaN or huge components; the negated test also
    // catches a NaN length.
    if (!(length > 0.00001f)) return {along, up, 0.0f};
    const glm::vec3 dir = flat / length;
    return {dir.x * along, up, dir.z * along};
}

// At speed 60 and a 0.02 s frame the reach is 1.2; at speed 10 the step is only 0.2, so 0.5 holds.
float ProjectileUtils::StraightHitReach(float speed) { return std::max(0.5f, speed * vk::Time::DeltaTime()); }

glm::vec3 ProjectileUtils::GetVelocity(const glm::vec3& start, const glm::vec3& end, float angle) {
    return ConvertSpeedToVector3(start, end, CalculateSpeedFromAngle(start, end, angle), angle);
}

glm::vec3 ColliderUtils::RandomPoint(const vk::BoxCollider& boxCollider) {
    // The bounds are aligned to the world axes, so for a rotated box the point can fall outside
    // the box itself.
    const vk::Bounds b = boxCollider.WorldBounds();
    vk::Random& random = vk::Random::Global();
    return {random.Range(b.min.x, b.max.x), random.Range(b.min.y, b.max.y), random.Range(b.min.z, b.max.z)};
}

}  // namespace game
