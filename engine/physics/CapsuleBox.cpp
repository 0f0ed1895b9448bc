#include "engine/physics/CapsuleBox.h"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/physics/Convert.h"

namespace vk::physics {

namespace {

// How far x lies beyond [-h, h] (signed; 0 inside).
float Beyond(float x, float h) { return x > h ? x - h : (x < -h ? x + h : 0.0f); }

// Half the slope, at p + d t, of the squared distance from the point to the box of half extents h
// (box at the origin, along the axes).
float Slope(const glm::vec3& p, const glm::vec3& d, const glm::vec3& h, float t) {
    float s = 0.0f;
    for (int i = 0; i < 3; ++i) s += d[i] * Beyond(p[i] + d[i] * t, h[i]);
    return s;
}

// The t in [0, 1] where p + d t comes closest to the box. The squared distance is a sum of one
// piecewise quadratic per axis, each smooth but where the point crosses one of the axis's two
// faces: its slope rises with t and is straight between those crossings, so the zero of the
// slope is found exactly between the two crossings it falls between.
float ClosestOnSegment(const glm::vec3& p, const glm::vec3& d, const glm::vec3& h) {
    float slope = Slope(p, d, h, 0.0f);
    if (slope >= 0.0f) return 0.0f;
    if (Slope(p, d, h, 1.0f) <= 0.0f) return 1.0f;
    float knots[7];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (float face : {-h[i], h[i]}) {
            const float t = (face - p[i]) / d[i];
            if (!(t > 0.0f && t < 1.0f)) continue;
            int k = n++;   // kept in order as they come (six at most)
            for (; k > 0 && knots[k - 1] > t; --k) knots[k] = knots[k - 1];
            knots[k] = t;
        }
    }
    knots[n++] = 1.0f;
    float from = 0.0f;
    for (int k = 0; k < n; ++k) {
        const float to = knots[k];
        const float next = Slope(p, d, h, to);
        if (next >= 0.0f) return from + (to - from) * (-slope / (next - slope));
        from = to;
        slope = next;
    }
    return 1.0f;
}

// Where the segment p-(p + d), reaching into the box, is pushed out the shortest way: along one
// of the directions that can part a segment from a box (the box's three face normals, and the
// three square to both the segment and one of the box's edges), the whole segment beyond the box
// and its radius besides. `inside` is a point of the segment in the box.
CapsuleBoxContact PushedOut(const glm::vec3& p, const glm::vec3& d, float radius, const glm::vec3& half,
                            const glm::vec3& inside) {
    int face = 0;
    float sign = 1.0f, depth = 3.4e38f;
    for (int i = 0; i < 3; ++i) {
        const float lo = std::min(p[i], p[i] + d[i]), hi = std::max(p[i], p[i] + d[i]);
        if (half[i] - lo < depth) {
            depth = half[i] - lo;
            face = i;
            sign = 1.0f;
        }
        if (hi + half[i] < depth) {
            depth = hi + half[i];
            face = i;
            sign = -1.0f;
        }
    }
    int edge = -1;   // the edge's axis, when the push is across an edge
    glm::vec3 across(0.0f);
    const float length2 = glm::dot(d, d);
    for (int i = 0; i < 3; ++i) {
        glm::vec3 e(0.0f);
        e[i] = 1.0f;
        glm::vec3 l = glm::cross(d, e);
        const float l2 = glm::dot(l, l);
        if (l2 <= 1e-6f * length2 || l2 < 1e-12f) continue;   // along the edge: a face's normal
        l /= std::sqrt(l2);
        float at = glm::dot(p, l);   // where the whole segment lies along l, square to it
        if (at < 0.0f) {
            l = -l;
            at = -at;
        }
        // The box reaches half.|l| either way along l; a face's normal found here again must not
        // win over the face itself by rounding.
        const float push = glm::dot(half, glm::abs(l)) - at;
        if (push < depth - 1e-5f) {
            depth = push;
            edge = i;
            across = l;
        }
    }
    CapsuleBoxContact c;
    c.distance = -(depth + radius);
    if (edge >= 0) {
        // The box's point is on the edge furthest along the push, nearest the capsule's axis line.
        glm::vec3 corner(across.x < 0.0f ? -half.x : half.x, across.y < 0.0f ? -half.y : half.y,
                         across.z < 0.0f ? -half.z : half.z);
        corner[edge] = 0.0f;
        const glm::vec3 w = corner - p;
        const float along = d[edge];   // the edge runs along the edge-th axis
        const float t = (glm::dot(d, w) - along * w[edge]) / (length2 - along * along);
        c.normal = across;
        c.onBox = corner;
        c.onBox[edge] = std::clamp(along * t - w[edge], -half[edge], half[edge]);
        return c;
    }
    // The capsule's deepest point along a face's normal is the end of the axis furthest in, or,
    // for an axis along the face, the point in the box it was found to have.
    glm::vec3 deepest = inside;
    if (d[face] != 0.0f) deepest = (d[face] * sign > 0.0f) ? p : p + d;
    c.normal = glm::vec3(0.0f);
    c.normal[face] = sign;
    c.onBox = glm::clamp(deepest, -half, half);
    c.onBox[face] = sign * half[face];
    return c;
}

// The pair's algorithm in Bullet's dispatcher, made as Bullet's own direct pairs are.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(manifold), swapped_(swapped) {}
    ~CapsuleBoxAlgorithm() override {
        if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;   // no sweep of its own: a fast body is swept by Bullet's convex cast
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

    // Makes the algorithm for a capsule (first) and a box, or, swapped, a box and a capsule.
    struct CreateFunc final : public btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
            return new (memory) CapsuleBoxAlgorithm(ci.m_manifold, ci, body0, body1, m_swapped);
        }
    };

