#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Convert.h"
#include "engine/physics/World.h"
#include "engine/physics/WorldHelpers.h"

namespace vk::physics {

namespace {

constexpr float kAngularDamping = 0.05f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    if (a == b) return true;   // the usual answer, without the sums
    glm::vec3 d = glm::abs(a - b);
    return d.x <= 1e-5f * std::max(1.0f, std::abs(a.x)) && d.y <= 1e-5f * std::max(1.0f, std::abs(a.y)) &&
           d.z <= 1e-5f * std::max(1.0f, std::abs(a.z));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// The pose a body was last pushed with or written back from. (What LastPoseUnit found holds for
// as long as the basis stays the same.)
void SetLastPose(BodyEntry& b, const btTransform& pose) {
    if (!SameBasis(pose.getBasis(), b.lastPose.getBasis())) b.lastPoseUnit = -1;
    b.lastPose = pose;
}

// Whether its rotation reads as a quaternion of length 1: a pose compared with itself is the same
// pose only then (SamePose). Worked out once for each last pose, when it is first asked.
bool LastPoseUnit(BodyEntry& b) {
    if (b.lastPoseUnit < 0) {
        const btQuaternion q = b.lastPose.getRotation();
        b.lastPoseUnit = std::abs(std::abs(q.dot(q)) - 1.0f) < 1e-7f ? 1 : 0;
    }
    return b.lastPoseUnit == 1;
}

bool NearIdentity(const btQuaternion& q) { return std::abs(q.w()) > 1.0f - 1e-6f; }

// World pose of a collider's shape: its centre, turned with its object.
btTransform ShapePose(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(c.Shape().center)));
}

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

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

}  // namespace

// --- Bullet objects -------------------------------------------------------------------------

void World::TakeOut(Proxy& p) {
    if (p.inWorld && p.rb) world_->removeRigidBody(p.rb.get());
    p.inWorld = false;
}

void World::PutIn(Proxy& p) {
    if (p.inWorld || !p.rb) return;
    p.rb->setUserPointer(&p);
    // The body of a separation group joins its group's tree in the broadphase; its triggers stay
    // ordinary, as they meet the other members.
    p.group = p.body && !p.solo && !p.trigger ? p.body->comp->separationGroup_ : 0;
    p.rb->KeepBox(p.group > 0);
    const size_t layer = size_t(p.layer);
    world_->addRigidBody(p.rb.get(), int(1u << unsigned(layer)), int(layerCollides[layer]));
    if (p.rb->isKinematicObject()) p.rb->forceActivationState(DISABLE_DEACTIVATION);
    p.inWorld = true;
}

void World::Refresh(Proxy& p) {
    if (!p.inWorld) return;
    TakeOut(p);
    PutIn(p);
}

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
                box->setMargin(std::min(0.04f, 0.25f * std::min({h.x, h.y, h.z})));
                shape = std::move(box);
                e.worldHalf = h;
            }
            break;
        }
        case Collider::ShapeDesc::Kind::Sphere: {
            sizeOk = d.radius > 0 && std::isfinite(d.radius);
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

void World::MakeSolo(ColliderEntry& e) {
    Proxy& p = e.solo;
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, e.shape.get());
    p.rb = std::make_unique<Body>(info);
    p.body = e.body;
    p.solo = &e;
    p.trigger = e.comp->IsTrigger();
    p.layer = e.comp->gameObject().Layer();
    btRigidBody& rb = *p.rb;
    int flags = rb.getCollisionFlags();
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (e.body) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    btTransform pose = ShapePose(*e.comp);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    PutIn(p);
}

