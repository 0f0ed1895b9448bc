/*
 * Keeps a body's settings and velocities in the component and passes them on to its entry in the
 * physics world while it has one. The entry exists from OnEnable until OnDisable or destruction;
 * without it the setters only store, and forces are dropped. Mass, gravity, constraints and
 * detection mode reach Bullet through ApplySettings, while velocities are written straight to the
 * Bullet body. Forces, Sleep and WakeUp need a body in the world, so they first have pending
 * changes applied.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Convert.h"
#include "engine/physics/World.h"

namespace vk {

namespace {
// Builds a factor per axis, 0 where frozen and 1 elsewhere: FreezePositionY alone gives (1, 0, 1),
// so multiplying by it clears only the y part.
glm::vec3 Free(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
    return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}
glm::vec3 FreePosition(RigidbodyConstraints c) {
    return Free(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                RigidbodyConstraints::FreezePositionZ);
}
glm::vec3 FreeRotation(RigidbodyConstraints c) {
    return Free(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                RigidbodyConstraints::FreezeRotationZ);
}
}  // namespace

// The Bullet body, once pending changes are applied; null while the body is not simulated.
static btRigidBody* Simulated(physics::BodyEntry* entry) {
    if (!entry) return nullptr;
    // Must come before the proxy is read: a body enabled a moment ago may only enter the world
    // here, so a force given in the same frame still counts.
    if (entry->dirty) entry->world->ApplyPending();
    return entry->proxy.inWorld ? entry->proxy.rb.get() : nullptr;
}

// Remove clears entry_, so this does nothing after an OnDisable that already took the body out.
Rigidbody::~Rigidbody() {
    if (entry_) entry_->world->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (physics::World* w = physics::CurrentWorld()) w->Add(*this);
}

void Rigidbody::OnDisable() {
    if (entry_) entry_->world->Remove(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is refused too; isfinite then catches infinity.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        log::Error(DebugName() + ": mass " + std::to_string(mass) + " is not above 0; kept " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    if (entry_) entry_->world->ApplySettings(*entry_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    // Copies the Bullet body's present velocities into the component and marks the body dirty; the
    // switch reaches Bullet when pending changes are applied.
    if (entry_) entry_->world->KinematicChanged(*this);
    kinematic_ = kinematic;
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    if (entry_) entry_->world->ApplySettings(*entry_);
}

void Rigidbody::SetSeparationGroup(int group) {
    if (group < 0) {
        log::Error(DebugName() + ": separation group " + std::to_string(group) + " is below 0; kept " +
                   std::to_string(separationGroup_));
        return;
    }
    if (group == separationGroup_) return;
    separationGroup_ = group;
    if (entry_) entry_->world->SeparationGroupChanged(*this);
}

// The simulation changes the speed inside Bullet, so the live body is asked first; velocity_ only
// answers while there is none.
glm::vec3 Rigidbody::Velocity() const {
    if (entry_ && entry_->proxy.rb) return physics::ToGlm(entry_->proxy.rb->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (kinematic_) return;
    velocity_ = velocity * FreePosition(constraints_);
    if (entry_ && entry_->proxy.rb) {
        btRigidBody& rb = *entry_->proxy.rb;
        rb.setLinearVelocity(physics::ToBt(velocity_));
        // Only a nonzero velocity wakes the body, so setting zero leaves a sleeping one asleep.
        if (velocity_ != glm::vec3(0.0f)) rb.activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (entry_ && entry_->proxy.rb) return physics::ToGlm(entry_->proxy.rb->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (kinematic_) return;
    angularVelocity_ = radiansPerSecond * FreeRotation(constraints_);
    if (entry_ && entry_->proxy.rb) {
        btRigidBody& rb = *entry_->proxy.rb;
        rb.setAngularVelocity(physics::ToBt(angularVelocity_));
        if (angularVelocity_ != glm::vec3(0.0f)) rb.activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody* rb = Simulated(entry_);
    if (!rb || !(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z))) return;
    rb->activate(true);
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(physics::ToBt(force)); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(physics::ToBt(force)); break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves;
            // setLinearVelocity does not, so it is multiplied in here to keep frozen axes still.
            rb->setLinearVelocity(rb->getLinearVelocity() + physics::ToBt(force) * rb->getLinearFactor());
            break;
    }
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (kinematic_) return;
    btRigidBody* rb = Simulated(entry_);
    if (!rb) return;
    glm::vec3 com = physics::ToGlm(rb->getCenterOfMassPosition());
    float distance = glm::length(com - center);
    if (radius > 0.0f && distance > radius) return;
    // With force 100, radius 10 and distance 4 the falloff is 0.6, a push of 60; at the radius
    // itself it reaches 0.
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre, not the distance: a body at (3, 0, 0) from the
    // centre with a modifier of 4 is pushed along (0.6, 0.8, 0).
    glm::vec3 dir = com - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    float len = glm::length(dir);
    // A body right on the lowered centre has no direction to normalise, so it goes straight up
    // instead of dividing by zero.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    velocity_ *= FreePosition(constraints);
    angularVelocity_ *= FreeRotation(constraints);
    if (entry_) entry_->world->ApplySettings(*entry_);
}

void Rigidbody::SetDetectionMode(CollisionDetectionMode mode) {
    detection_ = mode;
    if (entry_) entry_->world->ApplySettings(*entry_);
}

bool Rigidbody::IsSleeping() const {
    // Reads the state as it stands, without applying pending changes; a body outside the world
    // counts as not sleeping.
    return entry_ && entry_->proxy.inWorld && entry_->proxy.rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (kinematic_) return;
    btRigidBody* rb = Simulated(entry_);
    if (!rb) return;
    // Speeds are cleared first, or the body would carry on with them once woken.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = Simulated(entry_)) rb->activate(true);
}

}  // namespace vk
