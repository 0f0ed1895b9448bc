// The broadphase walks its trees itself, for the World's box queries and for the pairs of a leaf
// that moved; it must find every leaf Bullet's own walks find, in the same order (the order of
// the pairs shapes the pair cache, and the order of a sphere overlap's colliders is the game's).
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/Broadphase.h"
#include "engine/physics/World.h"

namespace vk::physics {
namespace {

// Collects what Bullet's own box test reports. Returning true keeps the test going, and the const
// is cast away so that the list has the same type as the one Overlapping fills and can be compared
// with it directly.
struct Recorder final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
    std::vector<btBroadphaseProxy*> found;
};

// The object points to the proxy and the broadphase keeps the object's address, so an Item must
// not move while its handle lives. That is why the fixture holds each one by unique_ptr.
struct Item {
    btCollisionObject object;
    Proxy proxy;
    btBroadphaseProxy* handle = nullptr;
};

// Bullet reports single leaves for a tree against a box, and pairs for a tree against a tree. A
// pair is stored as two entries in a row, which the reader must take apart again.
struct LeafRecorder final : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override { found.push_back(leaf); }
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        found.push_back(a);
        found.push_back(b);
    }
    std::vector<const btDbvtNode*> found;
};

TEST(TreeWalkTest, LeavesComeInTheOrderOfBulletsWalksForABoxAndForALeaf) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> place(-15.0f, 15.0f), size(0.1f, 4.0f);
    // Sizes start at 0.1, so the upper corner is above the lower one on each axis. Heights are
    // squeezed to a fifth, which crowds the boxes and makes overlaps more frequent.
    auto volume = [&] {
        const btVector3 lo(place(rng), place(rng) * 0.2f, place(rng));
        return btDbvtVolume::FromMM(lo, lo + btVector3(size(rng), size(rng), size(rng)));
    };
    btDbvt tree, others;
    for (int i = 0; i < 500; ++i) tree.insert(volume(), nullptr);
    std::vector<btDbvtNode*> leaves;
    for (int i = 0; i < 200; ++i) leaves.push_back(others.insert(volume(), nullptr));
    tree.optimizeIncremental(20);   // a tree that has been worked on, as the broadphase's are

    // Both lists are reused by all walks below. The walk only hands leaves to take, so walked has
    // to be cleared before each one.
    std::vector<const btDbvtNode*> stack, walked;
    auto take = [&](const btDbvtNode* leaf) { walked.push_back(leaf); };
    size_t total = 0;
    for (int q = 0; q < 200; ++q) {
        const btDbvtVolume box = volume();
        LeafRecorder bullet;
        tree.collideTV(tree.m_root, box, bullet);
        walked.clear();
        ForEachLeafOverlapping(tree, box, stack, take);
        // Vectors of pointers are compared element by element, so a right set in a wrong order
        // fails too.
        ASSERT_EQ(walked, bullet.found) << "box " << q;
        total += walked.size();
    }
    for (const btDbvtNode* leaf : leaves) {
        LeafRecorder bullet;
        tree.collideTTpersistentStack(tree.m_root, leaf, bullet);
        std::vector<const btDbvtNode*> expected;
        for (size_t i = 0; i < bullet.found.size(); i += 2) {
            // The second of each pair is the leaf asked about; it is checked and dropped, which
            // leaves the tree's own leaves in the order they were met.
            ASSERT_EQ(bullet.found[i + 1], leaf);
            expected.push_back(bullet.found[i]);
        }
        walked.clear();
        ForEachLeafOverlapping(tree, leaf->volume, stack, take);
        ASSERT_EQ(walked, expected);
        total += walked.size();
    }
    // The two loops make 400 walks, so this asks for more than one leaf per walk on average; empty
    // lists would agree without proving anything.
    EXPECT_GT(total, 400u) << "the walks found too little to compare";
    walked.clear();
    ForEachLeafOverlapping(btDbvt(), volume(), stack, take);
    EXPECT_TRUE(walked.empty()) << "an empty tree";
}

class BroadphaseWalkTest : public ::testing::Test {
protected:
    BroadphaseWalkTest() : dispatcher(&config) {}
    // The proxies are taken out while the items, the broadphase and the dispatcher are all alive.
    // Members die in reverse order, items first, so leaving this to them would free objects that
    // the broadphase still refers to.
    ~BroadphaseWalkTest() override {
        for (auto& it : items) broadphase.destroyProxy(it->handle, &dispatcher);
    }

    Item& Add(const btVector3& lo, const btVector3& hi, int group) {
        items.push_back(std::make_unique<Item>());
        Item& it = *items.back();
        it.proxy.group = group;
        // The group and the pointer to it are in place before createProxy is handed the object.
        it.object.setUserPointer(&it.proxy);
        it.handle = broadphase.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, &it.object, 1, -1, &dispatcher);
        return it;
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    Broadphase broadphase;
    std::vector<std::unique_ptr<Item>> items;
};

TEST_F(BroadphaseWalkTest, OverlappingFindsWhatAabbTestFindsInTheSameOrder) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> place(-40.0f, 40.0f), size(0.2f, 3.0f), nudge(-0.5f, 0.5f);
    auto box = [&](btVector3& lo, btVector3& hi) {
        lo = btVector3(place(rng), place(rng) * 0.1f, place(rng));
        hi = lo + btVector3(size(rng), size(rng), size(rng));
    };
    // Ordinary proxies (some of which settle into Bullet's tree of still ones as the steps pass),
    // and the members of two separation groups.
    for (int i = 0; i < 400; ++i) {
        btVector3 lo, hi;
        box(lo, hi);
        // Every fourth proxy goes to group 1, and multiples of 7 among the others to group 2: 7
        // gets group 2, but 28 gets group 1. Of the 400, 100 and 43 are grouped and 257 are not.
        Add(lo, hi, i % 4 == 0 ? 1 : i % 7 == 0 ? 2 : 0);
    }
    for (int step = 0; step < 6; ++step) {
        // Only every third proxy moves, so both moved and still ones are present, with and without
        // a group.
        for (size_t i = 0; i < items.size(); i += 3) {
            btVector3 lo, hi;
            broadphase.getAabb(items[i]->handle, lo, hi);
            const btVector3 move(nudge(rng), 0.0f, nudge(rng));
            broadphase.setAabb(items[i]->handle, lo + move, hi + move, &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
    // Makes sure that some proxies are held as grouped; otherwise the comparison would cover
    // ordinary ones only.
    ASSERT_GT(broadphase.GroupedCount(), 0);

    std::vector<btBroadphaseProxy*> walked;
    size_t total = 0;
    for (int q = 0; q < 300; ++q) {
        btVector3 lo, hi;
        box(lo, hi);
        if (q % 10 == 0) hi += btVector3(20.0f, 20.0f, 20.0f);   // now and then a large box
        if (q % 10 == 1) hi = lo;                                // and a point
        Recorder bullet;
        broadphase.aabbTest(lo, hi, bullet);
        // The list is not cleared between queries: Overlapping must replace what the last one left
        // in it.
        broadphase.Overlapping(lo, hi, walked);
        ASSERT_EQ(walked, bullet.found) << "query " << q;
        total += walked.size();
    }
    EXPECT_GT(total, 300u) << "the queries found too little to compare";

    // The proxies lie within about 46 units of the origin, so nothing can reach this box.
    broadphase.Overlapping(btVector3(500, 500, 500), btVector3(501, 501, 501), walked);
    EXPECT_TRUE(walked.empty()) << "the list is cleared when nothing overlaps";
}

}  // namespace
}  // namespace vk::physics
