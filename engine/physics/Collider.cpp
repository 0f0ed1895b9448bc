/*
 * Keeps colliders registered with the physics world and describes their shapes. Enabling adds a
 * collider to the current world; disabling or destroying it removes it through entry_, the link to
 * the world holding it. Shape and trigger setters store the new value first and then notify that
 * world, and do no more than store it when entry_ is null. Each derived class supplies its local
 * Shape, from which WorldBounds computes a box using the current transform.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/World.h"

namespace vk {

Collider::~Collider() {
    // Covers a collider destroyed while still registered.
    if (entry_) entry_->world->Remove(*this);
}

void Collider::OnEnable() {
    if (physics::World* w = physics::CurrentWorld()) w->Add(*this);
}

void Collider::OnDisable() {
    if (entry_) entry_->world->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    // An unchanged value does not bother the world.
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    if (entry_) entry_->world->ColliderChanged(*this);
}

void Collider::ShapeChanged() {
    if (entry_) entry_->world->ColliderChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // A clean entry already knows its body. Without one, or while it is dirty, the hierarchy is
    // walked from this object upwards and the nearest Rigidbody wins.
    if (entry_ && !entry_->dirty) return entry_->body ? entry_->body->comp : nullptr;
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>()) return r;
    return nullptr;
}

Bounds Collider::WorldBounds() const {
    ShapeDesc d = Shape();
    const Transform& t = transform();
    // Mirrored objects have negative scale; the absolute value keeps min below max.
    glm::vec3 s = glm::abs(t.LossyScale());
    glm::vec3 c = t.TransformPoint(d.center);
    glm::quat q = t.Rotation();
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            glm::vec3 h = glm::abs(d.size) * 0.5f * s;
            // The columns are the box's own axes in world space. A unit box turned 45 degrees
            // about y reaches 0.71 * 0.5 + 0.71 * 0.5, about 0.71, along x.
            glm::mat3 m = glm::mat3_cast(q);
            // Half size of the turned box along each world axis.
            glm::vec3 e = glm::abs(m[0]) * h.x + glm::abs(m[1]) * h.y + glm::abs(m[2]) * h.z;
            return {c - e, c + e};
        }
        case ShapeDesc::Kind::Sphere: {
            float r = std::abs(d.radius) * std::max({s.x, s.y, s.z});
            return {c - glm::vec3(r), c + glm::vec3(r)};
        }
        case ShapeDesc::Kind::Capsule: {
            int axis = std::clamp(d.direction, 0, 2);
            float r = std::abs(d.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            // Half the straight part, without the round ends. Height 2 and radius 0.5 give 0.5, so
            // the capsule reaches 1 from its centre; a height of 0.5 would go negative and is held
            // at 0, leaving a sphere.
            float half = std::max(0.0f, std::abs(d.height) * s[axis] * 0.5f - r);
            glm::vec3 dir(0.0f);
            dir[axis] = 1.0f;
            glm::vec3 e = glm::abs(q * dir) * half + glm::vec3(r);
            return {c - e, c + e};
        }
    }
    return {c, c};
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}
void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    ShapeChanged();
}
Collider::ShapeDesc BoxCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.center = center_;
    d.size = size_;
    return d;
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
Collider::ShapeDesc SphereCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.center = center_;
    d.radius = radius_;
    return d;
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    center_ = center;
    ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}
void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    direction_ = direction;
    ShapeChanged();
}
Collider::ShapeDesc CapsuleCollider::Shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.center = center_;
    d.radius = radius_;
    d.height = height_;
    // The enum's values double as axis indices, which WorldBounds uses to pick vector components.
    d.direction = int(direction_);
    return d;
}

}  // namespace vk
