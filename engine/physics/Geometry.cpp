/*
 * Answers ray and sphere queries analytically, one shape at a time. RayShape first rejects a ray
 * that starts inside, then picks the solver by Bullet's shape type; SphereTouchesShape picks by
 * the same type and compares squared distances. A capsule is turned into a world-space segment
 * with a radius, while a box is tested by moving the query into its local axes. Poses must be
 * rotation and translation only, because the transposed basis serves as its inverse. A shape type
 * outside the three cases gives false in both entry points.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace vk::physics {

namespace {

// Solves t² + 2bt + cc = 0, which has this short form only because d has unit length. With c =
// (0,0,5), r = 1, o at the origin and d = +z: b = -5, cc = 24, disc = 1, so t = 4 and the normal
// is -z.
bool RaySphere(const btVector3& c, float r, const btVector3& o, const btVector3& d, float maxT, RayResult& out) {
    btVector3 m = o - c;
    float b = m.dot(d);
    float cc = m.length2() - r * r;
    // Start outside and heading away from the centre: both roots would lie behind the start.
    if (cc > 0.0f && b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    // The smaller root is where the ray enters. It is negative for a start inside, which counts as
    // a miss.
    float t = -b - std::sqrt(disc);
    if (t < 0.0f || t > maxT) return false;
    out.t = t;
    out.normal = (o + d * t - c) / r;
    return true;
}

btVector3 ClosestOnSegment(const btVector3& a, const btVector3& b, const btVector3& p) {
    btVector3 ab = b - a;
    float len2 = ab.length2();
    // Clamping keeps the result between the ends; a segment of zero length gives a.
    float s = len2 > 0.0f ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * s;
}

struct Capsule {
    btVector3 a, b;   // ends of the inner segment
    float r;
};

Capsule CapsuleOf(const btCapsuleShape& s, const btTransform& pose) {
    // A basis column is that local axis in world space, of unit length as long as the pose has no
    // scale.
    btVector3 axis = pose.getBasis().getColumn(s.getUpAxis());
    float h = s.getHalfHeight();
    return {pose.getOrigin() - axis * h, pose.getOrigin() + axis * h, s.getRadius()};
}

bool RayCapsule(const Capsule& c, const btVector3& o, const btVector3& d, float maxT, RayResult& out) {
    bool hit = false;
    RayResult best;
    // best.t doubles as the distance limit, so each later test can only accept a hit at least as
    // near.
    best.t = maxT;
    // The side: the cylinder between the ends.
    btVector3 axis = c.b - c.a;
    float len = axis.length();
    if (len > 1e-6f) {
        btVector3 u = axis / len;
        btVector3 m = o - c.a;
        // Dropping the parts along the axis leaves a ray against a circle in the plane square to
        // it.
        btVector3 dp = d - u * d.dot(u);
        btVector3 mp = m - u * m.dot(u);
        float A = dp.length2();
        // A ray parallel to the axis can't enter through the side; the round ends handle it.
        if (A > 1e-12f) {
            float B = 2.0f * mp.dot(dp);
            float C = mp.length2() - c.r * c.r;
            float disc = B * B - 4.0f * A * C;
            if (disc >= 0.0f) {
                float t = (-B - std::sqrt(disc)) / (2.0f * A);
                // Position of the hit along the axis. Outside 0 to len it lies on the endless
                // cylinder but not on this capsule.
                float s = (m + d * t).dot(u);
                if (t >= 0.0f && t <= best.t && s >= 0.0f && s <= len) {
                    best.t = t;
                    best.normal = (o + d * t - (c.a + u * s)) / c.r;
                    hit = true;
                }
            }
        }
    }
    // The two round ends.
    for (const btVector3& end : {c.a, c.b}) {
        RayResult r;
        if (RaySphere(end, c.r, o, d, best.t, r)) {
            best = r;
            hit = true;
        }
    }
    // out is written only on a hit, so a miss leaves the caller's value alone.
    if (hit) out = best;
    return hit;
}

// Slab test: the ray is inside the box while it is between all three pairs of faces, from the
// latest entry to the earliest exit. With half = 1, a local start x of -3 and direction +x, the x
// slab gives 2 and 4, so it enters at 2 with normal -x.
bool RayBox(const btVector3& half, const btTransform& pose, const btVector3& o, const btVector3& d, float maxT,
            RayResult& out) {
    const btMatrix3x3& basis = pose.getBasis();
    btVector3 lo = basis.transpose() * (o - pose.getOrigin());
    btVector3 ld = basis.transpose() * d;
    float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: a miss if the start is outside them, otherwise no limit
        // on t. This also avoids dividing by zero.
        if (std::abs(ld[i]) < 1e-12f) {
            if (std::abs(lo[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - lo[i]) / ld[i];
        float t2 = (half[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
        }
        leave = std::min(leave, t2);
    }
    // axis stays -1 when the direction is zero on all three axes. A negative enter means the start
    // is inside or the box is behind.
    if (axis < 0 || enter > leave || enter < 0.0f || enter > maxT) return false;
    btVector3 n(0, 0, 0);
    n[axis] = ld[axis] > 0 ? -1.0f : 1.0f;   // the face the ray comes in through
    out.t = enter;
    out.normal = basis * n;
    return true;
}

// Strict comparisons: a point exactly on the surface is not inside, so a ray may start there.
bool InsideShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& p) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(shape).getRadius();
            return (p - pose.getOrigin()).length2() < r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            Capsule c = CapsuleOf(static_cast<const btCapsuleShape&>(shape), pose);
            return (p - ClosestOnSegment(c.a, c.b, p)).length2() < c.r * c.r;
        }
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            btVector3 l = pose.getBasis().transpose() * (p - pose.getOrigin());
            return std::abs(l.x()) < half.x() && std::abs(l.y()) < half.y() && std::abs(l.z()) < half.z();
        }
        default: return false;
    }
}

}  // namespace

bool RayShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& origin, const btVector3& dir,
              float maxT, RayResult& out) {
    // RayCapsule depends on this check. From the middle of a capsule with ends at y = ±2 and
    // radius 0.5, a ray along +y would otherwise report the inner half of the upper end sphere at
    // t = 1.5.
    if (InsideShape(shape, pose, origin)) return false;
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            return RaySphere(pose.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius(), origin, dir, maxT,
                             out);
        case CAPSULE_SHAPE_PROXYTYPE:
            return RayCapsule(CapsuleOf(static_cast<const btCapsuleShape&>(shape), pose), origin, dir, maxT, out);
        case BOX_SHAPE_PROXYTYPE:
            return RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), pose, origin, dir, maxT,
                          out);
        default: return false;
    }
}

bool SphereTouchesShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& center, float radius) {
    switch (shape.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE: {
            // Growing the shape by the query radius reduces the test to a point against a sphere;
            // the capsule case does the same.
            float r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
            return (center - pose.getOrigin()).length2() <= r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            Capsule c = CapsuleOf(static_cast<const btCapsuleShape&>(shape), pose);
            float r = c.r + radius;
            return (center - ClosestOnSegment(c.a, c.b, center)).length2() <= r * r;
        }
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            btVector3 l = pose.getBasis().transpose() * (center - pose.getOrigin());
            // The box point nearest the centre. For a centre inside the box it is the centre
            // itself, so the distance is 0 and the spheres overlap at any radius.
            btVector3 q(std::clamp(l.x(), -half.x(), half.x()), std::clamp(l.y(), -half.y(), half.y()),
                        std::clamp(l.z(), -half.z(), half.z()));
            return (l - q).length2() <= radius * radius;
        }
        default: return false;
    }
}

}  // namespace vk::physics
