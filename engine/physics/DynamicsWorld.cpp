#include "engine/physics/DynamicsWorld.h"

namespace vk::physics {

namespace {

bool Turns(const btRigidBody& b) { return !b.getAngularVelocity().isZero(); }

// Where a body that does not turn is after a step: its pose moved by its velocity.
btTransform Moved(const btRigidBody& b, btScalar timeStep) {
    btTransform t = b.getWorldTransform();
    t.setOrigin(t.getOrigin() + b.getLinearVelocity() * timeStep);
    return t;
}

}  // namespace

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& b = *m_nonStaticRigidBodies[i];
        if (b.isStaticOrKinematicObject()) continue;
        b.applyDamping(timeStep);
        if (Turns(b)) b.predictIntegratedTransform(timeStep, b.getInterpolationWorldTransform());
        else b.setInterpolationWorldTransform(Moved(b, timeStep));
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    // Only a body with a motion threshold can get a predictive contact; the others are skipped
    // (Bullet would predict each one's pose for nothing).
    swept_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        b->setHitFraction(1.0f);
        if (b->getCcdSquareMotionThreshold() != 0.0f) swept_.push_back(b);
    }
    if (swept_.size() > 0) createPredictiveContactsInternal(&swept_[0], swept_.size(), timeStep);
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    // Bullet's speculative restitution is left off in this world (m_applySpeculativeContactRestitution).
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (!b->isActive() || b->isStaticOrKinematicObject() || Turns(*b)) {
            integrateTransformsInternal(&b, 1, timeStep);
            continue;
        }
        const btTransform to = Moved(*b, timeStep);
        const btScalar threshold = b->getCcdSquareMotionThreshold();
        if (getDispatchInfo().m_useContinuous && threshold != 0.0f &&
            threshold < (to.getOrigin() - b->getWorldTransform().getOrigin()).length2()) {
            integrateTransformsInternal(&b, 1, timeStep);   // a sweep may stop it short
            continue;
        }
        // Bullet's proceedToTransform without the inertia update: the basis is unchanged.
        b->setHitFraction(1.0f);
        b->setInterpolationWorldTransform(to);
        b->setInterpolationLinearVelocity(b->getLinearVelocity());
        b->setInterpolationAngularVelocity(b->getAngularVelocity());
        b->setWorldTransform(to);
    }
}

}  // namespace vk::physics
