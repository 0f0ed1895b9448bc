/*
 * Turns joint components into Bullet constraints and takes them down again. A built entry owns its
 * constraint and is listed in the joints of each body it links; breaking it undoes both and puts
 * it back to pending, so that it can be built anew. The attachment frames are taken at the first
 * build only and outlive a break, so a rebuilt joint keeps its original rest pose.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Convert.h"
#include "engine/physics/World.h"
#include "engine/physics/WorldHelpers.h"

namespace vk::physics {

namespace {

float Radians(float degrees) { return degrees * kPi / 180.0f; }

}  // namespace

// --- joints ---------------------------------------------------------------------------------

void World::BreakJoints(BodyEntry& b) {
    // Iterates over a copy, since BreakJoint erases the entry from b.joints.
    std::vector<JointEntry*> list = b.joints;
    for (JointEntry* j : list) BreakJoint(*j);
}

void World::BreakJoint(JointEntry& j) {
    // The world holds a raw pointer to the constraint, so it is removed there before it is freed.
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    // Either side can be null: b is when the joint is anchored to the world, and both are once it
    // is broken.
    for (BodyEntry* b : {j.a, j.b})
        if (b) b->joints.erase(std::remove(b->joints.begin(), b->joints.end(), &j), b->joints.end());
    j.a = j.b = nullptr;
    j.pending = true;
    structureDirty_ = true;
}

namespace {

// Rotation whose columns are the given axes.
btQuaternion Basis(const btVector3& x, const btVector3& y, const btVector3& z) {
    btMatrix3x3 m(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btQuaternion q;
    m.getRotation(q);
    return q;
}

btVector3 AnyPerpendicular(const btVector3& v) {
    // Takes x unless v nearly lies along it, where the cross product would shrink towards zero.
    // For v = (1, 0, 0) it takes y and returns (0, 0, 1).
    btVector3 p = std::abs(v.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    return v.cross(p).normalized();
}

btVector3 WorldAxis(const Transform& t, const glm::vec3& local, const btVector3& fallback) {
    glm::vec3 w = t.Rotation() * local;
    float len = glm::length(w);
    return len > 1e-6f ? ToBt(w / len) : fallback;
}

}  // namespace

// Leaves the entry pending on every early return. A misconfigured joint is logged once per entry;
// a body that is not yet in this world is waited for silently.
void World::BuildJoint(JointEntry& j) {
    Joint& jc = *j.comp;
    if (!jc.IsAlive()) return;
    auto fail = [&](const std::string& why) {
        if (!j.logged) log::Error(jc.DebugName() + ": " + why + "; the joint is left out");
        j.logged = true;
    };
    Rigidbody* ra = jc.GetComponent<Rigidbody>();
    if (!ra) return fail("there is no Rigidbody on its object");
    BodyEntry* a = ra->entry_;
    if (!a || a->world != this || !a->proxy.inWorld) return;   // waits for its body
    BodyEntry* b = nullptr;
    if (jc.hasConnection_) {
        Rigidbody* rb = jc.connected_.Get();
        if (!rb) return fail("its connected body has been destroyed");
        if (rb == ra) return fail("it is connected to its own body");
        b = rb->entry_;
        if (!b || b->world != this || !b->proxy.inWorld) return;
    }

    if (!j.framesTaken) {
        const Transform& t = jc.transform();
        btVector3 axis = WorldAxis(t, jc.axis_, btVector3(1, 0, 0));
        btQuaternion rot;
        if (auto* cj = dynamic_cast<CharacterJoint*>(&jc)) {
            // Twist about x, swing 1 about z, swing 2 about y.
            btVector3 swing = WorldAxis(t, cj->SwingAxis(), AnyPerpendicular(axis));
            // Drops the part of swing along the axis, leaving a perpendicular: axis (1, 0, 0) and
            // swing (1, 1, 0) give (0, 1, 0). A parallel swing leaves nothing and takes the
            // fallback.
            swing = swing - axis * axis.dot(swing);
            swing = swing.length2() > 1e-8f ? swing.normalized() : AnyPerpendicular(axis);
            rot = Basis(axis, swing.cross(axis), swing);
        } else {
            // The hinge turns about z.
            btVector3 x = AnyPerpendicular(axis);
            rot = Basis(x, axis.cross(x), axis);
        }
        btTransform frame(rot, ToBt(t.TransformPoint(jc.anchor_)));
        j.frameA = PoseOf(ra->transform()).inverse() * frame;
        // Without a connected body the frame stays in world space, which suits Bullet's fixed body
        // at the origin.
        j.frameB = b ? PoseOf(b->comp->transform()).inverse() * frame : frame;
        j.framesTaken = true;
    }

    // The stored frames are relative to the objects, so com is applied afresh at each build.
    btTransform inA = Translation(-a->com) * j.frameA;
    btTransform inB = b ? Translation(-b->com) * j.frameB : j.frameB;
    btRigidBody& bodyA = *a->proxy.rb;
    btRigidBody& bodyB = b ? *b->proxy.rb : btTypedConstraint::getFixedBody();
    std::unique_ptr<btTypedConstraint> c;
    if (auto* hj = dynamic_cast<HingeJoint*>(&jc)) {
        auto h = std::make_unique<btHingeConstraint>(bodyA, bodyB, inA, inB, false);
        if (hj->UseLimits()) h->setLimit(Radians(hj->MinAngle()), Radians(hj->MaxAngle()));
        c = std::move(h);
    } else if (auto* cj = dynamic_cast<CharacterJoint*>(&jc)) {
        // Bullet's twist range is symmetric: turn the frame to the middle of the range.
        float low = std::min(cj->LowTwistLimit(), cj->HighTwistLimit());
        float high = std::max(cj->LowTwistLimit(), cj->HighTwistLimit());
        // With limits -20 and 70, frame A turns by 25 degrees and the range becomes 45 either way.
        btTransform midA = inA * btTransform(btQuaternion(btVector3(1, 0, 0), Radians((low + high) * 0.5f)));
        auto ct = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, midA, inB);
        ct->setLimit(Radians(std::max(0.0f, cj->Swing1Limit())), Radians(std::max(0.0f, cj->Swing2Limit())),
                     Radians((high - low) * 0.5f));
        c = std::move(ct);
    } else {
        c = std::make_unique<btFixedConstraint>(bodyA, bodyB, inA, inB);
    }
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    world_->addConstraint(c.get(), !jc.enableCollision_);
    j.constraint = std::move(c);
    j.a = a;
    j.b = b;
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    j.pending = false;
    // A sleeping body would not react to the new constraint.
    bodyA.activate(true);
    if (b) bodyB.activate(true);
}

}  // namespace vk::physics
