/*
 * Keeps a Bullet dynamics world in step with the scene's colliders, bodies and joints, and turns
 * its results into transform writes, contact callbacks and query hits. Components register an
 * entry, and later changes mark it dirty. Sync compares transform versions to find what moved, and
 * ApplyPending then rebuilds colliders, bodies and joints in that order. Step runs Sync, the
 * simulation, WriteBack, FindContacts and Deliver, while queries catch up through SyncForQuery.
 * Entries own the Bullet objects, and each object's user pointer leads back to the Proxy inside
 * its entry.
 */
#include "engine/physics/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Convert.h"
#include "engine/physics/Geometry.h"

namespace vk::physics {

namespace {

// Rays longer than this are cut to it.
constexpr float kMaxRayLength = 1.0e6f;
// Share of the turning speed lost per second: a body spinning freely at 10 rad/s is down to about
// 9.5 after one second.
constexpr float kAngularDamping = 0.05f;
// A body may fall asleep only while its linear speed and its turning speed are both under these
// two thresholds.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kPi = 3.14159265358979323846f;
// Share of an overlap the solver tries to remove in one step: of a 0.1 deep overlap about 0.02 is
// left after it.
constexpr float kDepenetration = 0.8f;
// RayQuery looks up candidates by bounding box for rays up to this length, and walks the
// broadphase along the ray for longer ones.
constexpr float kShortRay = 2.0f;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

// PutIn stores the pointer. It aims into a heap-allocated entry, so it stays valid when the entry
// vectors are reordered or grow.
Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

// The first serial fills the high 32 bits: (3, 5) gives 0x0000000300000005. Callers pass the
// smaller serial first, so a pair has one key whichever way round Bullet reports it, and the
// serials can be read back with a shift and a mask.
uint64_t PairKey(uint64_t a, uint64_t b) { return (a << 32) | (b & 0xffffffffull); }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The tolerance grows with the scale but never drops below 1e-5: at scale 100 a difference of
// 0.001 still counts as the same, at scale 0.1 only 0.00001 does. This keeps rounding in the world
// scale of a turning hierarchy from forcing shape rebuilds.
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = glm::abs(a - b);
    return d.x <= 1e-5f * std::max(1.0f, std::abs(a.x)) && d.y <= 1e-5f * std::max(1.0f, std::abs(a.y)) &&
           d.z <= 1e-5f * std::max(1.0f, std::abs(a.z));
}

// Positions may differ by up to 1e-6, since the length is compared squared. The outer abs pair
// treats q and -q as equal, because both quaternions stand for the same rotation.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// True for turns below roughly 0.16 degrees: w is the cosine of half the angle, and w and -w mean
// the same rotation.
bool NearIdentity(const btQuaternion& q) { return std::abs(q.w()) > 1.0f - 1e-6f; }

// World pose of a collider's shape: its centre, turned with its object.
btTransform ShapePose(const Collider& c) {
    // The scale reaches only the centre here, through TransformPoint. The size of the shape has
    // the scale built in by BuildShape.
    const Transform& t = c.transform();
    return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(c.Shape().center)));
}

// Reads worldHalf the way BuildShape fills it: half extents for a box, the radius in x for a
// sphere, the radius in x and half the cylinder length in y for a capsule. RebuildBody uses the
// result as the weight of each collider in the centre of mass.
float Volume(const ColliderEntry& e) {
    const glm::vec3& h = e.worldHalf;
    switch (e.comp->Shape().kind) {
        case Collider::ShapeDesc::Kind::Box: return 8.0f * h.x * h.y * h.z;
        case Collider::ShapeDesc::Kind::Sphere: return 4.0f / 3.0f * kPi * h.x * h.x * h.x;
        case Collider::ShapeDesc::Kind::Capsule:
            return kPi * h.x * h.x * 2.0f * h.y + 4.0f / 3.0f * kPi * h.x * h.x * h.x;
    }
    return 1.0f;
}

// Counts the ancestors, so a root object has depth 0. WriteBack sorts by it to write outer bodies
// before the ones below them.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Bullet asks this once, when the boxes of two objects begin to overlap, and keeps the pair until
// they part or one object leaves the world. A change to anything NeedPair reads therefore has no
// effect on existing pairs until Refresh puts the object in again.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const World& w) : world_(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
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
    // Bit j of entry i says whether layer i meets layer j. All bits start set, so each layer
    // collides with every other.
    layerCollides.fill(0xffffffffu);

    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // The step now updates the boxes of active objects only. Static objects count as asleep, so
    // PushSolo has to update the box of a moved one itself.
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

