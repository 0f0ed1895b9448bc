#pragma once
// The World's broadphase: Bullet's two-tree broadphase for ordinary objects, and a tree of its own
// for each separation group, all feeding one pair cache. Module-internal.
//
// Two bodies of one separation group never make a pair (SeparateGroups keeps them apart), so a
// crowd's members are kept out of each other's way here as well: a member whose box moves is
// tested against the ordinary trees and the other groups' trees only, never against its own
// group's tree. A walking crowd re-fits its boxes nearly every step, and without this each re-fit
// would find every neighbouring member only for the pair filter to drop it. A member's leaf is
// also kept a little wider than its box along the ground, so that it is re-fitted less often.
//
// Which group a new proxy joins is the group its object has then (Proxy::group); a change of group
// makes the object leave and join again. Pairs of a member are found when either side's box moves
// beyond its leaf, as for ordinary objects, and dropped by the same incremental clean-up once the
// leaves part; removing a proxy removes its pairs at once.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace vk::physics {

// Calls f(leaf) for every leaf of tree whose box overlaps box, in the order Bullet's own walks
// report them (collideTV, and collideTTpersistentStack against a single leaf): below a node, the
// leaves under its second child before those under its first. A child is tested before it is
// stacked rather than after it is taken off. stack is scratch, kept from one walk to the next.
template <class F>
void ForEachLeafOverlapping(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& stack,
                            F&& f) {
    const btDbvtNode* root = tree.m_root;
    if (!root || !Intersect(root->volume, box)) return;
    stack.clear();
    stack.push_back(root);
    do {
        const btDbvtNode* n = stack.back();
        stack.pop_back();
        if (n->isleaf()) {
            f(n);
            continue;
        }
        if (Intersect(n->childs[0]->volume, box)) stack.push_back(n->childs[0]);
        if (Intersect(n->childs[1]->volume, box)) stack.push_back(n->childs[1]);
    } while (!stack.empty());
}

class Broadphase final : public btBroadphaseInterface {
public:
    Broadphase();
    ~Broadphase() override;
    Broadphase(const Broadphase&) = delete;
    Broadphase& operator=(const Broadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairs_.get(); }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_.get(); }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

    // Proxies in the separation group trees.
    int GroupedCount() const;

    // What setAabb does for a member of a group whose new box fits the leaf it has (it keeps the
    // box and nothing else changes), without the call: true when done, false for a box that does
    // not fit or a proxy of no group, which setAabb then takes.
    static bool KeepLeaf(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax);

    // Every proxy whose box overlaps [aabbMin, aabbMax], in the order aabbTest reports them
    // (Bullet's two trees, then each group's), into out (cleared first). For the World's own
    // queries: no callback object, and the walk's stack is kept from one query to the next.
    void Overlapping(const btVector3& aabbMin, const btVector3& aabbMax, std::vector<btBroadphaseProxy*>& out);

private:
    struct Group;
    // The stage of a proxy in a group tree: Bullet's broadphase uses 0 to STAGECOUNT for its own.
    static constexpr int kGroupedStage = -1;
    struct GroupedProxy final : btDbvtProxy {
        using btDbvtProxy::btDbvtProxy;
        Group* group = nullptr;
        btDbvtVolume leafBox;   // its leaf's box, kept here: most updates end at the test against it
    };

    // Adds a pair for every leaf of tree that overlaps leaf.
    void FindPairs(btDbvt& tree, const btDbvtNode* leaf);
    // The same against the trees a leaf is not tested against by others: for a member of group
    // `except`, every tree but its group's; for an ordinary leaf (null), the group trees.
    void FindPairsOutside(const btDbvtNode* leaf, const Group* except);
    Group& GroupNamed(int id);

    std::unique_ptr<btHashedOverlappingPairCache> pairs_;
    std::unique_ptr<btDbvtBroadphase> ordinary_;
    std::vector<std::unique_ptr<Group>> groups_;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;
    std::vector<const btDbvtNode*> boxStack_;    // scratch of Overlapping
    std::vector<const btDbvtNode*> pairStack_;   // scratch of FindPairs
};

inline bool Broadphase::KeepLeaf(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    if (p->stage != kGroupedStage) return false;
    auto* grouped = static_cast<GroupedProxy*>(p);
    if (!grouped->leafBox.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) return false;
    p->m_aabbMin = aabbMin;
    p->m_aabbMax = aabbMax;
    return true;
}

}  // namespace vk::physics
