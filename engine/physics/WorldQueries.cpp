#include <algorithm>
#include <cmath>

#include "engine/physics/Convert.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/World.h"
#include "engine/physics/WorldHelpers.h"

namespace vk::physics {

namespace {

// Rays longer than this are cut to it.
constexpr float kMaxRayLength = 1.0e6f;
constexpr float kShortRay = 2.0f;

}  // namespace

// --- queries --------------------------------------------------------------------------------

bool World::Accepts(const ColliderEntry& e, int layerMask, QueryTriggers triggers) const {
    if (!e.comp->IsAlive()) return false;
    if (triggers == QueryTriggers::Ignore && e.comp->IsTrigger()) return false;
    return (uint32_t(layerMask) >> unsigned(e.comp->gameObject().Layer())) & 1u;
}

namespace {

// Calls f(collider, shape, world pose) for each collider behind a Bullet object.
template <class F>
void ForEachShape(const btCollisionObject* o, F&& f) {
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
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
        closest.entry = nullptr;
        closest.result.t = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        ForEachShape(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                     [&](ColliderEntry& e, const btCollisionShape& shape, const btTransform& pose) {
                         // Shape first: most candidates miss, and the shape is at hand.
                         RayResult r;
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

std::vector<RaycastHit> World::RayQuery(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                        int layerMask, QueryTriggers triggers, bool all, RaycastHit* closest) {
    float len = glm::length(direction);
    float range = std::min(maxDistance, kMaxRayLength);
    if (!(len > 1e-12f) || !Finite(origin) || !Finite(direction) || !(range > 0)) return {};
    SyncForQuery();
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
    if (!(radius >= 0) || !std::isfinite(radius) || !Finite(center)) return {};
    SyncForQuery();
    SphereCandidates cb(*this, layerMask, triggers, ToBt(center), radius);
    btVector3 r(radius, radius, radius);
    world_->getBroadphase()->aabbTest(ToBt(center) - r, ToBt(center) + r, cb);
    return std::move(cb.found);
}

}  // namespace vk::physics