private:
    btPersistentManifold* manifold_;
    bool ownManifold_ = false;
    bool swapped_;   // body0 is the box
};

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    // The manifold is made at the first test, as Bullet's convex pair makes its own (a box of a
    // compound gets one of its own too, which the compound's algorithm keeps up to date).
    if (!manifold_) {
        manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        ownManifold_ = true;
    }
    result->setPersistentManifold(manifold_);

    const btCollisionObjectWrapper* capsuleIn = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxIn = swapped_ ? body0 : body1;
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleIn->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxIn->getCollisionShape());
    const btTransform& pose = capsuleIn->getWorldTransform();
    const btTransform& boxPose = boxIn->getWorldTransform();
    const btVector3 axis = pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    // Bullet's box is its inner box grown by its margin, which rounds its edges and corners: the
    // capsule grown by the margin against the inner box meets the same shape.
    const btScalar margin = box->getMargin();
    const CapsuleBoxContact c =
        CapsuleBox(ToGlm(boxPose.invXform(pose.getOrigin() - axis)), ToGlm(boxPose.invXform(pose.getOrigin() + axis)),
                   capsule->getRadius() + margin, ToGlm(box->getHalfExtentsWithoutMargin()));
    if (c.distance < manifold_->getContactBreakingThreshold()) {
        const btVector3 normal = boxPose.getBasis() * ToBt(c.normal);
        const btVector3 onBox = boxPose(ToBt(c.onBox)) + normal * margin;
        // The result takes the normal on the manifold's second body and that body's point.
        if (manifold_->getBody1() == boxIn->getCollisionObject()) result->addContactPoint(normal, onBox, c.distance);
        else result->addContactPoint(-normal, onBox + normal * c.distance, c.distance);
    }
    if (ownManifold_) result->refreshContactPoints();
}

}  // namespace

CapsuleBoxContact CapsuleBox(const glm::vec3& a, const glm::vec3& b, float radius, const glm::vec3& half) {
    const glm::vec3 d = b - a;
    const glm::vec3 closest = a + d * ClosestOnSegment(a, d, half);
    const glm::vec3 onBox = glm::clamp(closest, -half, half);
    const glm::vec3 gap = closest - onBox;
    const float gapLength2 = glm::dot(gap, gap);
    if (gapLength2 <= 1e-12f) return PushedOut(a, d, radius, half, closest);
    const float gapLength = std::sqrt(gapLength2);
    CapsuleBoxContact c;
    c.normal = gap / gapLength;
    c.onBox = onBox;
    c.distance = gapLength - radius;
    return c;
}

void UseCapsuleBox(btCollisionDispatcher& dispatcher) {
    static CapsuleBoxAlgorithm::CreateFunc straight(false), swapped(true);
    dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &straight);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &swapped);
}

}  // namespace vk::physics
