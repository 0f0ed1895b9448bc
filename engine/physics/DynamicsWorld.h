#pragma once
// The World's Bullet dynamics world: Bullet's own, with a short path through its per-body motion
// for a body that does not turn. Module-internal.
//
// Bullet moves every body by a rotation and a translation, turning the body's basis into a
// quaternion and back each time, three times a step (the predicted pose, the predictive contacts,
// the final pose), and refreshes its world inertia after. A body without angular velocity (every
// soldier: rotation frozen, turned by transform writes between steps) only needs its origin moved,
// and its inertia stays as it was; its broadphase box (where it is, joined with where it is
// going) is its shape's box worked out once and moved. Any other body, and one that needs a
// continuous sweep, goes through Bullet's own code.
//
// Two more savings over Bullet's world: the broadphase box of a separation group member is worked
// out again only when the member has moved since the last time (Bullet does it for every awake
// body at every step, and the World again before the first query after one), and the solver is
// not given islands it would leave as they are (one idle body, no contact, no joint).
#include <btBulletDynamicsCommon.h>

namespace vk::physics {

// A body of the World's Bullet world: Bullet's, with what DynamicsWorld keeps of it alongside, in
// the same object so that going over the bodies reads one place each. Every body the World adds
// is one of these.
class Body final : public btRigidBody {
public:
    using btRigidBody::btRigidBody;

    // Its box is worked out again at the next update (its shape changed where it stands).
    void ForgetBox() { boxedIn_ = nullptr; }
    // Whether an update may keep its box while it stays where it was. Only for a member of a
    // separation group: an ordinary proxy that Bullet's broadphase is not told about ages into
    // its tree of resting objects, which changes the order its pairs are found in.
    void KeepBox(bool keep) { keepBox_ = keep; }
    // To be called when it is given a new shape.
    void ShapeChanged();
    // When its shape is a capsule: the axis it lies along (-1 for any other shape), its radius and
    // its half length from cap to cap.
    int CapsuleAxis() const { return capsule_ ? capsuleUp_ : -1; }
    float CapsuleRadius() const { return capsuleHalf_[(capsuleUp_ + 1) % 3]; }
    float CapsuleHalfLength() const { return capsuleHalf_[capsuleUp_]; }
    // What activate(true) does, without its two calls into Bullet's library: the World wakes
    // every body it moves, at every step.
    void Wake() {
        if (m_activationState1 != DISABLE_DEACTIVATION && m_activationState1 != DISABLE_SIMULATION)
            m_activationState1 = ACTIVE_TAG;
        m_deactivationTime = 0.0f;
    }

private:
    friend class DynamicsWorld;
    // A capsule's box is worked out here, as Bullet's capsule works it out, from its half extents
    // along its own axes (the shape itself lives elsewhere in memory).
    bool capsule_ = false;
    btVector3 capsuleHalf_{0, 0, 0};
    int capsuleUp_ = 1;
    // The poses its broadphase box was last worked out for (where it is and where the step takes
    // it) and the broadphase proxy it went to: while all three stay the same, so does the box.
    btTransform boxedNow_, boxedNext_;
    const btBroadphaseProxy* boxedIn_ = nullptr;
    bool keepBox_ = false;
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Bodies come in as Body objects; any other is kept, but its box is always worked out again.
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void updateAabbs() override;
    void solveConstraints(btContactSolverInfo& info) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    class Batcher;
    btAlignedObjectArray<btRigidBody*> swept_;   // scratch: bodies with a continuous motion threshold
};

}  // namespace vk::physics
