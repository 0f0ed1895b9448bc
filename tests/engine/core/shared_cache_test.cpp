// Shared caches are emptied by the engine as it tears down, after its objects and before its
// systems, and fill again on the next use.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SharedCache.h"

using namespace vk;

namespace {

struct Resource {
    static inline int alive = 0;
    Resource() { ++alive; }
    ~Resource() { --alive; }
};

std::shared_ptr<Resource> SharedResource() {
    static SharedCache<std::shared_ptr<Resource>> cache([] { return std::make_shared<Resource>(); });
    return cache.Get();
}

// Stands for the renderer: when it goes, what the caches held must be gone already.
struct ObservingSystem : EngineSystem {
    int* aliveAtTeardown;
    explicit ObservingSystem(int* out) : aliveAtTeardown(out) {}
    ~ObservingSystem() override { *aliveAtTeardown = Resource::alive; }
};

}  // namespace

TEST(SharedCache, TheEngineEmptiesItBeforeItsSystemsGo) {
    int aliveAtTeardown = -1;
    {
        Engine engine;
        engine.AddSystem<ObservingSystem>(&aliveAtTeardown);
        EXPECT_EQ(SharedResource(), SharedResource());   // one value, made once
        EXPECT_EQ(Resource::alive, 1);
    }
    EXPECT_EQ(aliveAtTeardown, 0);
    EXPECT_EQ(Resource::alive, 0);
}

TEST(SharedCache, FillsAgainForTheNextEngine) {
    {
        Engine engine;
        SharedResource();
    }
    Engine engine;
    auto again = SharedResource();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Resource::alive, 1);
}