void World::Place(ColliderEntry& e) {
    e.version = e.comp->transform().WorldVersion();
    if (!e.comp->IsAlive()) return;
    bool parked = false;
    BodyEntry* b = BodyFor(*e.comp, &parked);
    if (parked) return;   // its body is disabled: it waits for it
    e.body = b;
    bool hasShape = BuildShape(e);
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
    BreakJoints(b);
    TakeOut(b.proxy);
    Rigidbody& r = *b.comp;
    if (!r.IsAlive()) return;
    const Transform& t = r.transform();
    btTransform pose = PoseOf(t);
    btTransform toBody = pose.inverse();

    b.shapeChildren.clear();
    b.childLocal.clear();
    b.ownChildren = false;
    b.ownScale = glm::abs(t.LossyScale());
    b.foreignChildren.clear();
    float totalVolume = 0.0f;
    btVector3 weighted(0, 0, 0);
    for (ColliderEntry* e : b.solids) {
        e->inBodyShape = false;
        if (!e->shape || !SameScale(e->builtScale, glm::abs(e->comp->transform().LossyScale()))) BuildShape(*e);
        if (!e->shape) continue;
        btTransform local = toBody * ShapePose(*e->comp);
        float v = std::max(Volume(*e), 1e-9f);
        totalVolume += v;
        weighted += local.getOrigin() * v;
        b.shapeChildren.push_back(e);
        b.childLocal.push_back(local);
        if (&e->comp->gameObject() == b.object) b.ownChildren = true;
        else b.foreignChildren.push_back(b.shapeChildren.size() - 1);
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
    if (b.shapeChildren.size() == 1 && NearIdentity(b.childLocal[0].getRotation())) {
        b.com = b.childLocal[0].getOrigin();
        shape = b.shapeChildren[0]->shape.get();
    } else {
        b.com = weighted / totalVolume;
        compound = std::make_unique<btCompoundShape>(true, int(b.shapeChildren.size()));
        for (size_t i = 0; i < b.shapeChildren.size(); ++i) {
            btTransform child = b.childLocal[i];
            child.setOrigin(child.getOrigin() - b.com);
            compound->addChildShape(child, b.shapeChildren[i]->shape.get());
        }
        shape = compound.get();
    }

    Proxy& p = b.proxy;
    bool fresh = !p.rb;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(r.mass_, nullptr, shape);
        p.rb = std::make_unique<Body>(info);
    } else {
        p.rb->setCollisionShape(shape);
    }
    p.rb->ShapeChanged();
    b.compound = std::move(compound);
    p.body = &b;
    p.solo = nullptr;
    p.trigger = false;
    p.layer = r.gameObject().Layer();

    btTransform world = Shifted(pose, b.com);
    p.rb->setWorldTransform(world);
    p.rb->setInterpolationWorldTransform(world);
    SetLastPose(b, world);
    bool wasKinematic = b.kinematic;
    ApplySettings(b);
    if (fresh || wasKinematic != b.kinematic) {
        p.rb->setLinearVelocity(ToBt(r.velocity_) * p.rb->getLinearFactor());
        p.rb->setAngularVelocity(ToBt(r.angularVelocity_) * p.rb->getAngularFactor());
    }
    if (!b.kinematic) p.rb->setInterpolationLinearVelocity(p.rb->getLinearVelocity());
    PutIn(p);
    if (!b.kinematic) p.rb->activate(true);
    b.version = t.WorldVersion();
    b.depth = Depth(t);
    orderDirty_ = true;
}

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
    rb->setCollisionFlags(flags);
    rb->updateInertiaTensor();

    if (r.useGravity_ && !r.kinematic_) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(gravity_));
    } else {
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
    b.free = {lin.x(), lin.z()};
    b.mobility = b.free == glm::vec2(0.0f) ? 0.0f : rb->getInvMass();
    // A body that cannot turn needs no gyroscopic term (Bullet works one out for every body).
    if (ang.isZero()) rb->setFlags(rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else rb->setFlags(rb->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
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
        float smallest = std::min({half.x(), half.y(), half.z()});
        rb->setCcdMotionThreshold(smallest * 0.5f);
        rb->setCcdSweptSphereRadius(smallest * 0.4f);
    } else {
        rb->setCcdMotionThreshold(0.0f);
    }

    if (r.kinematic_) rb->forceActivationState(DISABLE_DEACTIVATION);
    else if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
    b.kinematic = r.kinematic_;
}

// --- keeping up with the scene --------------------------------------------------------------

void World::PushSolo(ColliderEntry& e) {
    btRigidBody& rb = *e.solo.rb;
    btTransform pose = ShapePose(*e.comp);
    rb.setWorldTransform(pose);
    if (!e.body) rb.setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(&rb);
}

void World::PushBody(BodyEntry& b) {
    Body& rb = *b.proxy.rb;
    btTransform world = Shifted(PoseOf(b.comp->transform()), b.com);
    rb.setWorldTransform(world);
    if (!b.kinematic) {
        // A teleport: the velocity stays, the move does not count as motion.
        rb.setInterpolationWorldTransform(world);
        rb.Wake();
    }
    SetLastPose(b, world);
}

void World::Sync() {
    DropDestroyed();
    Mirror();
}

void World::DropDestroyed() {
    // Destroyed components read as gone at once; they leave the simulation here rather than at
    // the end of the frame. Nothing died since the last look: nothing to look for.
    if (Object::Deaths() == deathsSeen_) return;
    deathsSeen_ = Object::Deaths();
    for (size_t i = joints_.size(); i-- > 0;)
        if (!joints_[i]->life->alive) Remove(*joints_[i]->comp);
    for (size_t i = bodies_.size(); i-- > 0;)
        if (!bodies_[i]->life->alive) Remove(*bodies_[i]->comp);
    for (size_t i = colliders_.size(); i-- > 0;)
        if (!colliders_[i]->life->alive) Remove(*colliders_[i]->comp);
}

void World::Mirror() {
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
        bool sameObjectBody = e.body && &e.body->comp->gameObject() == &e.comp->gameObject();
        if (!SameScale(e.builtScale, glm::abs(t.LossyScale())) ||
            (!sameObjectBody && BodyFor(*e.comp, &parked) != e.body)) {
            MarkDirty(e);
            continue;
        }
        PushSolo(e);
        e.version = v;
    }

    const size_t count = bodies_.size();
    for (size_t k = 0; k < count; ++k) {
        BodyEntry& b = *bodies_[k];
        // The entries, and then their transforms and objects, asked for a few bodies ahead: a
        // crowd's lie apart in memory.
        if (k + 8 < count) __builtin_prefetch(bodies_[k + 8].get());
        if (k + 4 < count) {
            const BodyEntry& ahead = *bodies_[k + 4];
            __builtin_prefetch(ahead.transform);
            __builtin_prefetch(ahead.object);
        }
        if (b.dirty || !b.proxy.inWorld) continue;
        const Transform& t = *b.transform;
        if (b.object->Layer() != b.proxy.layer) {
            b.proxy.layer = b.object->Layer();
            Refresh(b.proxy);
        }
        unsigned long long v = t.WorldVersion();
        // Its own object has not moved since it was last pushed or written back, and no collider
        // of its shape sits on another object: nothing of it changed (a scale change comes with a
        // new version too).
        if (v == b.version && b.foreignChildren.empty()) continue;
        bool rebuild = v != b.version && b.ownChildren && !SameScale(b.ownScale, glm::abs(t.LossyScale()));
        for (size_t k = 0; k < b.foreignChildren.size() && !rebuild; ++k) {
            const size_t i = b.foreignChildren[k];
            ColliderEntry& e = *b.shapeChildren[i];
            const Transform& ct = e.comp->transform();
            unsigned long long cv = ct.WorldVersion();
            if (cv == e.version) continue;
            if (!SameScale(e.builtScale, glm::abs(ct.LossyScale()))) {
                rebuild = true;
                break;
            }
            bool parked = false;
            if (BodyFor(*e.comp, &parked) != &b) {
                MarkDirty(e);
                rebuild = true;
                break;
            }
            btTransform local = PoseOf(t).inverse() * ShapePose(*e.comp);
            if (!SamePose(local, b.childLocal[i])) {
                if (!b.compound) {
                    rebuild = true;
                    break;
                }
                b.childLocal[i] = local;
                btTransform child = local;
                child.setOrigin(child.getOrigin() - b.com);
                b.compound->updateChildTransform(int(i), child, true);
                b.proxy.rb->ForgetBox();   // the shape's box changed where the body stays
            }
            e.version = cv;
        }
        if (rebuild) {
            MarkDirty(b);
            continue;
        }
        if (v != b.version) {
            PushBody(b);
            b.version = v;
        }
    }

    ApplyPending();
    syncedFrame_ = Time::FrameCount();
    aabbStale_ = true;
}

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
    for (auto& j : joints_)
        if (j->pending) BuildJoint(*j);
    // Anything the joints marked waits for the next pass.
    structureDirty_ = !dirtyColliders_.empty() || !dirtyBodies_.empty();
    aabbStale_ = true;
}

