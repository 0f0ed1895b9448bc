/*
 * Builds wire shapes out of single line segments. The GizmosUtils shapes mostly install a Frame,
 * which sets the shared Gizmos::matrix, then draw in local coordinates; Gizmos::DrawLine is the
 * one place where points become world space and enter the list. Curved shapes other than the
 * sphere go through Arc, which works in whole degrees.
 */
#include "game/core/Gizmos.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace game {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr int kSphereSegments = 32;
constexpr int kCylinderSegments = 20;

glm::quat OrIdentity(const glm::quat& q) {
    return (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 0.0f) ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : q;
}

// Applied to a point from right to left: scale, then rotation, then translation.
glm::mat4 TRS(const glm::vec3& t, const glm::quat& r, const glm::vec3& s) {
    return glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
}

// Sets the gizmo matrix for the lifetime of the scope and puts the previous one back after.
class Frame {
public:
    // The new matrix replaces the current one and is not multiplied onto it, so nested frames must
    // carry the full transform themselves.
    explicit Frame(const glm::mat4& m) : saved_(Gizmos::matrix) { Gizmos::matrix = m; }
    ~Frame() { Gizmos::matrix = saved_; }
    // A copy would put the saved matrix back a second time, at the wrong moment.
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    glm::mat4 saved_;
};

// The arc's segments in the current frame, every point moved by offset.
void Arc(float radius, float angle, int segments, const glm::vec3& offset) {
    // The negated test also turns away a NaN angle.
    if (!(angle >= 0.0f) || segments <= 0) return;
    const float ratio = angle / float(segments);
    if (!std::isfinite(ratio)) return;
    // For example 90 degrees in 20 segments gives 4.5, rounded to 4: the points run 0, 4 ... 88,
    // which makes 22 lines.
    const long step = std::lrint(ratio);   // the default rounding mode sends halves to even
    // A step of 0 would keep the loop below from ever ending.
    if (step <= 0) return;
    glm::vec3 previous = glm::vec3(0.0f, 0.0f, radius) + offset;
    for (long i = 0; float(i) <= angle; i += step) {
        const float a = float(i) * kDegToRad;
        const glm::vec3 point = glm::vec3(radius * std::sin(a), 0.0f, radius * std::cos(a)) + offset;
        if (i > 0) Gizmos::DrawLine(previous, point);   // the first joint has no length
        previous = point;
    }
}

}  // namespace

void Gizmos::DrawLine(const glm::vec3& from, const glm::vec3& to) {
    if (!enabled_) return;
    // Points are transformed at the time of the call, so a later change of matrix or color leaves
    // the stored lines as they are.
    lines_.push_back({glm::vec3(matrix * glm::vec4(from, 1.0f)), glm::vec3(matrix * glm::vec4(to, 1.0f)), color});
}