// Nothing is created in Bullet here. The entry is queued and Place does the work at the next
// ApplyPending, so several changes before a step cost one build. Adding a registered collider
// again does nothing.
void World::Add(Collider& c) {
    if (c.entry_) return;
    auto e = std::make_unique<ColliderEntry>();
    e->world = this;
    e->comp = &c;
    // Serials grow and are not handed out again, so a collider that is disabled and enabled comes
    // back as a new one. Contact pairs and pending events tell the two apart by it.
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
    b->index = bodies_.size();
    r.entry_ = b.get();
    MarkDirty(*b);
    // Colliders already in place below it now belong to it.
    for (Collider* c : r.gameObject().GetComponentsInChildren<Collider>())
        if (c->entry_) MarkDirty(*c->entry_);
    bodies_.push_back(std::move(b));
    // The new body has no depth yet, so the write order is sorted again before its next use.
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

void World::Add(Joint& j) {
    if (j.entry_) return;
    auto e = std::make_unique<JointEntry>();
    e->world = this;
    e->comp = &j;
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

// --- Bullet objects -------------------------------------------------------------------------

void World::TakeOut(Proxy& p) {
    if (p.inWorld && p.rb) world_->removeRigidBody(p.rb.get());
    p.inWorld = false;
}

void World::PutIn(Proxy& p) {
    if (p.inWorld || !p.rb) return;
    p.rb->setUserPointer(&p);
    // The groups are left wide open on purpose: with a filter callback installed, PairFilter
    // decides alone which pairs are kept.
    world_->addRigidBody(p.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // A kinematic object that fell asleep would get neither its box nor its velocity updated.
    // Trigger objects under a body get this state only here, as ApplySettings handles just the
    // bodies.
    if (p.rb->isKinematicObject()) p.rb->forceActivationState(DISABLE_DEACTIVATION);
    p.inWorld = true;
}

// Leaving the world deletes the object's pairs and entering it again makes Bullet ask the filter
// anew. An object outside the world is left alone, since it will be asked about when it enters.
void World::Refresh(Proxy& p) {
    if (!p.inWorld) return;
    TakeOut(p);
    PutIn(p);
}

// Undoes Place: afterwards the entry has no Bullet object and no body, and can be placed again or
// freed. It keeps its shape, which BuildShape replaces.
void World::Detach(ColliderEntry& e) {
    if (e.solo.rb) {
        TakeOut(e.solo);
        e.solo.rb.reset();
    }
    if (BodyEntry* b = e.body) {
        auto drop = [&](std::vector<ColliderEntry*>& v) { v.erase(std::remove(v.begin(), v.end(), &e), v.end()); };
        drop(b->solids);
        drop(b->triggers);
        if (e.inBodyShape) {
            // The body's shape holds this collider's shape: out of the world until rebuilt.
            TakeOut(b->proxy);
            b->shapeChildren.clear();
            MarkDirty(*b);
        }
        e.body = nullptr;
    }
    e.inBodyShape = false;
}

// The nearest Rigidbody going up from the collider's own object owns it. If that one is not
// registered in this world the search still stops and sets parked, so the colliders of a disabled
// inner body wait for it and do not pass to an outer one.
BodyEntry* World::BodyFor(const Collider& c, bool* parked) const {
    *parked = false;
    for (const Transform* t = &c.transform(); t; t = t->Parent()) {
        if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>()) {
            if (!r->entry_ || r->entry_->world != this) *parked = true;
            return *parked ? nullptr : r->entry_;
        }
    }
    return nullptr;
}

// Builds the shape at its final world size, because Bullet objects here carry no scale. It returns
// false with no shape when a size is invalid or the scale is zero. builtScale is stored in either
// case, so that later scale changes can be noticed.
bool World::BuildShape(ColliderEntry& e) {
    e.shape.reset();
    Collider::ShapeDesc d = e.comp->Shape();
    glm::vec3 s = glm::abs(e.comp->transform().LossyScale());
    e.builtScale = s;
    bool sizeOk = true;
    std::unique_ptr<btConvexShape> shape;
    switch (d.kind) {
        case Collider::ShapeDesc::Kind::Box: {
            sizeOk = d.size.x > 0 && d.size.y > 0 && d.size.z > 0 && Finite(d.size);
            glm::vec3 h = d.size * 0.5f * s;
            if (sizeOk && h.x > 0 && h.y > 0 && h.z > 0) {
                auto box = std::make_unique<btBoxShape>(ToBt(h));
                // The margin shrinks with thin boxes so that it cannot swallow them: half extents
                // of 1, 1 and 0.05 give 0.0125 in place of 0.04. The outer size of the box stays
                // the same.
                box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
                shape = std::move(box);
                e.worldHalf = h;
            }
            break;
        }
        case Collider::ShapeDesc::Kind::Sphere: {
            sizeOk = d.radius > 0 && std::isfinite(d.radius);
            // A sphere cannot be stretched, so the largest scale axis wins: radius 0.5 under scale
            // (1, 2, 1) becomes 1.
            float r = d.radius * std::max({s.x, s.y, s.z});
            if (sizeOk && r > 0) {
                shape = std::make_unique<btSphereShape>(r);
                e.worldHalf = {r, 0, 0};
            }
            break;
        }
        case Collider::ShapeDesc::Kind::Capsule: {
            sizeOk = d.radius > 0 && d.height >= 0 && std::isfinite(d.radius) && std::isfinite(d.height);
            int axis = std::clamp(d.direction, 0, 2);
            // The height follows the scale of the capsule's own axis, the radius the larger of the
            // other two. Bullet wants the length without the caps: height 2 and radius 0.5 give a
            // cylinder of 1. If the height is less than twice the radius the cylinder is 0 and a
            // sphere remains.
            float r = d.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float h = d.height * s[axis];
            float cylinder = std::max(0.0f, h - 2.0f * r);
            if (sizeOk && r > 0) {
                if (axis == 0) shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                else if (axis == 1) shape = std::make_unique<btCapsuleShape>(r, cylinder);
                else shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                e.worldHalf = {r, cylinder * 0.5f, 0};
            }
            break;
        }
    }
    if (!sizeOk && !e.invalidLogged) {
        log::Error(e.comp->DebugName() + ": the shape has a zero or negative size; it is left out of physics");
        e.invalidLogged = true;
    }
    // A zero scale (an object scaled up from nothing) is not a fault: the shape waits for it.
    if (!shape) return false;
    shape->setUserPointer(&e);
    e.shape = std::move(shape);
    return true;
}

// Gives a collider its own Bullet object: a static one for a collider without a body, a kinematic
// one for a trigger that moves with a body. Needs a built shape.
void World::MakeSolo(ColliderEntry& e) {
    Proxy& p = e.solo;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e.shape.get());
    p.rb = std::make_unique<btRigidBody>(info);
    // The owning body is recorded so that NeedPair can keep a trigger from meeting the solid
    // colliders of its own body.
    p.body = e.body;
    p.solo = &e;
    p.trigger = e.comp->IsTrigger();
    p.layer = e.comp->gameObject().Layer();
    btRigidBody& rb = *p.rb;
    int flags = rb.getCollisionFlags();
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Mass 0 made the object static. Under a body it must be kinematic instead, so that Bullet
    // treats it as something that moves.
    if (e.body) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    btTransform pose = ShapePose(*e.comp);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    PutIn(p);
}

void World::Place(ColliderEntry& e) {
    // Stored before any early return: a collider that has to wait is looked at again by Sync only
    // when its transform changes.
    e.version = e.comp->transform().WorldVersion();
    if (!e.comp->IsAlive()) return;
    bool parked = false;
    BodyEntry* b = BodyFor(*e.comp, &parked);
    if (parked) return;   // its body is disabled: it waits for it
    e.body = b;
    bool hasShape = BuildShape(e);
    // Triggers and colliders without a body stand alone. A solid one under a body gets no object
    // of its own, it becomes part of the body's shape in RebuildBody. Both lists take the collider
    // even when it has no shape yet, as with a zero scale.
    if (e.comp->IsTrigger() || !b) {
        if (b) b->triggers.push_back(&e);
        if (hasShape) MakeSolo(e);
    } else {
        b->solids.push_back(&e);
        MarkDirty(*b);
    }
}

namespace {
// A solid collider on the body's object or below it that is disabled or on an inactive object.
bool HasSolidSwitchedOff(const Rigidbody& r) {
    for (const Collider* c : r.gameObject().GetComponentsInChildren<Collider>(true))
        if (!c->IsTrigger() && !c->IsActiveAndEnabled()) return true;
    return false;
}
}  // namespace

void World::RebuildBody(BodyEntry& b) {
    // Joint frames are given to Bullet relative to the centre of mass, which may move below. The
    // joints become pending here and ApplyPending builds them after the bodies.
    BreakJoints(b);
    TakeOut(b.proxy);
    Rigidbody& r = *b.comp;
    if (!r.IsAlive()) return;
    const Transform& t = r.transform();
    btTransform pose = PoseOf(t);
    btTransform toBody = pose.inverse();

    b.shapeChildren.clear();
    b.childLocal.clear();
    float totalVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (ColliderEntry* e : b.solids) {
        e->inBodyShape = false;
        if (!e->shape || !SameScale(e->builtScale, glm::abs(e->comp->transform().LossyScale()))) BuildShape(*e);
        if (!e->shape) continue;
        btTransform local = toBody * ShapePose(*e->comp);
        // The tiny minimum keeps the division by totalVolume valid when a volume underflows to
        // zero.
        float v = std::max(Volume(*e), 1e-9f);
        totalVolume += v;
        // Colliders weigh by volume, as if all had one density: volume 1 at x = 0 and volume 3 at
        // x = 4 put the centre of mass at x = 3.
        weighted += local.getOrigin() * v;
        b.shapeChildren.push_back(e);
        b.childLocal.push_back(local);
        e->inBodyShape = true;
        e->version = e->comp->transform().WorldVersion();
    }
    if (b.shapeChildren.empty()) {
        // A body that has been simulated, or whose solid colliders are there but switched off,
        // lost them on purpose (at a death, say, even in its first frame): only a body that never
        // had any is an authoring mistake worth a warning.
        if (!b.warned && !b.proxy.rb && !HasSolidSwitchedOff(r)) {
            if (b.solids.empty() && b.triggers.empty())
                log::Warning(r.DebugName() + ": the body has no colliders; it is not simulated");
            else if (!r.IsKinematic() && b.solids.empty())
                log::Warning(r.DebugName() + ": the body has only trigger colliders; it is not simulated");
            b.warned = true;
        }
        return;
    }

    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    // A single shape that is not turned against the body can be used directly, with its centre as
    // the centre of mass. A turned one needs the compound, since the Bullet body keeps the axes of
    // its object. ColliderOf and ForEachShape tell the two cases apart by whether compound is set.
    if (b.shapeChildren.size() == 1 && NearIdentity(b.childLocal[0].getRotation())) {
        b.com = b.childLocal[0].getOrigin();
        shape = b.shapeChildren[0]->shape.get();
    } else {
        b.com = weighted / totalVolume;
        compound = std::make_unique<btCompoundShape>(true, int(b.shapeChildren.size()));
        for (size_t i = 0; i < b.shapeChildren.size(); ++i) {
            btTransform child = b.childLocal[i];
            // Bullet puts a body's centre of mass at its origin, so the children are shifted by
            // it.
            child.setOrigin(child.getOrigin() - b.com);
            compound->addChildShape(child, b.shapeChildren[i]->shape.get());
        }
        shape = compound.get();
    }

    Proxy& p = b.proxy;
    bool fresh = !p.rb;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(r.mass_, nullptr, shape);
        p.rb = std::make_unique<btRigidBody>(info);
    } else {
        p.rb->setCollisionShape(shape);
    }
    // Only now may the old compound be freed, as the Bullet body pointed at it until the shape was
    // replaced above.
    b.compound = std::move(compound);
    p.body = &b;
    p.solo = nullptr;
    p.trigger = false;
    p.layer = r.gameObject().Layer();

    // From here on the Bullet pose is the object's pose moved to the centre of mass. WriteBack
    // takes that offset off again.
    btTransform world = pose * Translation(b.com);
    p.rb->setWorldTransform(world);
    p.rb->setInterpolationWorldTransform(world);
    b.lastPose = world;
    // Read before ApplySettings, which overwrites b.kinematic.
    bool wasKinematic = b.kinematic;
    ApplySettings(b);
    // A body that is merely rebuilt, because a collider joined it for example, keeps the velocity
    // Bullet holds. The stored one counts only for a new body or after a kinematic switch. The
    // factors were set by ApplySettings and remove motion along frozen axes.
    if (fresh || wasKinematic != b.kinematic) {
        p.rb->setLinearVelocity(ToBt(r.velocity_) * p.rb->getLinearFactor());
        p.rb->setAngularVelocity(ToBt(r.angularVelocity_) * p.rb->getAngularFactor());
    }
    if (!b.kinematic) p.rb->setInterpolationLinearVelocity(p.rb->getLinearVelocity());
    PutIn(p);
    if (!b.kinematic) p.rb->activate(true);
    // Marks the current transform as known, otherwise the next Sync would take it for an outside
    // write and teleport the body.
    b.version = t.WorldVersion();
    b.depth = Depth(t);
    orderDirty_ = true;
}

