#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Convert.h"
#include "engine/physics/World.h"
#include "engine/physics/WorldHelpers.h"

namespace vk::physics {

namespace {

uint64_t PairKey(uint64_t a, uint64_t b) { return (a << 32) | (b & 0xffffffffull); }

}  // namespace

// --- stepping and contacts ------------------------------------------------------------------

void World::Step(float dt) {
    Sync();
    SeparateGroups();
    for (auto& b : bodies_)
        b->preStepVelocity = b->proxy.inWorld ? ToGlm(b->proxy.rb->getLinearVelocity()) : glm::vec3(0.0f);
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

void World::SeparateGroups() {
    grouped_.clear();
    for (auto& owned : bodies_)
        if (owned->proxy.inWorld && owned->proxy.group > 0) grouped_.emplace_back(owned->proxy.group, owned.get());
    if (grouped_.size() < 2) return;
    auto byGroup = [](const auto& x, const auto& y) { return x.first < y.first; };
    if (!std::is_sorted(grouped_.begin(), grouped_.end(), byGroup))
        std::stable_sort(grouped_.begin(), grouped_.end(), byGroup);
    for (size_t first = 0; first < grouped_.size();) {
        size_t last = first;
        while (last < grouped_.size() && grouped_[last].first == grouped_[first].first) ++last;
        members_.clear();
        for (size_t i = first; i < last; ++i) {
            const BodyEntry& b = *grouped_[i].second;
            const Body& rb = *b.proxy.rb;
            const btTransform& pose = rb.getWorldTransform();
            SeparationMember m;
            // Seen from above, an upright capsule is a disc of its radius whichever way it faces
            // (its box is wider when it is turned about the vertical); any other shape, or a
            // capsule tipped over, is taken by its box.
            const int axis = rb.CapsuleAxis();
            if (axis >= 0 && btFabs(pose.getBasis()[1][axis]) > 0.9999f) {
                const btVector3& o = pose.getOrigin();
                const float half = rb.CapsuleHalfLength();
                m.at = {o.x(), o.z()};
                m.radius = rb.CapsuleRadius();
                m.low = o.y() - half;
                m.high = o.y() + half;
            } else {
                btVector3 lo, hi;
                rb.getCollisionShape()->getAabb(pose, lo, hi);
                const btVector3 half = (hi - lo) * 0.5f;
                m.at = {(lo.x() + hi.x()) * 0.5f, (lo.z() + hi.z()) * 0.5f};
                m.radius = std::max(half.x(), half.z());
                m.low = lo.y();
                m.high = hi.y();
            }
            m.free = b.free;
            m.mobility = b.mobility;
            members_.push_back(m);
        }
        separation_.Separate(members_);
        for (size_t i = first; i < last; ++i) {
            const glm::vec2 moved = members_[i - first].moved;
            if (moved == glm::vec2(0.0f)) continue;
            Body& rb = *grouped_[i].second->proxy.rb;
            btTransform pose = rb.getWorldTransform();
            pose.setOrigin(pose.getOrigin() + btVector3(moved.x, 0.0f, moved.y));
            // Moved as a teleport: no velocity comes of it. The write-back sees the new pose.
            rb.setWorldTransform(pose);
            rb.setInterpolationWorldTransform(pose);
            rb.Wake();
        }
        first = last;
    }
}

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

bool World::NeedPair(const Proxy& a, const Proxy& b) const {
    if (a.body && a.body == b.body) return false;
    // Two bodies of one separation group are kept apart by SeparateGroups instead.
    if (a.body && b.body && !a.trigger && !b.trigger) {
        const int group = a.body->comp->separationGroup_;
        if (group > 0 && group == b.body->comp->separationGroup_) return false;
    }
    if (((layerCollides[size_t(a.layer)] >> unsigned(b.layer)) & 1u) == 0) return false;
    if (!a.body && !b.body) return false;
    if (a.trigger || b.trigger) return true;
    return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

glm::vec3 World::VelocityOf(const ColliderEntry& e) const {
    const BodyEntry* b = e.body;
    if (!b || !b->proxy.rb) return glm::vec3(0.0f);
    return b->kinematic ? ToGlm(b->proxy.rb->getLinearVelocity()) : b->preStepVelocity;
}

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
            if (a->serial > b->serial) {
                std::swap(a, b);
                normal = -normal;
            }
            glm::vec3 point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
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
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* body = self.AttachedRigidbody(); body && &body->gameObject() != objects[0])
        objects[1] = &body->gameObject();
    for (GameObject* o : objects) {
        if (!o || !o->IsAlive()) continue;
        // The receivers as they are now: a callback may add or remove components.
        constexpr size_t kInline = 16;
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

}  // namespace vk::physics
