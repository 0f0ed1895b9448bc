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
// Two more savings over Bullet's world: a body's broadphase box is worked out again only when the
// body has moved since the last time (Bullet does it for every awake body at every step, and the
// World again before the first query after one), and the solver is not given islands it would
// leave as they are (one idle body, no contact, no joint).
#include <btBulletDynamicsCommon.h>

namespace vk::physics {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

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