// Carries the component's settings over to the Bullet body, if there is one. RebuildBody calls it
// before PutIn, so that the body enters the world with the right flags. It reads the collision
// shape for the inertia and the continuous detection sizes.
void World::ApplySettings(BodyEntry& b) {
    btRigidBody* rb = b.proxy.rb.get();
    if (!rb) return;
    Rigidbody& r = *b.comp;
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (r.kinematic_) {
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        rb->getCollisionShape()->calculateLocalInertia(r.mass_, inertia);
        rb->setMassProps(r.mass_, inertia);
    }
    // Has to follow setMassProps, which marks a body of mass 0 as static; writing the flags
    // afterwards leaves a kinematic body purely kinematic.
    rb->setCollisionFlags(flags);
    rb->updateInertiaTensor();

    if (r.useGravity_ && !r.kinematic_) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(gravity_));
    } else {
        // The flag is needed besides the zero gravity: without it Bullet would hand the body the
        // world's gravity on entering the world or at the next change of it.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }

    auto free = [&](RigidbodyConstraints f) { return HasAny(r.constraints_, f) ? 0.0f : 1.0f; };
    btVector3 lin(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                  free(RigidbodyConstraints::FreezePositionZ));
    btVector3 ang(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                  free(RigidbodyConstraints::FreezeRotationZ));
    rb->setLinearFactor(lin);
    rb->setAngularFactor(ang);
    // The factors act on forces and impulses, not on speed the body already has, so the frozen
    // part of that speed is removed by hand. With FreezePositionY a velocity of (3, -2, 0) becomes
    // (3, 0, 0).
    if (!r.kinematic_) {
        rb->setLinearVelocity(rb->getLinearVelocity() * lin);
        rb->setAngularVelocity(rb->getAngularVelocity() * ang);
    }
    rb->setDamping(0.0f, kAngularDamping);
    rb->setSleepingThresholds(kSleepLinear, kSleepAngular);

    if (r.detection_ == CollisionDetectionMode::Continuous) {
        btVector3 mn, mx;
        rb->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        // Sizes follow the thinnest side: a sphere of radius 0.1 is swept once it moves more than
        // 0.05 in a step, using an inner sphere of radius 0.04. A threshold of 0, as in the
        // discrete case, turns the sweep off.
        float smallest = std::min({half.x(), half.y(), half.z()});
        rb->setCcdMotionThreshold(smallest * 0.5f);
        rb->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        rb->setCcdMotionThreshold(0.0f);
    }

    // The forced call is required because the plain setter does not leave DISABLE_DEACTIVATION.
    // Without the reset a body that was once kinematic could never fall asleep again.
    if (r.kinematic_) rb->forceActivationState(DISABLE_DEACTIVATION);
    else if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
    b.kinematic = r.kinematic_;
}

