#pragma once
// The contact between a capsule and a box, worked out directly from their shapes: the closest
// points of the capsule's axis segment and the box, or, where the segment reaches into the box,
// the shortest way out. Bullet's dispatcher would otherwise send the pair through its general
// convex test (an iterative search for the closest points, and a second one for the depth where
// they overlap), which is most of the cost of a soldier against a hull, a foot of the mecha or a
// fallen fragment. Module-internal.
#include <glm/glm.hpp>

class btCollisionDispatcher;

namespace vk::physics {

// The closest points of a capsule and a box (both solid).
struct CapsuleBoxContact {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};   // unit, from the box towards the capsule
    glm::vec3 onBox{0.0f};                // the box's point of the contact, on its surface
    float distance = 0.0f;                // between the surfaces along the normal; below 0 where they overlap
};

// In the box's own frame, where it is centred on the origin along the axes with half extents
// `half`: the capsule is the segment a-b grown by radius.
CapsuleBoxContact CapsuleBox(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec3& half);

// Has the dispatcher test capsule-box pairs, both ways round, with CapsuleBox: one contact point
// a test, kept in the pair's persistent manifold as Bullet's own pair algorithms keep theirs.
void UseCapsuleBox(btCollisionDispatcher& dispatcher);

}  // namespace vk::physics
