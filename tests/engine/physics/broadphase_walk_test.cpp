// The World's box queries walk the broadphase's trees themselves; they must find every proxy
// Bullet's own walk (aabbTest) finds, in the same order, whichever tree holds it.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/Broadphase.h"
#include "engine/physics/World.h"

namespace vk::physics {
namespace {

struct Recorder final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(const_cast<btBroadphaseProxy*>(proxy));
        return true;
    }
    std::vector<btBroadphaseProxy*> found;
};

struct Item {
    btCollisionObject object;
    Proxy proxy;
    btBroadphaseProxy* handle = nullptr;
};

class BroadphaseWalkTest : public ::testing::Test {
protected:
    BroadphaseWalkTest() : dispatcher(&config) {}
    ~BroadphaseWalkTest() override {
        for (auto& it : items) broadphase.destroyProxy(it->handle, &dispatcher);
    }

    Item& Add(const btVector3& lo, const btVector3& hi, int group) {
        items.push_back(std::make_unique<Item>());
        Item& it = *items.back();
        it.proxy.group = group;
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
        Add(lo, hi, i % 4 == 0 ? 1 : i % 7 == 0 ? 2 : 0);
    }
    for (int step = 0; step < 6; ++step) {
        for (size_t i = 0; i < items.size(); i += 3) {
            btVector3 lo, hi;
            broadphase.getAabb(items[i]->handle, lo, hi);
            const btVector3 move(nudge(rng), 0.0f, nudge(rng));
            broadphase.setAabb(items[i]->handle, lo + move, hi + move, &dispatcher);
        }
        broadphase.calculateOverlappingPairs(&dispatcher);
    }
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
        broadphase.Overlapping(lo, hi, walked);
        ASSERT_EQ(walked, bullet.found) << "query " << q;
        total += walked.size();
    }
    EXPECT_GT(total, 300u) << "the queries found too little to compare";

    broadphase.Overlapping(btVector3(500, 500, 500), btVector3(501, 501, 501), walked);
    EXPECT_TRUE(walked.empty()) << "the list is cleared when nothing overlaps";
}

}  // namespace
}  // namespace vk::physics