// --- keeping up with the scene --------------------------------------------------------------

void World::PushSolo(ColliderEntry& e) {
    btRigidBody& rb = *e.solo.rb;
    btTransform pose = ShapePose(*e.comp);
    rb.setWorldTransform(pose);
    // For a trigger under a body the old interpolation pose stays, because Bullet works out a
    // kinematic object's velocity from the difference between the two poses.
    if (!e.body) rb.setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(&rb);
}

// Applies a transform write to the body. A kinematic body keeps its old interpolation pose, so the
// step turns the move into velocity: 0.1 units in a step of 0.02 s reads as 5 units per second,
// which is what pushes other bodies.
void World::PushBody(BodyEntry& b) {
    btRigidBody& rb = *b.proxy.rb;
    btTransform world = PoseOf(b.comp->transform()) * Translation(b.com);
    rb.setWorldTransform(world);
    if (!b.kinematic) {
        // A teleport: the velocity stays, the move does not count as motion.
        rb.setInterpolationWorldTransform(world);
        rb.activate(true);
    }
    b.lastPose = world;
}

void World::Sync() {
    // Destroyed components read as gone at once; they leave the simulation here rather than at
    // the end of the frame.
    for (size_t i = joints_.size(); i-- > 0;)
        if (!joints_[i]->comp->IsAlive()) Remove(*joints_[i]->comp);
    // Going downwards is safe with the swap in Remove: the entry that moves into the gap comes
    // from the end and has been checked already.
    for (size_t i = bodies_.size(); i-- > 0;)
        if (!bodies_[i]->comp->IsAlive()) Remove(*bodies_[i]->comp);
    for (size_t i = colliders_.size(); i-- > 0;)
        if (!colliders_[i]->comp->IsAlive()) Remove(*colliders_[i]->comp);

    for (auto& owned : colliders_) {
        ColliderEntry& e = *owned;
        if (e.dirty || e.inBodyShape) continue;   // body children are the body's business
        const Transform& t = e.comp->transform();
        unsigned long long v = t.WorldVersion();
        if (!e.solo.inWorld) {
            // Waiting for a body, or for a scale above zero.
            if (v != e.version) MarkDirty(e);
            continue;
        }
        if (e.comp->gameObject().Layer() != e.solo.layer) {
            MarkDirty(e);
            continue;
        }
        if (v == e.version) continue;
        bool parked = false;
        // A body on the collider's own object stays its nearest one wherever the object is moved
        // in the hierarchy, so the walk up the parents is skipped.
        bool sameObjectBody = e.body && &e.body->comp->gameObject() == &e.comp->gameObject();
        if (!SameScale(e.builtScale, glm::abs(t.LossyScale())) ||
            (!sameObjectBody && BodyFor(*e.comp, &parked) != e.body)) {
            MarkDirty(e);
            continue;
        }
        PushSolo(e);
        e.version = v;
    }

    for (auto& owned : bodies_) {
        BodyEntry& b = *owned;
        if (b.dirty || !b.proxy.inWorld) continue;
        const Transform& t = b.comp->transform();
        if (b.comp->gameObject().Layer() != b.proxy.layer) {
            b.proxy.layer = b.comp->gameObject().Layer();
            Refresh(b.proxy);
        }
        unsigned long long v = t.WorldVersion();
        const GameObject* own = &b.comp->gameObject();
        bool rebuild = false;
        // Looks for children that no longer fit the built shape. A new scale or a new owner forces
        // a rebuild; a changed pose within the body can often be handled in place.
        for (size_t i = 0; i < b.shapeChildren.size() && !rebuild; ++i) {
            ColliderEntry& e = *b.shapeChildren[i];
            const Transform& ct = e.comp->transform();
            bool sameObject = &e.comp->gameObject() == own;
            unsigned long long cv = sameObject ? v : ct.WorldVersion();
            // A move of the whole body also changes the world version of its children. Such a
            // child passes the checks below, as its pose relative to the body is the same, and
            // only its version is updated.
            if (cv == e.version) continue;
            if (!SameScale(e.builtScale, glm::abs(ct.LossyScale()))) {
                rebuild = true;
                break;
            }
            if (!sameObject) {
                bool parked = false;
                if (BodyFor(*e.comp, &parked) != &b) {
                    MarkDirty(e);
                    rebuild = true;
                    break;
                }
                btTransform local = PoseOf(t).inverse() * ShapePose(*e.comp);
                if (!SamePose(local, b.childLocal[i])) {
                    // Without a compound the child's centre is the body's centre of mass, so
                    // moving the child means building the body again.
                    if (!b.compound) {
                        rebuild = true;
                        break;
                    }
                    // The child moves inside the compound, while the centre of mass and the
                    // inertia stay as they were at the last rebuild. That keeps animated colliders
                    // cheap.
                    b.childLocal[i] = local;
                    btTransform child = local;
                    child.setOrigin(child.getOrigin() - b.com);
                    b.compound->updateChildTransform(int(i), child, true);
                }
            }
            e.version = cv;
        }
        if (rebuild) {
            MarkDirty(b);
            continue;
        }
        // WriteBack stores the version its own write produced, so a difference here means that
        // something else wrote the transform.
        if (v != b.version) {
            PushBody(b);
            b.version = v;
        }
    }

    ApplyPending();
    syncedFrame_ = Time::FrameCount();
    aabbStale_ = true;
}

