#include "engine/physics/Broadphase.h"

#include "engine/physics/WorldHelpers.h"

namespace vk::physics {

namespace {

// How much wider than its box a member's leaf is made along the ground, each way, when it has to
// be re-fitted: a member walking at 3 m/s then re-fits it every few steps instead of every step.
// Not up or down: members walk on the ground, and a leaf grown downwards would pair each one with
// it (a pair costs a shape test every step; a re-fit only a tree update and a search).
constexpr btScalar kMemberSlack = 0.15f;

btDbvtProxy* ProxyAt(const btDbvtNode* leaf) { return static_cast<btDbvtProxy*>(leaf->data); }

struct RayTester final : btDbvt::ICollide {
    explicit RayTester(btBroadphaseRayCallback& cb) : cb_(cb) {}
    void Process(const btDbvtNode* leaf) override { cb_.process(ProxyAt(leaf)); }

private:
    btBroadphaseRayCallback& cb_;
};

struct BoxTester final : btDbvt::ICollide {
    explicit BoxTester(btBroadphaseAabbCallback& cb) : cb_(cb) {}
    void Process(const btDbvtNode* leaf) override { cb_.process(ProxyAt(leaf)); }

private:
    btBroadphaseAabbCallback& cb_;
};

}  // namespace

struct Broadphase::Group {
    int id = 0;
    int count = 0;
    btDbvt tree;
};

Broadphase::Broadphase()
    : pairs_(std::make_unique<btHashedOverlappingPairCache>()),
      ordinary_(std::make_unique<btDbvtBroadphase>(pairs_.get())) {}

Broadphase::~Broadphase() = default;

int Broadphase::GroupedCount() const {
    int n = 0;
    for (const auto& g : groups_) n += g->count;
    return n;
}

Broadphase::Group& Broadphase::GroupNamed(int id) {
    for (auto& g : groups_)
        if (g->id == id) return *g;
    groups_.push_back(std::make_unique<Group>());
    groups_.back()->id = id;
    return *groups_.back();
}

void Broadphase::FindPairs(btDbvt& tree, const btDbvtNode* leaf) {
    // A pair for every leaf of tree that overlaps leaf, as Bullet's broadphase adds them.
    ForEachLeafOverlapping(tree, leaf->volume, pairStack_, [&](const btDbvtNode* other) {
        if (other == leaf) return;
        ordinary_->m_paircache->addOverlappingPair(ProxyAt(other), ProxyAt(leaf));
        ++ordinary_->m_newpairs;
    });
}

void Broadphase::FindPairsOutside(const btDbvtNode* leaf, const Group* except) {
    if (except) {
        FindPairs(ordinary_->m_sets[btDbvtBroadphase::FIXED_SET], leaf);
        FindPairs(ordinary_->m_sets[btDbvtBroadphase::DYNAMIC_SET], leaf);
    }
    for (auto& g : groups_)
        if (g.get() != except) FindPairs(g->tree, leaf);
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    const Proxy* owner = ProxyOf(static_cast<const btCollisionObject*>(userPtr));
    const int id = owner ? owner->group : 0;
    if (id <= 0) {
        auto* p = static_cast<btDbvtProxy*>(ordinary_->createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                                                    collisionFilterGroup, collisionFilterMask,
                                                                    dispatcher));
        FindPairsOutside(p->leaf, nullptr);
        return p;
    }
    Group& g = GroupNamed(id);
    auto* p = new GroupedProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    p->group = &g;
    p->stage = kGroupedStage;
    p->m_uniqueId = ++ordinary_->m_gid;   // one numbering for every proxy of the pair cache
    p->leafBox = btDbvtVolume::FromMM(aabbMin, aabbMax);
    p->leaf = g.tree.insert(p->leafBox, p);
    ++g.count;
    FindPairsOutside(p->leaf, &g);
    return p;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (p->stage != kGroupedStage) {
        ordinary_->destroyProxy(proxy, dispatcher);
        return;
    }
    auto* grouped = static_cast<GroupedProxy*>(p);
    grouped->group->tree.remove(p->leaf);
    --grouped->group->count;
    pairs_->removeOverlappingPairsContainingProxy(p, dispatcher);
    delete grouped;
    ordinary_->m_needcleanup = true;
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (p->stage != kGroupedStage) {
        // Bullet's broadphase looks for new pairs among its own trees when the leaf is re-fitted
        // or moves to the other tree; the group trees are searched on the same occasions.
        const btDbvtNode* leaf = p->leaf;
        const btDbvtVolume before = leaf->volume;
        ordinary_->setAabb(proxy, aabbMin, aabbMax, dispatcher);
        if (p->leaf != leaf || NotEqual(before, p->leaf->volume)) FindPairsOutside(p->leaf, nullptr);
        return;
    }
    if (KeepLeaf(proxy, aabbMin, aabbMax)) return;
    auto* grouped = static_cast<GroupedProxy*>(p);
    Group& g = *grouped->group;
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    box.Expand(btVector3(kMemberSlack, 0.0f, kMemberSlack));
    grouped->leafBox = box;
    g.tree.update(p->leaf, box);
    ordinary_->m_needcleanup = true;   // pairs that no longer overlap are dropped in the clean-up
    FindPairsOutside(p->leaf, &g);
}

void Broadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
    ordinary_->rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    RayTester tester(rayCallback);
    for (auto& g : groups_)
        g->tree.rayTestInternal(g->tree.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse,
                                rayCallback.m_signs, rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, tester);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    ordinary_->aabbTest(aabbMin, aabbMax, callback);
    BoxTester tester(callback);
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    for (auto& g : groups_) g->tree.collideTV(g->tree.m_root, box, tester);
}

void Broadphase::Overlapping(const btVector3& aabbMin, const btVector3& aabbMax,
                             std::vector<btBroadphaseProxy*>& out) {
    out.clear();
    const btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    auto take = [&](const btDbvtNode* leaf) { out.push_back(ProxyAt(leaf)); };
    ForEachLeafOverlapping(ordinary_->m_sets[0], box, boxStack_, take);
    ForEachLeafOverlapping(ordinary_->m_sets[1], box, boxStack_, take);
    for (auto& g : groups_) ForEachLeafOverlapping(g->tree, box, boxStack_, take);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    for (auto& g : groups_) g->tree.optimizeIncremental(1);
    // Bullet's own upkeep, and the clean-up that drops pairs whose leaves have parted.
    ordinary_->calculateOverlappingPairs(dispatcher);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    bool any = !ordinary_->m_sets[0].empty() || !ordinary_->m_sets[1].empty();
    ordinary_->getBroadphaseAabb(aabbMin, aabbMax);
    for (const auto& g : groups_) {
        if (g->tree.empty()) continue;
        const btDbvtVolume& v = g->tree.m_root->volume;
        if (!any) {
            aabbMin = v.Mins();
            aabbMax = v.Maxs();
            any = true;
        } else {
            aabbMin.setMin(v.Mins());
            aabbMax.setMax(v.Maxs());
        }
    }
}

void Broadphase::resetPool(btDispatcher* dispatcher) {
    // Bullet's broadphase numbers proxies from 1 again when it is empty: not while members live.
    if (GroupedCount() == 0) ordinary_->resetPool(dispatcher);
}

}  // namespace vk::physics
