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
// The broadphase's boxes are met with this much room: its tests round differently from the exact
// ones, and a shape that the ray reaches at its very end, or grazes, must not be lost between the
// two. The exact test alone decides what is hit.
constexpr float kCandidateRoom = 1e-3f;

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

// Tests the ray exactly against every shape of the candidates it is given: the nearest hit, or
// every hit when collecting all.
class RayHits {
public:
    RayHits(const World& w, int mask, QueryTriggers triggers, const btVector3& from, const btVector3& dir,
            float length, bool all)
        : world_(w), mask_(mask), triggers_(triggers), from_(from), dir_(dir), length_(length), all_(all) {
        closest.entry = nullptr;
        closest.result.t = length;
    }

    void Test(const btCollisionObject* o) {
        ForEachShape(o, [&](ColliderEntry& e, const btCollisionShape& shape, const btTransform& pose) {
            // Shape first: most candidates miss, and the shape is at hand.
            RayResult r;
            if (!RayShape(shape, pose, from_, dir_, all_ ? length_ : closest.result.t, r)) return;
            if (!world_.Accepts(e, mask_, triggers_)) return;
            if (all_) all.push_back({&e, r});
            else if (!closest.entry || r.t < closest.result.t) closest = {&e, r};
        });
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

// Hands the candidates of the broadphase's ray walk to the exact test.
class RayCandidates final : public btBroadphaseRayCallback {
public:
    RayCandidates(RayHits& hits, const btVector3& dir, float length) : hits_(hits) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        hits_.Test(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    RayHits& hits_;
};

}  // namespace

std::vector<RaycastHit> World::RayQuery(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                        int layerMask, QueryTriggers triggers, bool all, RaycastHit* closest) {
    float len = glm::length(direction);
    float range = std::min(maxDistance, kMaxRayLength);
    if (!(len > 1e-12f) || !Finite(origin) || !Finite(direction) || !(range > 0)) return {};
    SyncForQuery();
    glm::vec3 dir = direction / len;
    const btVector3 from = ToBt(origin), unit = ToBt(dir), to = ToBt(origin + dir * range);
    RayHits cb(*this, layerMask, triggers, from, unit, range, all);
    if (range <= kShortRay) {
        // A short ray (a bullet's step) finds its candidates faster by its bounding box.
        const btVector3 room(kCandidateRoom, kCandidateRoom, kCandidateRoom);
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        broadphase_->Overlapping(lo - room, hi + room, candidates_);
        for (btBroadphaseProxy* p : candidates_) cb.Test(static_cast<const btCollisionObject*>(p->m_clientObject));
    } else {
        const btVector3 room(kCandidateRoom, kCandidateRoom, kCandidateRoom);
        RayCandidates walk(cb, unit, range);
        broadphase_->rayTest(from, to, walk, -room, room);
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
    const float reach = radius + kCandidateRoom;
    const btVector3 c = ToBt(center), r(reach, reach, reach);
    broadphase_->Overlapping(c - r, c + r, candidates_);
    std::vector<Collider*> found;
    for (btBroadphaseProxy* p : candidates_)
        ForEachShape(static_cast<const btCollisionObject*>(p->m_clientObject),
                     [&](ColliderEntry& e, const btCollisionShape& shape, const btTransform& pose) {
                         if (SphereTouchesShape(shape, pose, c, radius) && Accepts(e, layerMask, triggers))
                             found.push_back(e.comp);
                     });
    return found;
}

}  // namespace vk::physics