// Brings queued changes into the world and returns at once if there are none. The dirty flags are
// cleared before the work on each entry, so an entry marked again during it is queued again.
void World::ApplyPending() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    // Colliders first: they may join or leave bodies, which marks those bodies.
    while (!dirtyColliders_.empty()) {
        std::vector<ColliderEntry*> batch;
        batch.swap(dirtyColliders_);
        for (ColliderEntry* e : batch) {
            e->dirty = false;
            Detach(*e);
            Place(*e);
        }
    }
    std::vector<BodyEntry*> bodies;
    bodies.swap(dirtyBodies_);
    for (BodyEntry* b : bodies) {
        b->dirty = false;
        RebuildBody(*b);
    }
    // Joints come last since they need both bodies in the world. One whose body is absent stays
    // pending and is tried again when the next structural change brings us back here.
    for (auto& j : joints_)
        if (j->pending) BuildJoint(*j);
    // Anything the joints marked waits for the next pass.
    structureDirty_ = !dirtyColliders_.empty() || !dirtyBodies_.empty();
    aabbStale_ = true;
}

// The first query of a frame walks the whole scene, unless a step has done so already. Later ones
// apply only registered changes, so many rays in a frame stay cheap; a transform written in
// between is picked up by the next Sync.
void World::SyncForQuery() {
    if (syncedFrame_ != Time::FrameCount()) {
        Sync();
    } else {
        ApplyPending();
    }
    if (aabbStale_) {
        world_->updateAabbs();
        aabbStale_ = false;
    }
}

// Copies simulated poses into the transforms, outer bodies first, since writing a parent moves the
// objects below it. Kinematic bodies are skipped because their transform leads.
void World::WriteBack() {
    if (orderDirty_) {
        writeOrder_.clear();
        for (auto& b : bodies_) writeOrder_.push_back(b.get());
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
        orderDirty_ = false;
    }
    for (BodyEntry* b : writeOrder_) {
        if (b->kinematic || !b->proxy.inWorld) continue;
        btRigidBody& rb = *b->proxy.rb;
        Transform& t = b->comp->transform();
        const btTransform& now = rb.getWorldTransform();
        bool moved = !SamePose(now, b->lastPose);
        // A body under another body is carried along when that one is written; put it back.
        bool carried = b->depth > 0 && t.WorldVersion() != b->version;
        if (!moved && !carried) continue;
        // Goes from the centre of mass back to the object's origin: with com (0, 1, 0) and an
        // unturned body at (5, 3, 0) the object is placed at (5, 2, 0).
        btTransform pose = now * Translation(-b->com);
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        b->lastPose = now;
        b->version = t.WorldVersion();
        const GameObject* own = &b->comp->gameObject();
        // Children on other objects moved along with the body. Storing their new versions saves
        // Sync from checking each of them at the next step.
        for (ColliderEntry* e : b->shapeChildren)
            if (&e->comp->gameObject() != own) e->version = e->comp->transform().WorldVersion();
    }
}

// --- stepping and contacts ------------------------------------------------------------------

void World::Step(float dt) {
    Sync();
    // Velocities are kept from before the solver runs, because a collision event should report the
    // speed of the impact and not what is left after it.
    for (auto& b : bodies_)
        b->preStepVelocity = b->proxy.inWorld ? ToGlm(b->proxy.rb->getLinearVelocity()) : glm::vec3(0.0f);
    // Zero substeps makes Bullet advance by exactly dt in one go, without collecting time or
    // interpolating poses.
    world_->stepSimulation(dt, 0, dt);
    WriteBack();
    aabbStale_ = true;
    std::vector<Event> events;
    events.swap(events_);   // a callback that steps again gets fresh scratch
    events.clear();
    FindContacts(events);
    Deliver(events);
    events.clear();
    events_.swap(events);
}

// Finds the collider behind a contact. For a compound the child index selects it, which works
// because RebuildBody fills shapeChildren and the compound in the same order. A single shape
// ignores the index.
ColliderEntry* World::ColliderOf(const btCollisionObject* o, int childIndex) const {
    const Proxy* p = ProxyOf(o);
    if (!p) return nullptr;
    if (p->solo) return p->solo;
    if (!p->body) return nullptr;
    const auto& children = p->body->shapeChildren;
    if (children.empty()) return nullptr;
    if (!p->body->compound) return children[0];
    if (childIndex < 0 || size_t(childIndex) >= children.size()) return nullptr;
    return children[size_t(childIndex)];
}