void World::SyncForQuery() {
    if (syncedFrame_ != Time::FrameCount()) {
        // Destroyed components may stay in until the next step: a query already turns them
        // down (Accepts), and the memory of a destroyed component lasts to the end of its frame.
        Mirror();
    } else {
        ApplyPending();
    }
    if (aabbStale_) {
        world_->updateAabbs();
        aabbStale_ = false;
    }
}

void World::WriteBack() {
    if (orderDirty_) {
        writeOrder_.clear();
        for (auto& b : bodies_) writeOrder_.push_back(b.get());
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
        orderDirty_ = false;
    }
    const size_t count = writeOrder_.size();
    for (size_t k = 0; k < count; ++k) {
        BodyEntry* b = writeOrder_[k];
        // As in Mirror: the entries, then their Bullet poses, last poses and transforms, a few
        // bodies ahead.
        if (k + 8 < count) __builtin_prefetch(writeOrder_[k + 8]);
        if (k + 4 < count) {
            const BodyEntry* ahead = writeOrder_[k + 4];
            if (const Body* rb = ahead->proxy.rb.get()) {
                const char* pose = reinterpret_cast<const char*>(&rb->getWorldTransform());
                __builtin_prefetch(pose);
                __builtin_prefetch(pose + 64);
            }
            __builtin_prefetch(&ahead->lastPose);
            __builtin_prefetch(ahead->transform);
        }
        if (b->kinematic || !b->proxy.inWorld) continue;
        btRigidBody& rb = *b->proxy.rb;
        Transform& t = b->comp->transform();
        const btTransform& now = rb.getWorldTransform();
        // A body that does not turn (every soldier) keeps the basis it was given to the bit: then
        // only its origin and what its rotation read as when it was set need looking at.
        const bool turned = !SameBasis(now.getBasis(), b->lastPose.getBasis());
        bool moved = turned ? !SamePose(now, b->lastPose)
                            : (now.getOrigin() - b->lastPose.getOrigin()).length2() >= 1e-12f || !LastPoseUnit(*b);
        // A body under another body is carried along when that one is written; put it back.
        bool carried = b->depth > 0 && t.WorldVersion() != b->version;
        if (!moved && !carried) continue;
        btTransform pose = Shifted(now, -b->com);
        const unsigned long long before = t.LocalVersion();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        SetLastPose(*b, now);
        if (t.LocalVersion() != before) {
            // The write took the newest stamp of all: it is the world version of the body's
            // transform and of every transform below it, the colliders of its shape among them.
            b->version = t.LocalVersion();
            for (size_t i : b->foreignChildren) b->shapeChildren[i]->version = b->version;
        } else {
            b->version = t.WorldVersion();
            for (size_t i : b->foreignChildren) {
                ColliderEntry& e = *b->shapeChildren[i];
                e.version = e.comp->transform().WorldVersion();
            }
        }
    }
}

}  // namespace vk::physics
