/*
 * Works out world poses from a tree of local ones, and holds the rotation maths this needs.
 * World-space setters convert their input into the parent's space and hand it to the local
 * setters, which drop writes that change nothing and otherwise call Touched. Reads fill the kept
 * world values on demand, parents before children, even in const methods. SetParent writes the
 * local fields itself, so it has to call Touched once the new parent is linked.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace vk {

namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
    // Stricter than ==: 0.0 and -0.0 count as different, while a NaN with the same bits counts as
    // equal.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    // fmod keeps the sign, so -90 comes here as -90 and leaves as 270.
    if (a < 0) a += 360.0f;
    // A tiny negative angle would otherwise read as 360 or just below it: -0.00001 gives 0.
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}
}  // namespace

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    float len = glm::length(axis);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg, axis / len);
}

glm::quat EulerToQuat(const glm::vec3& d) {
    // A turn by 0 degrees is exactly the identity: leave it out. The axes are of length 1 already
    // (AngleAxis would divide them by exactly 1).
    glm::quat q(1, 0, 0, 0);
    // Each factor goes on the right, giving Ry * Rx * Rz, the order EulerReader takes apart.
    if (d.y != 0.0f) q = q * glm::angleAxis(d.y * kDeg, glm::vec3(0, 1, 0));
    if (d.x != 0.0f) q = q * glm::angleAxis(d.x * kDeg, glm::vec3(1, 0, 0));
    if (d.z != 0.0f) q = q * glm::angleAxis(d.z * kDeg, glm::vec3(0, 0, 1));
    return q;
}

namespace {
// Reads Euler angles off a rotation, R = Ry * Rx * Rz (m[col][row]); each angle is worked out only
// when asked, so a single angle has exactly the bits it has in the full read-back.
struct EulerReader {
    // Has to stay declared before sx, whose initialiser reads it.
    glm::mat3 m;
    float sx;   // sine of the pitch
    explicit EulerReader(const glm::quat& q)
        : m(glm::mat3_cast(glm::normalize(q))), sx(std::clamp(-m[2][1], -1.0f, 1.0f)) {}
    // Pitched straight up or down, yaw and roll turn about one axis: all of it is read as yaw.
    bool Gimbal() const { return !(std::abs(sx) < 0.99999f); }
    float X() const { return Wrap360(std::asin(sx) / kDeg); }
    float Y() const {
        // Near the poles both terms of the usual arctangent shrink to rounding noise, so yaw comes
        // from the right axis and Z() gives 0. Angles (90, 50, 20) read back as about (90, 30, 0),
        // the same rotation; at pitch -90 yaw and roll add up instead.
        return Wrap360((Gimbal() ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2])) / kDeg);
    }
    float Z() const { return Gimbal() ? 0.0f : Wrap360(std::atan2(m[0][1], m[1][1]) / kDeg); }
};
}  // namespace

glm::vec3 QuatToEuler(const glm::quat& q) {
    const EulerReader r(q);
    return {r.X(), r.Y(), r.Z()};
}

float EulerPitch(const glm::quat& q) { return EulerReader(q).X(); }
float EulerYaw(const glm::quat& q) { return EulerReader(q).Y(); }
glm::vec2 EulerYawRoll(const glm::quat& q) {
    const EulerReader r(q);
    return {r.Y(), r.Z()};
}

namespace {
// A level heading (x, 0, z) of length flat above 0: a turn about the vertical alone, by half the
// heading's angle.
glm::quat LevelLookRotation(float x, float z, float flat) {
    const float c = z / flat;   // cosine of the heading from +z towards +x
    // Half-angle formulas: w is the cosine of half the heading and y its sine, signed by x. For
    // (1, 0, 0), c is 0 and both are 0.7071, a turn of 90 degrees. The max keeps rounding in c
    // from giving the root a negative number.
    const float w = std::sqrt(std::max(0.0f, (1.0f + c) * 0.5f));
    const float y = std::copysign(std::sqrt(std::max(0.0f, (1.0f - c) * 0.5f)), x);
    return glm::normalize(glm::quat(w, 0.0f, y, 0.0f));
}
}  // namespace

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (forward.y == 0.0f && up == glm::vec3(0, 1, 0)) {
        const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
        if (flat < 1e-9f) return glm::quat(1, 0, 0, 0);
        return LevelLookRotation(forward.x, forward.z, flat);
    }
    float len = glm::length(forward);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // Happens when up is parallel to f or close to zero. Looking along (0, 1, 0) with the default
    // up ends with right (-1, 0, 0) and up (0, 0, 1).
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: pick any right vector.
        r = glm::cross(glm::vec3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    // Replaces the caller's up, which need be neither of length 1 nor at right angles to forward;
    // quat_cast needs axes that are both.
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);   // columns: x = right, y = up, z = forward
    return glm::normalize(glm::quat_cast(m));
}

glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    if (glm::length(from) < 1e-9f || glm::length(to) < 1e-9f) return glm::quat(1, 0, 0, 0);
    return glm::rotation(glm::normalize(from), glm::normalize(to));
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the abs; the min keeps rounding from pushing acos out
    // of its range.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Rotations less than about 0.16 degrees apart count as equal, so RotateTowards jumps to its
    // target from there.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) / kDeg;
}

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) / kDeg;
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    float a = AngleBetween(from, to);
    // From +z to +x about +y gives 90, the reverse -90. A cross product at right angles to the
    // axis leaves the angle positive.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = AngleBetween(from, to);
    if (angle <= 1e-6f) return to;
    // With 90 degrees to go and 30 allowed, t is 1/3; the cap at 1 prevents overshooting. The
    // return above rules out a division by 0.
    float t = std::min(1.0f, maxDegrees / angle);
    return glm::normalize(glm::slerp(from, to, t));
}

// --- local pose -----------------------------------------------------------------------------

// A write that changes no bit is no write: nothing goes stale, no version moves.
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    Touched();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    if (SameBits(q, localRotation_)) return;   // its own rotation back: normalising again may move a bit
    SetLocalRotation(q, glm::normalize(q));
}
void Transform::SetLocalRotation(const glm::quat& q, const glm::quat& unit) {
    // The second test catches a q that differs only in length, such as (2, 0, 0, 0) over the
    // identity. -q has other bits, so it counts as a write.
    if (SameBits(q, localRotation_) || SameBits(unit, localRotation_)) return;
    localRotation_ = unit;
    Touched();
}
glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(EulerToQuat(d)); }
void Transform::SetLocalScale(const glm::vec3& s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    Touched();
}

// --- world pose -----------------------------------------------------------------------------

void Transform::MarkStale() {
    // Both bits have to be set to stop here. With kMatrix alone, the pose has been read since the
    // last write, and children may hold clean values that still need marking.
    if (stale_ == kAll) return;   // its subtree is stale already
    stale_ = kAll;
    for (Transform* c : children_) c->MarkStale();
}

void Transform::RefreshPose() const {
    // The same sums as walking the chain afresh, so the kept values match them to the bit.
    if (parent_) {
        // The lines below read the parent's kept fields directly, so even a root parent has to be
        // refreshed, although its own accessors never use those fields.
        if (parent_->stale_ & kPose) parent_->RefreshPose();
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        // Multiplied axis by axis, ignoring rotation; skew from a turned child under an uneven
        // scale shows only in the matrix.
        worldScale_ = parent_->worldScale_ * localScale_;
        worldVersion_ = std::max(version_, parent_->worldVersion_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldVersion_ = version_;
    }
    // The matrix has its own bit, so reading a pose does not build one.
    stale_ &= ~kPose;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (stale_ & kMatrix) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // The recursion refreshes the ancestors' matrices first, which keeps the rule that
        // MarkStale relies on: below a fully stale transform, everything is fully stale.
        worldMatrix_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        stale_ &= ~kMatrix;
    }
    return worldMatrix_;
}
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left: a parent yaw of
    // 90 and a wanted yaw of 120 leave a local yaw of 30.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}
glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(EulerToQuat(d)); }
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
// A zero vector sets the world rotation to the identity, whereas LookAt leaves the rotation alone
// when there is no direction.
void Transform::SetForward(const glm::vec3& f) { SetRotation(LookRotation(f)); }

void Transform::LookAt(const glm::vec3& p, const glm::vec3& up) {
    glm::vec3 d = p - Position();
    if (d.y == 0.0f && up == glm::vec3(0, 1, 0)) {
        // A level look: its length (the same sum as glm::length's, y being 0) serves both the
        // check and the turn.
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        if (flat < 1e-9f) return;
        SetRotation(LevelLookRotation(d.x, d.z, flat));
        return;
    }
    if (glm::length(d) < 1e-9f) return;
    SetRotation(LookRotation(d, up));
}
void Transform::LookAt(const Transform& t, const glm::vec3& up) { LookAt(t.Position(), up); }

void Transform::Rotate(const glm::vec3& euler, Space space) {
    glm::quat q = EulerToQuat(euler);
    // On the right, q turns about the transform's own axes; on the left, about the world's. After
    // a yaw of 90, a turn about x runs around world -z in Self and around world +x otherwise.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * Rotation());
}
void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
    glm::quat q = AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * Rotation());
}
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat q = AngleAxis(degrees, axis);
    // Turns the offset from the point, then the transform itself by the same q: from (0, 0, 1), 90
    // degrees about y at the origin leads to (1, 0, 0).
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}
void Transform::Translate(const glm::vec3& d, Space space) {
    // In Self space the delta is turned but not scaled, so its length is in world units.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(d) : d));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    // Up the chain in a loop: the same sums, level by level, as each parent's TransformPoint.
    glm::vec3 v = p;
    // Uses local fields only, so it is right whatever is stale. For a child at (1, 0, 0) under a
    // parent at (10, 0, 0) with scale 2, the point 0 becomes 1, then 10 + 2 * 1 = 12.
    for (const Transform* t = this; t; t = t->parent_) v = t->localPosition_ + t->localRotation_ * (t->localScale_ * v);
    return v;
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    // Undoes the outermost ancestor first, the reverse of TransformPoint.
    glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    glm::vec3 s = localScale_;
    glm::vec3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 cannot be undone and gives 0 instead of a division by zero.
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // The w of 0 drops the translation; unlike TransformDirection, scale still applies.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(v, 0.0f));
}

// --- hierarchy ------------------------------------------------------------------------------

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// Only unlinks: it takes no stamp and marks nothing stale, so the caller has to do both.
void Transform::DetachFromParent() {
    if (!parent_) return;
    // Searched from the back: the children detached most often (pooled copies) are the ones
    // added last.
    auto& v = parent_->children_;
    auto it = std::find(v.rbegin(), v.rend(), this);
    // A reverse iterator's base() is one place past its element; stepping on first makes it point
    // at the element itself.
    if (it != v.rend()) v.erase(std::next(it).base());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so a transform cannot become its own parent either. A cycle
    // would make every walk up the chain endless.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) {
            log::Error("SetParent: '" + owner_.Name() + "' cannot become a child of its own child");
            return;
        }
    // Taken before unlinking, because these accessors go through parent_.
    glm::vec3 pos = Position();
    glm::quat rot = Rotation();
    glm::vec3 scale = LossyScale();
    MarkAncestors(NextStamp());   // it leaves from below them
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // Written straight to the fields, so that the single Touched below covers all three with
        // one stamp.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(pos) : pos;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rot) : rot;
        glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes 3; under a parent scale of 0, the world
        // scale is kept as the local one.
        localScale_ = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z};
    }
    // Needed even when the local pose is kept, since the world pose then changes with the parent.
    // It also stamps the new ancestors.
    Touched();
    if (owner_.engine_) owner_.engine_->OnParentChanged(owner_);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)];
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        Transform* first = nullptr;
        // Each part before a slash has to be a direct child, and only the first living match is
        // followed. The last part goes through the plain search, so "a/b" also finds a b deeper
        // below a.
        std::string_view head = path.substr(0, slash);
        for (Transform* c : children_)
            if (c->owner_.IsAlive() && c->owner_.Name() == head) {
                first = c;
                break;
            }
        return first ? first->Find(path.substr(slash + 1)) : nullptr;
    }
    for (Transform* c : children_)
        if (c->owner_.IsAlive() && c->owner_.Name() == path) return c;
    for (Transform* c : children_)
        if (Transform* deep = c->Find(path)) return deep;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return int(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    // Removed first, so the index counts the remaining siblings: in A, B, C, moving A to 2 gives
    // B, C, A. The clamp lets SetAsLastSibling pass a huge index. No stamp is taken, as no pose
    // changes.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    index = std::clamp(index, 0, int(v.size()));
    v.insert(v.begin() + index, this);
}

unsigned long long Transform::NextStamp() {
    // One counter for all transforms, so stamps can be compared between them. The first is 1; a
    // larger stamp is a later write.
    static unsigned long long counter = 0;
    return ++counter;
}

}  // namespace vk