// The rules for a pair, in order: never within one body, only on layers that collide, and never
// between two objects without a body. A trigger then meets everything left, while solid pairs need
// at least one dynamic body, so kinematic against static makes no contact.
bool World::NeedPair(const Proxy& a, const Proxy& b) const {
    if (a.body && a.body == b.body) return false;
    if (((layerCollides[size_t(a.layer)] >> unsigned(b.layer)) & 1u) == 0) return false;
    if (!a.body && !b.body) return false;
    if (a.trigger || b.trigger) return true;
    return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

glm::vec3 World::VelocityOf(const ColliderEntry& e) const {
    const BodyEntry* b = e.body;
    if (!b || !b->proxy.rb) return glm::vec3(0.0f);
    // The step itself computes a kinematic body's velocity from its move, so the current value is
    // the right one there. For a dynamic body the solver has already changed it.
    return b->kinematic ? ToGlm(b->proxy.rb->getLinearVelocity()) : b->preStepVelocity;
}

// Collects the touches of this step, reduces them to one per pair and compares them with those of
// the last step. Pairs only in the old list become exits, pairs only in the new one enters, and
// pairs in both give no event.
void World::FindContacts(std::vector<Event>& events) {
    std::vector<Touch>& now = found_;
    now.clear();
    int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int n = m->getNumContacts();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Nothing was destroyed or changed since the sync before the step: the proxies' view
            // of their colliders is current.
            ColliderEntry* a = ColliderOf(m->getBody0(), pt.m_index0);
            ColliderEntry* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            // Solid pairs touch as soon as Bullet keeps a contact point for them (it already acts
            // on points a little apart); a trigger needs the shapes to overlap.
            bool trigger = ProxyOf(m->getBody0())->trigger || ProxyOf(m->getBody1())->trigger;
            if (trigger && pt.getDistance() > 0.0f) continue;
            glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);   // from b towards a
            // The lower serial always becomes a. The normal is turned with the swap, so it keeps
            // pointing from b towards a.
            if (a->serial > b->serial) {
                std::swap(a, b);
                normal = -normal;
            }
            glm::vec3 point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
            // The last field numbers the points as they are found. The sort below is not stable,
            // and this number makes the first point of each pair win every time.
            now.push_back({PairKey(a->serial, b->serial), a, b, trigger, point, normal, uint32_t(now.size())});
        }
    }
    // One entry per pair, the first point found.
    std::sort(now.begin(), now.end(),
              [](const Touch& x, const Touch& y) { return x.key < y.key || (x.key == y.key && x.found < y.found); });
    now.erase(std::unique(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key == y.key; }),
              now.end());

    std::sort(removedSerials_.begin(), removedSerials_.end());
    auto removed = [&](uint64_t serial) {
        return std::binary_search(removedSerials_.begin(), removedSerials_.end(), serial);
    };
    // Exits come before enters, each in key order.
    enters_.clear();
    auto event = [&](bool enter, const Touch& t) {
        (enter ? enters_ : events)
            .push_back({enter, t.trigger, t.a->comp, t.b->comp, t.key >> 32, t.key & 0xffffffffull, t.point, t.normal,
                        VelocityOf(*t.a), VelocityOf(*t.b)});
    };
    // Both lists are sorted by key, so exits and enters come out in key order.
    size_t i = 0, j = 0;
    // Walks both sorted lists together. With old keys 1 and 3 and new keys 3 and 4 it reports an
    // exit for 1, passes over 3 and reports an enter for 4.
    while (i < touching_.size() || j < now.size()) {
        if (j == now.size() || (i < touching_.size() && touching_[i].key < now[j].key)) {
            const Touch& t = touching_[i++];
            // A collider that left the world ends its contacts without an exit.
            if (!removed(t.key >> 32) && !removed(t.key & 0xffffffffull)) event(false, t);
        } else if (i == touching_.size() || now[j].key < touching_[i].key) {
            event(true, now[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    // The new touches become the old ones for the next step, and the previous buffer is reused as
    // scratch. The removed serials have served their purpose only after the walk above and must
    // not be cleared sooner.
    touching_.swap(now);
    removedSerials_.clear();
    for (Event& e : enters_) events.push_back(std::move(e));
    enters_.clear();
}

namespace {

// Calls f on every live component of the collider's object and, when its body sits on another
// object, of the body's object.
template <class F>
void ForReceivers(Collider& self, F&& f) {
    // The second object is used only if it differs from the first, so no component is called twice
    // for one event.
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* body = self.AttachedRigidbody(); body && &body->gameObject() != objects[0])
        objects[1] = &body->gameObject();
    for (GameObject* o : objects) {
        if (!o || !o->IsAlive()) continue;
        // The receivers as they are now: a callback may add or remove components.
        constexpr size_t kInline = 16;
        // Up to 16 components fit on the stack, so common objects need no allocation. Each one is
        // asked whether it is alive right before its call, because an earlier callback may have
        // destroyed it.
        Component* inlineList[kInline];
        std::vector<Component*> longList;
        const auto& all = o->Components();
        Component** list = inlineList;
        if (all.size() > kInline) {
            longList.resize(all.size());
            list = longList.data();
        }
        const size_t n = all.size();
        for (size_t i = 0; i < n; ++i) list[i] = all[i].get();
        for (size_t i = 0; i < n; ++i)
            if (list[i]->IsAlive()) f(*list[i]);
    }
}

}  // namespace

void World::Deliver(const std::vector<Event>& events) {
    if (events.empty()) return;
    Engine& engine = Engine::Current();
    for (const Event& ev : events) {
        // Runs before each side, since a callback may remove either collider. Comparing serials
        // also rejects a collider that was disabled and enabled in between: it has a new entry,
        // and the event belonged to the old one.
        auto valid = [&] {
            Collider* a = ev.a.Get();
            Collider* b = ev.b.Get();
            return a && b && a->entry_ && a->entry_->serial == ev.serialA && b->entry_ &&
                   b->entry_->serial == ev.serialB;
        };
        for (int side = 0; side < 2; ++side) {
            if (!valid()) break;
            Collider& self = side == 0 ? *ev.a.Get() : *ev.b.Get();
            Collider& other = side == 0 ? *ev.b.Get() : *ev.a.Get();
            if (ev.trigger) {
                const char* what = ev.enter ? "OnTriggerEnter" : "OnTriggerExit";
                ForReceivers(self, [&](Component& c) {
                    engine.Guard(&c, what, [&] {
                        if (ev.enter) c.OnTriggerEnter(other);
                        else c.OnTriggerExit(other);
                    });
                });
                continue;
            }
            Collision col;
            col.other_ = &other;
            col.otherBody_ = other.AttachedRigidbody();
            col.self_ = &self;
            col.point = ev.point;
            // Seen from either side the normal points from the other collider towards the
            // receiver, and the relative velocity is the other's minus its own. If b falls on a
            // resting a at (0, -5, 0), a reads (0, -5, 0) and b reads (0, 5, 0).
            col.normal = side == 0 ? ev.normal : -ev.normal;
            col.relativeVelocity = side == 0 ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
            const char* what = ev.enter ? "OnCollisionEnter" : "OnCollisionExit";
            ForReceivers(self, [&](Component& c) {
                engine.Guard(&c, what, [&] {
                    if (ev.enter) c.OnCollisionEnter(col);
                    else c.OnCollisionExit(col);
                });
            });
        }
    }
}

// --- queries --------------------------------------------------------------------------------

bool World::Accepts(const ColliderEntry& e, int layerMask, QueryTriggers triggers) const {
    if (!e.comp->IsAlive()) return false;
    if (triggers == QueryTriggers::Ignore && e.comp->IsTrigger()) return false;
    // Layer n is accepted when bit n of the mask is set: a mask of 5 lets layers 0 and 2 through.
    return (uint32_t(layerMask) >> unsigned(e.comp->gameObject().Layer())) & 1u;
}

namespace {

// Calls f(collider, shape, world pose) for each collider behind a Bullet object.
template <class F>
void ForEachShape(const btCollisionObject* o, F&& f) {
    // A body's compound children carry poses relative to the centre of mass, so they are
    // multiplied with the object's pose. The size check guards against a child list that has been
    // cleared while the compound still exists.
    const Proxy* p = ProxyOf(o);
    if (!p) return;
    const btTransform& pose = o->getWorldTransform();
    if (p->solo) {
        f(*p->solo, *o->getCollisionShape(), pose);
        return;
    }
    if (!p->body) return;
    const BodyEntry& b = *p->body;
    if (b.compound) {
        for (int i = 0; i < b.compound->getNumChildShapes() && size_t(i) < b.shapeChildren.size(); ++i)
            f(*b.shapeChildren[size_t(i)], *b.compound->getChildShape(i), pose * b.compound->getChildTransform(i));
    } else if (!b.shapeChildren.empty()) {
        f(*b.shapeChildren[0], *o->getCollisionShape(), pose);
    }
}

struct RayHitRecord {
    ColliderEntry* entry;
    RayResult result;
};

// Tests the ray exactly against every shape whose broadphase box the ray crosses.
class RayCandidates final : public btBroadphaseRayCallback {
public:
    RayCandidates(const World& w, int mask, QueryTriggers triggers, const btVector3& from, const btVector3& dir,
                  float length, bool all)
        : world_(w), mask_(mask), triggers_(triggers), from_(from), dir_(dir), length_(length), all_(all) {
        for (int i = 0; i < 3; ++i) {
            // These fields drive Bullet's box test along the ray. An axis the ray does not move on
            // gets a very large inverse in place of a division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
        // A null entry means no hit so far, while t starts at the full length as the first limit.
        closest.entry = nullptr;
        closest.result.t = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachShape(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                     [&](ColliderEntry& e, const btCollisionShape& shape, const btTransform& pose) {
                         // Shape first: most candidates miss, and the shape is at hand.
                         RayResult r;
                         // When only the nearest hit is wanted, the best distance found so far is
                         // passed as the limit, so it shrinks with each closer hit.
                         if (!RayShape(shape, pose, from_, dir_, all_ ? length_ : closest.result.t, r)) return;
                         if (!world_.Accepts(e, mask_, triggers_)) return;
                         if (all_) all.push_back({&e, r});
                         else if (!closest.entry || r.t < closest.result.t) closest = {&e, r};
                     });
        return true;
    }

    RayHitRecord closest;              // the nearest hit, when not collecting all
    std::vector<RayHitRecord> all;

private:
    const World& world_;
    int mask_;
    QueryTriggers triggers_;
    btVector3 from_, dir_;
    float length_;
    bool all_;
};

// Collects the colliders whose exact shape touches the sphere. Each collider is a single shape
// behind one Bullet object, so it appears at most once per query.
class SphereCandidates final : public btBroadphaseAabbCallback {
public:
    SphereCandidates(const World& w, int mask, QueryTriggers triggers, const btVector3& center, float radius)
        : world_(w), mask_(mask), triggers_(triggers), center_(center), radius_(radius) {}

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachShape(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                     [&](ColliderEntry& e, const btCollisionShape& shape, const btTransform& pose) {
                         if (SphereTouchesShape(shape, pose, center_, radius_) && world_.Accepts(e, mask_, triggers_))
                             found.push_back(e.comp);
                     });
        return true;
    }

    std::vector<Collider*> found;

private:
    const World& world_;
    int mask_;
    QueryTriggers triggers_;
    btVector3 center_;
    float radius_;
};

}  // namespace

// Shared by both ray calls. In the nearest mode the hit goes to closest and the returned list
// stays empty, which spares an allocation per ray. In the other mode all hits are returned, sorted
// by distance.
std::vector<RaycastHit> World::RayQuery(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                        int layerMask, QueryTriggers triggers, bool all, RaycastHit* closest) {
    float len = glm::length(direction);
    float range = std::min(maxDistance, kMaxRayLength);
    // The comparisons are negated so that NaN fails them too. An infinite maxDistance is fine, as
    // it was cut to kMaxRayLength; a zero direction or a range of 0 gives no hits.
    if (!(len > 1e-12f) || !Finite(origin) || !Finite(direction) || !(range > 0)) return {};
    SyncForQuery();
    // With a unit direction the ray parameter is the distance in world units, whatever length the
    // caller's vector had.
    glm::vec3 dir = direction / len;
    RayCandidates cb(*this, layerMask, triggers, ToBt(origin), ToBt(dir), range, all);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * range);
    if (range <= kShortRay) {
        // A short ray (a bullet's step) finds its candidates faster by its bounding box.
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        world_->getBroadphase()->aabbTest(lo, hi, cb);
    } else {
        world_->getBroadphase()->rayTest(from, to, cb);
    }
    auto toHit = [&](const RayHitRecord& r) {
        RaycastHit h;
        h.collider = r.entry->comp;
        h.distance = r.result.t;
        h.point = origin + dir * h.distance;
        h.normal = ToGlm(r.result.normal);
        return h;
    };
    if (!all) {
        if (cb.closest.entry && closest) *closest = toHit(cb.closest);
        if (cb.closest.entry && !closest) return {toHit(cb.closest)};
        return {};
    }
    std::stable_sort(cb.all.begin(), cb.all.end(), [](const RayHitRecord& a, const RayHitRecord& b) {
        if (a.result.t != b.result.t) return a.result.t < b.result.t;
        // Hits at equal distance are ordered by serial, so the result does not depend on the order
        // in which the broadphase visits objects.
        return a.entry->serial < b.entry->serial;
    });
    std::vector<RaycastHit> out;
    out.reserve(cb.all.size());
    for (const RayHitRecord& r : cb.all) out.push_back(toHit(r));
    return out;
}

bool World::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                    int layerMask, QueryTriggers triggers) {
    RaycastHit found;
    found.collider = nullptr;
    RayQuery(origin, direction, maxDistance, layerMask, triggers, false, &found);
    if (!found.collider) return false;
    if (hit) *hit = found;
    return true;
}

