// The World's set-up and the registration of colliders, bodies and joints. The rest of it is in
// WorldBodies.cpp (Bullet objects, keeping up with the scene), WorldContacts.cpp (stepping and
// contacts), WorldQueries.cpp (rays and overlaps) and WorldJoints.cpp.
#include "engine/physics/World.h"

#include <algorithm>

#include "engine/physics/CapsuleBox.h"
#include "engine/physics/Convert.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/WorldHelpers.h"

namespace vk::physics {

namespace {

constexpr float kDepenetration = 0.8f;

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const World& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Layers first, from the broadphase proxies alone: each carries its layer's bit as its
        // filter group and the layers it meets as its mask (World::PutIn).
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0) return false;
        const Proxy* a = ProxyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Proxy* b = ProxyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && world_.NeedPair(*a, *b);
    }

private:
    const World& world_;
};

}  // namespace

// --- set-up ---------------------------------------------------------------------------------

World::World() {
    layerNames[Physics::kDefaultLayer] = "Default";
    layerNames[Physics::kIgnoreRaycastLayer] = "Ignore Raycast";
    layerCollides.fill(0xffffffffu);

    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    UseCapsuleBox(*dispatcher_);
    broadphase_ = std::make_unique<Broadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    world_->setForceUpdateAllAabbs(false);
    // Deep overlaps (soldiers walked into each other by transform writes) are pushed apart fast,
    // by position only, so crowds stay loose and cheap instead of sinking into each other.
    world_->getSolverInfo().m_erp2 = kDepenetration;
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

// The order matters. Constraints go first because they refer to the rigid bodies, then the objects
// leave the world while it still exists. Bodies are freed before colliders because their shapes
// point at shapes the colliders own, and the filter outlives the world that calls it. Clearing
// entry_ leaves the components unregistered, so a later Remove returns at once.
World::~World() {
    for (auto& j : joints_) {
        if (j->constraint) world_->removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->comp->entry_ = nullptr;
    }
    for (auto& b : bodies_) {
        TakeOut(b->proxy);
        b->comp->entry_ = nullptr;
    }
    for (auto& e : colliders_) {
        TakeOut(e->solo);
        e->comp->entry_ = nullptr;
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    world_.reset();
    filter_.reset();
}

void World::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet only passes the new gravity to awake bodies; sleeping ones get it here.
    for (auto& b : bodies_) ApplySettings(*b);
}

// Bullet keeps a manifold for objects that are merely near each other, so only those holding a
// contact point are counted.
int World::TouchingPairCount() const {
    int n = 0;
    for (int i = 0, count = dispatcher_->getNumManifolds(); i < count; ++i)
        n += dispatcher_->getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return n;
}

void World::SetLayerCollision(int layerA, int layerB, bool collide) {
    // Writes one direction of the matrix. It is called both ways round to keep the matrix
    // symmetric, since NeedPair looks at the row of one side only.
    auto set = [&](int i, int j) {
        if (collide) layerCollides[size_t(i)] |= 1u << unsigned(j);
        else layerCollides[size_t(i)] &= ~(1u << unsigned(j));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Pairs are chosen when objects first meet: choose them all again.
    for (auto& b : bodies_) Refresh(b->proxy);
    for (auto& e : colliders_) Refresh(e->solo);
}

// --- registration ---------------------------------------------------------------------------

void World::MarkDirty(ColliderEntry& e) {
    if (!e.dirty) {
        e.dirty = true;
        dirtyColliders_.push_back(&e);
    }
    structureDirty_ = true;
}

void World::MarkDirty(BodyEntry& b) {
    if (!b.dirty) {
        b.dirty = true;
        dirtyBodies_.push_back(&b);
    }
    structureDirty_ = true;
}

void World::Add(Collider& c) {
    if (c.entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->world = this;
    e->comp = &c;
    e->life = c.LifeToken();
    e->serial = nextSerial_++;
    e->index = colliders_.size();
    c.entry_ = e.get();
    MarkDirty(*e);
    colliders_.push_back(std::move(e));
}

void World::Remove(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    // Detach must come before the entry is freed below: the body lists, the Bullet object and
    // possibly the body's compound still point at it.
    Detach(*e);
    dirtyColliders_.erase(std::remove(dirtyColliders_.begin(), dirtyColliders_.end(), e), dirtyColliders_.end());
    // Touches from the last step still hold a pointer to this entry. FindContacts looks its serial
    // up here before following that pointer, and so drops the contact without an exit event.
    removedSerials_.push_back(e->serial);
    c.entry_ = nullptr;
    size_t i = e->index;
    // The last entry moves into the gap, so removal needs no shifting; its index must then be
    // corrected. If the removed entry is itself the last, the swap changes nothing.
    std::swap(colliders_[i], colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
}

void World::ColliderChanged(Collider& c) {
    if (!c.entry_) return;
    // A changed shape earns a new error if it is invalid again.
    c.entry_->invalidLogged = false;
    MarkDirty(*c.entry_);
}

void World::Add(Rigidbody& r) {
    if (r.entry_) return;
    auto b = std::make_unique<BodyEntry>();
    b->world = this;
    b->comp = &r;
    b->life = r.LifeToken();
    b->object = &r.gameObject();
    b->transform = &r.transform();
    b->index = bodies_.size();
    r.entry_ = b.get();
    MarkDirty(*b);
    // Colliders already in place below it now belong to it.
    for (Collider* c : r.gameObject().GetComponentsInChildren<Collider>())
        if (c->entry_) MarkDirty(*c->entry_);
    bodies_.push_back(std::move(b));
    orderDirty_ = true;
    writeOrder_.clear();
}

void World::Remove(Rigidbody& r) {
    BodyEntry* b = r.entry_;
    if (!b) return;
    BreakJoints(*b);
    // It comes back at rest (a pooled object must not fly off with its old speed).
    r.velocity_ = glm::vec3(0.0f);
    // The entry's Bullet body is destroyed with the entry, so the stored velocities are what a
    // later RebuildBody starts from.
    r.angularVelocity_ = glm::vec3(0.0f);
    TakeOut(b->proxy);
    // Solid colliders lose their owner before it is freed, otherwise their next Detach would reach
    // into the dead entry. Once placed again they become static, join a body further up, or wait
    // if their own Rigidbody is only disabled.
    for (ColliderEntry* e : b->solids) {
        e->body = nullptr;
        e->inBodyShape = false;
        MarkDirty(*e);
    }
    // A trigger has its own Bullet object even under a body, and its proxy names that body, so the
    // object is dropped now and not left for the next rebuild.
    for (ColliderEntry* e : b->triggers) {
        TakeOut(e->solo);
        e->solo.rb.reset();
        e->body = nullptr;
        MarkDirty(*e);
    }
    dirtyBodies_.erase(std::remove(dirtyBodies_.begin(), dirtyBodies_.end(), b), dirtyBodies_.end());
    orderDirty_ = true;
    // The list holds raw pointers to entries, one of which is about to be freed.
    writeOrder_.clear();
    r.entry_ = nullptr;
    size_t i = b->index;
    std::swap(bodies_[i], bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
}

void World::KinematicChanged(Rigidbody& r) {
    BodyEntry* b = r.entry_;
    if (!b) return;
    // RebuildBody sees that the kinematic state changed and loads these stored values into the
    // Bullet body again.
    if (b->proxy.rb) {
        // Keep the motion the body has now: a kinematic body's velocity comes from its moves.
        r.velocity_ = ToGlm(b->proxy.rb->getLinearVelocity());
        r.angularVelocity_ = ToGlm(b->proxy.rb->getAngularVelocity());
    }
    MarkDirty(*b);
    // Its triggers follow other pairing rules now.
    for (ColliderEntry* e : b->triggers) MarkDirty(*e);
}

void World::SeparationGroupChanged(Rigidbody& r) {
    // Pairs are chosen when objects first meet: choose this body's again.
    if (BodyEntry* b = r.entry_) Refresh(b->proxy);
}

void World::Add(Joint& j) {
    if (j.entry_) return;
    auto e = std::make_unique<JointEntry>();
    e->world = this;
    e->comp = &j;
    e->life = j.LifeToken();
    e->index = joints_.size();
    j.entry_ = e.get();
    joints_.push_back(std::move(e));
    structureDirty_ = true;
}

void World::Remove(Joint& j) {
    JointEntry* e = j.entry_;
    if (!e) return;
    BreakJoint(*e);
    j.entry_ = nullptr;
    size_t i = e->index;
    std::swap(joints_[i], joints_.back());
    joints_[i]->index = i;
    joints_.pop_back();
}

// With reframe the joint is fastened anew from the poses at the next build. Without it the old
// frames stay, so changing a limit, say, does not shift the rest pose.
void World::JointChanged(Joint& j, bool reframe) {
    JointEntry* e = j.entry_;
    if (!e) return;
    BreakJoint(*e);
    if (reframe) e->framesTaken = false;
    e->logged = false;
}

}  // namespace vk::physics
