#pragma once
// Geometry helpers: ground-plane distances, Bezier points and projectile launch velocities.
// Positions are (x, y, z) with y up; angles are in degrees.
#include <cmath>

#include <glm/glm.hpp>

namespace vk {
class BoxCollider;
}

namespace game {

struct Calculate2D {
    // Distance in the ground plane: the height (y) is ignored.
    static float Distance2D(const glm::vec3& pos1, const glm::vec3& pos2) {
        const float dx = pos1.x - pos2.x, dz = pos1.z - pos2.z;
        return std::sqrt(dx * dx + dz * dz);
    }
};

struct Bezier {
    // (1 - t)^2 p0 + 2 (1 - t) t p1 + t^2 p2; t is not clamped.
    static glm::vec3 Quad(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t);
};

// Projectiles under the physics engine's gravity.
struct ProjectileUtils {
    // Launch speed of a shot at elevation `angle` that lands on `end`. 0 when the target cannot
    // be reached at that elevation, and whenever the formula has no finite answer (no distance,
    // a vertical shot).
    static float CalculateSpeedFromAngle(const glm::vec3& start, const glm::vec3& end, float angle);
    // `speed` along the horizontal direction from start to end, raised by `angle`. With no
    // horizontal direction the shot is raised from the x axis.
    static glm::vec3 ConvertSpeedToVector3(const glm::vec3& start, const glm::vec3& end, float speed, float angle);
    static glm::vec3 GetVelocity(const glm::vec3& start, const glm::vec3& end, float angle);

    // How far ahead a straight bullet at `speed` tests for hits this frame: half a unit, or the
    // frame's whole step when that is longer, so that a fast bullet never steps into a collider
    // unseen (a ray that starts inside a collider does not see it).
    static float StraightHitReach(float speed);
};

struct ColliderUtils {
    // A point with each coordinate uniform within the collider's world bounding box.
    static glm::vec3 RandomPoint(const vk::BoxCollider& boxCollider);
};

}  // namespace game
