#pragma once
// Exact ray and sphere tests against the module's Bullet shapes (sphere, capsule, box) in a
// given world pose. Queries use these on the broadphase's candidates. Module-internal.
#include <btBulletDynamicsCommon.h>

namespace vk::physics {

struct RayResult {
    float t = 0.0f;          // distance along the unit direction
    btVector3 normal{0, 0, 0};
};

// First hit of the ray origin + dir × t, 0 ≤ t ≤ maxT, dir of unit length. False for a miss and
// for a ray that starts inside the shape.
bool RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin, const btVector3& dir,
              float maxT, RayResult& out);

// Whether the sphere touches or overlaps the shape.
bool SphereTouchesShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& center, float radius);

}  // namespace vk::physics
