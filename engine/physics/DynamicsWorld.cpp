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

void DynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // Only active objects are updated, and every object here is a body: a static one never wakes
    // (Bullet puts it to sleep when it is added), so the non-static bodies are all there is to go
    // over, not the many static colliders and triggers of a field.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* o = m_nonStaticRigidBodies[i];
        if (!o->isActive()) continue;
        // Bullet joins the shape's box where the body is with its box where the step takes it;
        // without a turn between the two, that second box is the first one moved.
        const btTransform& now = o->getWorldTransform();
        const btTransform& next = o->getInterpolationWorldTransform();
        if (!o->isStaticOrKinematicObject() && getDispatchInfo().m_useContinuous && now.getBasis() == next.getBasis()) {
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(now, lo, hi);
            lo -= threshold;
            hi += threshold;
            const btVector3 move = next.getOrigin() - now.getOrigin();
            lo.setMin(lo + move);
            hi.setMax(hi + move);
            if ((hi - lo).length2() < btScalar(1e12)) {
                m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), lo, hi, m_dispatcher1);
                continue;
            }
        }
        updateSingleAabb(o);   // Bullet's own, which also deals with a body flung out of all bounds
    }
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& b = *m_nonStaticRigidBodies[i];
        if (b.isStaticOrKinematicObject()) continue;
        if (Turns(b)) {
            b.applyDamping(timeStep);
            b.predictIntegratedTransform(timeStep, b.getInterpolationWorldTransform());
            continue;
        }
        // Damping scales the velocities: without a turn and without linear damping, by nothing
        // (Bullet's additional damping is never switched on here).
        if (b.getLinearDamping() != 0.0f) b.applyDamping(timeStep);
        b.setInterpolationWorldTransform(Moved(b, timeStep));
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