std::vector<RaycastHit> World::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                          int layerMask, QueryTriggers triggers) {
    return RayQuery(origin, direction, maxDistance, layerMask, triggers, true, nullptr);
}

std::vector<Collider*> World::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                            QueryTriggers triggers) {
    // A radius of 0 is allowed and tests a point. Negative, infinite or NaN input returns an empty
    // list before any syncing is done.
    if (!(radius >= 0) || !std::isfinite(radius) || !Finite(center)) return {};
    SyncForQuery();
    SphereCandidates cb(*this, layerMask, triggers, ToBt(center), radius);
    btVector3 r(radius, radius, radius);
    world_->getBroadphase()->aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
    // The move is written out because a member of a local object would otherwise be copied on
    // return.
    return std::move(cb.found);
}

// --- joints ---------------------------------------------------------------------------------

void World::BreakJoints(BodyEntry& b) {
    // Works on a copy, because BreakJoint erases from the list being walked.
    std::vector<JointEntry*> list = b.joints;
    for (JointEntry* j : list) BreakJoint(*j);
}

// Takes the constraint out and leaves the joint pending for the next ApplyPending. The frames are
// kept, so a joint rebuilt with its body holds the same relative pose as before and not the one
// the bodies happen to be in.
void World::BreakJoint(JointEntry& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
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
    // Crosses with the x axis unless v lies close to it, where the result would be nearly zero: v
    // = (1, 0, 0) uses the y axis and gives (0, 0, 1).
    btVector3 p = std::abs(v.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    return v.cross(p).normalized();
}

// Turns a local axis into a world unit vector. A zero axis has no direction, so the fallback is
// used.
btVector3 WorldAxis(const Transform& t, const glm::vec3& local, const btVector3& fallback) {
    glm::vec3 w = t.Rotation() * local;
    float len = glm::length(w);
    return len > 1e-6f ? ToBt(w / len) : fallback;
}

}  // namespace

