#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cstring>

#include "engine/physics/Broadphase.h"
#include "engine/physics/Convert.h"

namespace vk::physics {

namespace {

// Marks a Body among Bullet's bodies (in its third user index, which nothing else uses).
constexpr int kBodyTag = 0x426f6479;

// Whether two poses are the same to the byte. Cheaper than comparing their floats one by one, and
// as good for knowing a box still holds: two poses alike in their bytes are alike in their floats,
// and the few alike in their floats only (a zero of the other sign, another value in a vector's
// unused fourth lane) give the same box again, which changes nothing in the broadphase.
// The origins first: a pose that changed has nearly always moved.
bool SameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a.getOrigin(), &b.getOrigin(), sizeof(btVector3)) == 0 &&
           std::memcmp(&a.getBasis(), &b.getBasis(), sizeof(btMatrix3x3)) == 0;
}

// The island of a joint, as Bullet's world sorts them.
int IslandOf(const btTypedConstraint* c) {
    const int a = c->getRigidBodyA().getIslandTag();
    return a >= 0 ? a : c->getRigidBodyB().getIslandTag();
}

// A body the solver would leave as it is: nothing pushes or turns it (no force, no torque, no
// gyroscopic term), so on its own it keeps its velocities.
bool Idle(const btCollisionObject* o) {
    const btRigidBody* b = btRigidBody::upcast(o);
    if (!b) return false;
    const bool gyroscopic = (b->getFlags() & (BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                              BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)) != 0;
    return b->getTotalForce().isZero() && b->getTotalTorque().isZero() &&
           (!gyroscopic || b->getAngularVelocity().isZero());
}

void Tag(btRigidBody* body) {
    if (auto* b = dynamic_cast<Body*>(body)) {
        b->setUserIndex3(kBodyTag);
        b->ForgetBox();   // a new broadphase proxy may sit where an old one was
    }
}

}  // namespace

// Bullet's island callback, with one difference: an island with no contact and no joint whose
// bodies are all idle is left out, as solving it changes nothing. In a crowd that is nearly every
// soldier (soldiers never make pairs with each other), and the solver would otherwise set up and
// write back each of them every step.
class DynamicsWorld::Batcher final : public btSimulationIslandManager::IslandCallback {
public:
    Batcher(btContactSolverInfo& info, btConstraintSolver& solver, btAlignedObjectArray<btTypedConstraint*>& sorted,
            btIDebugDraw* draw, btDispatcher* dispatcher)
        : info_(info), solver_(solver), sorted_(sorted), draw_(draw), dispatcher_(dispatcher) {}

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override {
        btTypedConstraint** all = sorted_.size() ? &sorted_[0] : nullptr;
        if (islandId < 0) {   // islands not split: everything at once
            solver_.solveGroup(bodies, numBodies, manifolds, numManifolds, all, sorted_.size(), info_, draw_,
                               dispatcher_);
            return;
        }
        int first = 0;
        while (first < sorted_.size() && IslandOf(sorted_[first]) != islandId) ++first;
        int count = 0;
        while (first + count < sorted_.size() && IslandOf(sorted_[first + count]) == islandId) ++count;
        if (numManifolds == 0 && count == 0 && std::all_of(bodies, bodies + numBodies, Idle)) return;
        if (info_.m_minimumSolverBatchSize <= 1) {
            solver_.solveGroup(bodies, numBodies, manifolds, numManifolds, all ? all + first : nullptr, count, info_,
                               draw_, dispatcher_);
            return;
        }
        for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
        for (int i = 0; i < count; ++i) constraints_.push_back(all[first + i]);
        if (constraints_.size() + manifolds_.size() > info_.m_minimumSolverBatchSize) Flush();
    }

    void Flush() {
        if (bodies_.size() == 0 && manifolds_.size() == 0 && constraints_.size() == 0) return;
        solver_.solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
                           manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
                           constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), info_, draw_,
                           dispatcher_);
        bodies_.resize(0);
        manifolds_.resize(0);
        constraints_.resize(0);
    }

private:
    btContactSolverInfo& info_;
    btConstraintSolver& solver_;
    btAlignedObjectArray<btTypedConstraint*>& sorted_;
    btIDebugDraw* draw_;
    btDispatcher* dispatcher_;
    btAlignedObjectArray<btCollisionObject*> bodies_;
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> constraints_;
};

