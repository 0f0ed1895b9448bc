#pragma once
// Position, rotation and scale of a scene object within its parent. y is up, z forward, x right;
// angles are in degrees. Euler angles (x, y, z) turn about z, then x, then y about fixed axes and
// read back in [0, 360).
//
// The world pose (position, rotation, lossy scale, version) and the world matrix are worked out
// when first read and kept until this transform or one of its ancestors is written or
// re-parented: a write marks the transform and its whole subtree stale, and a read of a stale
// transform refreshes its ancestors first. The kept values are exactly those the parent chain
// gives when worked out afresh.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

namespace vk {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    ~Transform() { ++freed_; }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local pose.
    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    // The same, for a caller that has glm::normalize(q) at hand already.
    void SetLocalRotation(const glm::quat& q, const glm::quat& unit);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);

    // World pose. A root's is its local pose, read as it stands.
    glm::vec3 Position() const {
        if (!parent_) return localPosition_;
        if (stale_ & kPose) RefreshPose();
        return worldPosition_;
    }
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const {
        if (!parent_) return localRotation_;
        if (stale_ & kPose) RefreshPose();
        return worldRotation_;
    }
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const {
        if (!parent_) return localScale_;
        if (stale_ & kPose) RefreshPose();
        return worldScale_;
    }
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    void SetForward(const glm::vec3& forward);

    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0});
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void Translate(const glm::vec3& delta, Space space = Space::Self);

    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    Transform& Root();
    // worldPositionStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    // Child by name, or by a "a/b" path. A plain name looks at direct children first, then deeper.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& other) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // Asks for the memory a write to the local pose goes through, ahead of the write (a hint only).
    void Prefetch() const {
        __builtin_prefetch(&localPosition_);
        __builtin_prefetch(reinterpret_cast<const char*>(&stale_) + sizeof(stale_) - 1);
    }

    // Grows whenever the world pose of this transform may have changed (own writes, any
    // ancestor's writes, re-parenting). Systems that mirror transforms compare it.
    unsigned long long WorldVersion() const {
        // Stamps come from one growing counter, so the largest along the chain changes whenever
        // this transform or any ancestor is written or re-parented.
        if (!parent_) return version_;
        if (stale_ & kPose) RefreshPose();
        return worldVersion_;
    }
    // Grows whenever the local pose or the parent of this transform is written; a parent's
    // writes leave it alone, and so does a write that changes no bit of the local pose.
    unsigned long long LocalVersion() const { return version_; }
    // Grows whenever a transform goes with its object's memory (at the destroy flush, at the
    // engine's end). Whoever keeps plain pointers to transforms across frames looks them up
    // again when it has changed.
    static unsigned long long FreedCount() { return freed_; }
    // Grows whenever the local pose or the parent of a transform anywhere below this one is
    // written (this transform's own writes leave it alone), and when one leaves from below it.
    unsigned long long DescendantsVersion() const { return descendants_; }

private:
    enum Stale : unsigned char { kPose = 1, kMatrix = 2, kAll = kPose | kMatrix };

    static unsigned long long NextStamp();
    // Called after every write to the local pose or the parent: a new version, and the world
    // values of this transform and everything under it go stale.
    void Touched() {
        version_ = NextStamp();
        MarkAncestors(version_);
        MarkStale();
    }
    void MarkAncestors(unsigned long long stamp) {
        for (Transform* p = parent_; p; p = p->parent_) p->descendants_ = stamp;
    }
    void MarkStale();
    void RefreshPose() const;
    void DetachFromParent();

    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned long long version_ = NextStamp();
    unsigned long long descendants_ = version_;

    // Kept world values; valid where the matching Stale bit is clear. A transform with every bit
    // set has every bit set on all its descendants too, so marking stops there.
    mutable unsigned char stale_ = kAll;
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable unsigned long long worldVersion_ = 0;
    mutable glm::mat4 worldMatrix_{1.0f};
    static inline unsigned long long freed_ = 0;
    friend class Engine;
    friend class GameObject;
};

// Degrees helpers shared by the engine and the game.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);   // each angle in [0, 360)
// Single angles of QuatToEuler, with the very same bits, for code that reads one every frame (the
// full read-back costs an arcsine, two arctangents and three wraps).
float EulerPitch(const glm::quat& q);        // QuatToEuler(q).x
float EulerYaw(const glm::quat& q);          // QuatToEuler(q).y
glm::vec2 EulerYawRoll(const glm::quat& q);  // QuatToEuler(q).y and .z
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float AngleBetween(const glm::quat& a, const glm::quat& b);             // degrees
float AngleBetween(const glm::vec3& a, const glm::vec3& b);             // degrees
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);

}  // namespace vk