void World::BuildJoint(JointEntry& j) {
    Joint& jc = *j.comp;
    if (!jc.IsAlive()) return;
    // Logs the reason once, until JointChanged clears the flag. The joint stays pending, so it is
    // tried again later without repeating the message.
    auto fail = [&](const std::string& why) {
        if (!j.logged) log::Error(jc.DebugName() + ": " + why + "; the joint is left out");
        j.logged = true;
    };
    Rigidbody* ra = jc.GetComponent<Rigidbody>();
    if (!ra) return fail("there is no Rigidbody on its object");
    BodyEntry* a = ra->entry_;
    if (!a || a->world != this || !a->proxy.inWorld) return;   // waits for its body
    BodyEntry* b = nullptr;
    // Tells a joint whose connected body is gone from one that never had any. The first is an
    // error, the second is fastened to the world.
    if (jc.hasConnection_) {
        Rigidbody* rb = jc.connected_.Get();
        if (!rb) return fail("its connected body has been destroyed");
        if (rb == ra) return fail("it is connected to its own body");
        b = rb->entry_;
        if (!b || b->world != this || !b->proxy.inWorld) return;
    }

    // Frames are taken once, from the poses at the first successful try, and kept relative to the
    // objects and not to their centres of mass. They therefore stay right when a rebuild moves the
    // centre of mass.
    if (!j.framesTaken) {
        const Transform& t = jc.transform();
        btVector3 axis = WorldAxis(t, jc.axis_, btVector3(1, 0, 0));
        btQuaternion rot;
        if (auto* cj = dynamic_cast<CharacterJoint*>(&jc)) {
            // Twist about x, swing 1 about z, swing 2 about y.
            btVector3 swing = WorldAxis(t, cj->SwingAxis(), AnyPerpendicular(axis));
            // Removes the part of the swing axis that lies along the twist axis, as the frame
            // needs right angles: axis (1, 0, 0) and swing (0.6, 0, 0.8) leave (0, 0, 0.8),
            // normalized to (0, 0, 1). If nothing is left, any perpendicular will do.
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
        // Without a second body the frame stays in world space, which suits Bullet's fixed body at
        // the origin.
        j.frameB = b ? PoseOf(b->comp->transform()).inverse() * frame : frame;
        j.framesTaken = true;
    }

    // The kept frames are moved to the current centres of mass, which is where Bullet has the
    // origin of its bodies.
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
        // Limits of -20 and 70 degrees become a frame turned by 25 degrees with a range of 45 to
        // either side.
        btTransform midA = inA * btTransform(btQuaternion(btVector3(1, 0, 0), Radians((low + high) * 0.5f)));
        auto ct = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, midA, inB);
        ct->setLimit(Radians(std::max(0.0f, cj->Swing1Limit())), Radians(std::max(0.0f, cj->Swing2Limit())),
                     Radians((high - low) * 0.5f));
        c = std::move(ct);
    } else {
        c = std::make_unique<btFixedConstraint>(bodyA, bodyB, inA, inB);
    }
    // The second argument switches off collisions between the two joined bodies, hence the
    // negation.
    world_->addConstraint(c.get(), !jc.enableCollision_);
    j.constraint = std::move(c);
    j.a = a;
    j.b = b;
    // Both bodies list the joint, so that rebuilding or removing either one breaks it first.
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    j.pending = false;
    // A sleeping body would ignore the new constraint until something else woke it.
    bodyA.activate(true);
    if (b) bodyB.activate(true);
}

}  // namespace vk::physics