namespace {

bool Turns(const btRigidBody& b) { return !b.getAngularVelocity().isZero(); }

// Where a body that does not turn is after a step: its pose moved by its velocity.
btTransform Moved(const btRigidBody& b, btScalar timeStep) {
    btTransform t = b.getWorldTransform();
    t.setOrigin(t.getOrigin() + b.getLinearVelocity() * timeStep);
    return t;
}

}  // namespace

void Body::ShapeChanged() {
    ForgetBox();
    const btCollisionShape* shape = getCollisionShape();
    capsule_ = shape && shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    if (capsule_) {
        const auto* c = static_cast<const btCapsuleShape*>(shape);
        capsuleHalf_ = btVector3(c->getRadius(), c->getRadius(), c->getRadius());
        capsuleUp_ = c->getUpAxis();
        capsuleHalf_[capsuleUp_] = c->getRadius() + c->getHalfHeight();
    }
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    Tag(body);
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    Tag(body);
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void DynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    // Only active objects are updated, and every object here is a body: a static one never wakes
    // (Bullet puts it to sleep when it is added), so the non-static bodies are all there is to go
    // over, not the many static colliders and triggers of a field.
    //
    // A box depends on nothing but the body's shape and its two poses, so a member of a separation
    // group that has not moved since its box was worked out keeps it: a soldier standing still,
    // and every soldier at a query after a step that left it where the step's box was made for it.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const int count = m_nonStaticRigidBodies.size();
    for (int i = 0; i < count; ++i) {
        btRigidBody* o = m_nonStaticRigidBodies[i];
        // A crowd's bodies lie apart in memory: what is read of a body (its two poses, handle and
        // activation state in its first four lines, then a Body's own records after Bullet's
        // part) is asked for a few bodies ahead, so that the loop does not wait on each in turn.
        if (i + 4 < count) {
            const char* ahead = reinterpret_cast<const char*>(m_nonStaticRigidBodies[i + 4]);
            for (int line = 0; line < 4; ++line) __builtin_prefetch(ahead + 64 * line);
            for (int line = 0; line < 3; ++line) __builtin_prefetch(ahead + sizeof(btRigidBody) + 64 * line);
        }
        if (!o->isActive()) continue;
        const btTransform& now = o->getWorldTransform();
        const btTransform& next = o->getInterpolationWorldTransform();
        Body* body = o->getUserIndex3() == kBodyTag ? static_cast<Body*>(o) : nullptr;
        if (body && body->keepBox_ && body->boxedIn_ == o->getBroadphaseHandle() && SameBits(body->boxedNow_, now) &&
            SameBits(body->boxedNext_, next))
            continue;
        // Bullet joins the shape's box where the body is with its box where the step takes it;
        // without a turn between the two, that second box is the first one moved.
        bool done = false;
        if (!o->isStaticOrKinematicObject() && getDispatchInfo().m_useContinuous &&
            SameBasis(now.getBasis(), next.getBasis())) {
            btVector3 lo, hi;
            if (body && body->capsule_) {
                const btMatrix3x3 turn = now.getBasis().absolute();
                const btVector3 extent = body->capsuleHalf_.dot3(turn[0], turn[1], turn[2]);
                lo = now.getOrigin() - extent;
                hi = now.getOrigin() + extent;
            } else {
                o->getCollisionShape()->getAabb(now, lo, hi);
            }
            lo -= threshold;
            hi += threshold;
            const btVector3 move = next.getOrigin() - now.getOrigin();
            lo.setMin(lo + move);
            hi.setMax(hi + move);
            if ((hi - lo).length2() < btScalar(1e12)) {
                // Most often a member's box still fits its leaf: that needs no call into the broadphase.
                if (!body || !body->keepBox_ || !Broadphase::KeepLeaf(o->getBroadphaseHandle(), lo, hi))
                    m_broadphasePairCache->setAabb(o->getBroadphaseHandle(), lo, hi, m_dispatcher1);
                done = true;
            }
        }
        if (!done) updateSingleAabb(o);   // Bullet's own, which also deals with a body flung out of all bounds
        if (body) {
            body->boxedNow_ = now;
            body->boxedNext_ = next;
            body->boxedIn_ = o->getBroadphaseHandle();
        }
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    // Bullet's own order: the joints sorted by island, each island's bodies, contacts and joints
    // gathered into batches of at least the solver's batch size, every batch solved at once.
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(
        [](const btTypedConstraint* a, const btTypedConstraint* b) { return IslandOf(a) < IslandOf(b); });
    Batcher batcher(info, *m_constraintSolver, m_sortedConstraints, getDebugDrawer(), getDispatcher());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &batcher);
    batcher.Flush();
    m_constraintSolver->allSolved(info, getDebugDrawer());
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
