#pragma once
// Colliders: the solid or trigger shapes of scene objects.
//
// A collider belongs to the nearest Rigidbody on its own object or on one of its ancestors; all
// the solid colliders of one body move as one compound body, and their contacts still reach the
// components of each collider's own object. A collider with no body above it is static. A
// collider takes part while it is enabled and its object is active; a collider whose nearest body
// is disabled waits until that body is enabled again.
//
// Layers: a body meets other colliders by the layer of the body's object; queries test each
// collider's own layer.
//
// Shapes follow their object's transform, lossy scale included: a box scales per axis, a sphere
// by the largest axis, a capsule's height by its own axis and its radius by the larger of the
// two others. A shape of zero or negative size is logged and left out.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace vk {

class Rigidbody;
namespace physics {
class World;
struct ColliderEntry;
}  // namespace physics

// World-space axis-aligned box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

enum class CapsuleDirection { X = 0, Y = 1, Z = 2 };

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports trigger enter and exit instead of colliding.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    // The body this collider is part of, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    // Box around the shape as it stands in the world now.
    Bounds WorldBounds() const;

    // Local description of the shape, before the transform and its scale.
    struct ShapeDesc {
        enum class Kind { Box, Sphere, Capsule } kind = Kind::Box;
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};     // box
        float radius = 0.5f;      // sphere, capsule
        float height = 2.0f;      // capsule, end to end
        int direction = 1;        // capsule axis: 0 x, 1 y, 2 z
    };
    virtual ShapeDesc Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Derived setters call this after changing the shape.
    void ShapeChanged();

private:
    bool trigger_ = false;
    physics::ColliderEntry* entry_ = nullptr;
    friend class physics::World;
};

class BoxCollider final : public Collider {
public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& size);
    ShapeDesc Shape() const override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    ShapeDesc Shape() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

// Height is measured end to end; a height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
public:
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);
    ShapeDesc Shape() const override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleDirection direction_ = CapsuleDirection::Y;
};

// What a collision callback is told about the other side of a contact. Delivered after the
// physics step to the components of each collider's object and, when the body sits on another
// object, to the body's object too.
struct Collision {
    Collider& collider() const { return *other_; }              // the other collider
    GameObject& gameObject() const { return other_->gameObject(); }
    Transform& transform() const { return other_->transform(); }
    Rigidbody* rigidbody() const { return otherBody_; }        // null when the other is static
    Collider& thisCollider() const { return *self_; }          // ours, of a compound body

    glm::vec3 point{0.0f};              // world-space contact point (last known one on exit)
    glm::vec3 normal{0.0f};             // from the other collider towards ours
    glm::vec3 relativeVelocity{0.0f};   // the other's velocity minus ours, before the step

    Collider* other_ = nullptr;
    Rigidbody* otherBody_ = nullptr;
    Collider* self_ = nullptr;
};

}  // namespace vk