void Gizmos::DrawWireCube(const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    // Bits 0, 1 and 2 of the index pick the positive side in x, y and z: corner 5 is (+x, -y, +z).
    // Joining only from a corner whose bit is clear yields each of the 12 edges once.
    auto corner = [&](int i) {
        return center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    // Each edge joins two corners that differ in one axis.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) DrawLine(corner(i), corner(i | bit));
}

void Gizmos::DrawWireSphere(const glm::vec3& center, float radius) {
    for (int plane = 0; plane < 3; ++plane) {
        glm::vec3 previous{};
        // The count includes kSphereSegments itself, so the last point comes back to the first and
        // closes the circle.
        for (int i = 0; i <= kSphereSegments; ++i) {
            const float a = float(i) * 6.2831853f / float(kSphereSegments);
            const float c = radius * std::cos(a), s = radius * std::sin(a);
            const glm::vec3 p = center + (plane == 0 ? glm::vec3(c, s, 0) : plane == 1 ? glm::vec3(c, 0, s)
                                                                                        : glm::vec3(0, c, s));
            if (i > 0) DrawLine(previous, p);
            previous = p;
        }
    }
}

void GizmosUtils::DrawWireCube(const glm::vec3& center, const glm::vec3& size, const glm::quat& rotation) {
    // The size goes into the matrix around a unit cube, so it stretches along the cube's own axes
    // before the rotation.
    Frame frame(TRS(center, OrIdentity(rotation), size));
    Gizmos::DrawWireCube(glm::vec3(0.0f), glm::vec3(1.0f));
}

void GizmosUtils::DrawArrow(const glm::vec3& from, const glm::vec3& to, float arrowHeadLength, float arrowHeadAngle) {
    Gizmos::DrawLine(from, to);
    const glm::quat look = vk::LookRotation(to - from);
    const glm::vec3 up(0.0f, 1.0f, 0.0f), forward(0.0f, 0.0f, 1.0f);
    // Turning forward by about 180 degrees points the head strokes back from the tip; the default
    // 20 gives turns of 200 and 160. The turn is about the arrow's local up axis, so the head lies
    // flat in its local x-z plane.
    for (float turn : {180.0f + arrowHeadAngle, 180.0f - arrowHeadAngle})
        Gizmos::DrawLine(to, to + look * (vk::AngleAxis(turn, up) * forward) * arrowHeadLength);
}

void GizmosUtils::DrawWireSphere(const glm::vec3& center, float radius, const glm::quat& rotation) {
    Frame frame(TRS(center, OrIdentity(rotation), glm::vec3(1.0f)));
    Gizmos::DrawWireSphere(glm::vec3(0.0f), radius);
}

void GizmosUtils::DrawWireCircle(const glm::vec3& center, float radius, int segments, const glm::quat& rotation) {
    DrawWireArc(center, radius, 360.0f, segments, rotation);
}

void GizmosUtils::DrawWireArc(const glm::vec3& center, float radius, float angle, int segments,
                              const glm::quat& rotation) {
    Frame frame(TRS(center, OrIdentity(rotation), glm::vec3(1.0f)));
    Arc(radius, angle, segments, glm::vec3(0.0f));
}

void GizmosUtils::DrawWireArc(const glm::vec3& center, float radius, float angle, int segments,
                              const glm::quat& rotation, const glm::vec3& centerOfRotation) {
    Frame frame(TRS(centerOfRotation, OrIdentity(rotation), glm::vec3(1.0f)));
    // The frame's origin is the pivot, and the offset is added before the rotation, so the arc
    // swings round the pivot. With the pivot at the origin and center (2, 0, 0), a half turn about
    // y puts the arc around (-2, 0, 0).
    Arc(radius, angle, segments, center - centerOfRotation);
}

void GizmosUtils::DrawWireArc(const glm::mat4& matrix, float radius, float angle, int segments) {
    Frame frame(matrix);
    Arc(radius, angle, segments, glm::vec3(0.0f));
}

void GizmosUtils::DrawWireCylinder(const glm::vec3& center, float radius, float height, const glm::quat& rotation) {
    Frame frame(TRS(center, OrIdentity(rotation), glm::vec3(1.0f)));
    const float half = height * 0.5f;
    for (const glm::vec3 side : {glm::vec3(radius, 0, 0), glm::vec3(-radius, 0, 0), glm::vec3(0, 0, radius),
                                 glm::vec3(0, 0, -radius)})
        Gizmos::DrawLine(side + glm::vec3(0, -half, 0), side + glm::vec3(0, half, 0));
    // 360 / 20 is a step of exactly 18 degrees, so the circle closes and has points at 0, 90, 180
    // and 270, where the four side lines end.
    Arc(radius, 360.0f, kCylinderSegments, glm::vec3(0, half, 0));
    Arc(radius, 360.0f, kCylinderSegments, glm::vec3(0, -half, 0));
}

void GizmosUtils::DrawWireCapsule(const glm::vec3& center, float radius, float height, const glm::quat& rotation) {
    // Replaced before the products below: multiplying by an all-zero quaternion gives zero again
    // and would lose the quarter turns that stand the arcs up.
    const glm::quat r = OrIdentity(rotation);
    DrawWireCylinder(center, radius, height - 2.0f * radius, r);
    const glm::vec3 up(0.0f, 1.0f, 0.0f), forward(0.0f, 0.0f, 1.0f);
    // The distance from the centre to each half circle's centre. With height 4 and radius 1 the
    // cylinder is 2 long, the arcs sit at +1 and -1, and their tops reach +2 and -2.
    const glm::vec3 reach = r * up * (height * 0.5f - radius);
    // An arc turned a quarter about the frame's forward axis stands upright, bulging up (+90) or
    // down (-90); a further quarter turn about the up axis gives the other vertical plane.
    for (const float side : {1.0f, -1.0f}) {
        const glm::vec3 end = center + side * reach;
        const glm::quat standing = r * vk::AngleAxis(90.0f * side, forward);
        const glm::quat across = r * vk::AngleAxis(90.0f, up) * vk::AngleAxis(90.0f * side, forward);
        for (const glm::quat& q : {standing, across}) {
            Frame frame(TRS(end, q, glm::vec3(1.0f)));
            Arc(radius, 180.0f, kCylinderSegments, glm::vec3(0.0f));
        }
    }
}

}  // namespace game
