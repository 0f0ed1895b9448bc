// Engine services under load: tweens advancing every frame, and pool traffic.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/Pool.h"
#include "engine/services/Tween.h"

namespace {

constexpr int kItems = 2000;

// One frame with 2,000 live tweens, each moving an object's height.
void BM_FrameWithLiveTweens(benchmark::State& state) {
    vk::Engine engine;
    // The tween system is added before the loop below creates the tweens it has to advance.
    engine.AddSystem<vk::TweenSystem>();
    for (int i = 0; i < kItems; ++i) {
        auto& o = vk::GameObject::Create("Sinking" + std::to_string(i));
        // With a length of 1.0e6 and frames of 0.016, a tween needs 62.5 million frames to finish,
        // so the count stays at kItems while the loop is timed.
        vk::tween::MoveY(o.transform(), -3.0f, 1.0e6f).SetEase(vk::Ease::InOutSine);
    }
    // One frame runs before timing starts, which keeps first-frame work out of the measurement.
    engine.Frame(0.016f);
    for (auto _ : state) engine.Frame(0.016f);
    // The inverted rate gives time per tween: a frame of 100 microseconds over 2,000 tweens
    // reports 50 nanoseconds.
    state.counters["per_tween"] = benchmark::Counter(
        double(kItems), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithLiveTweens)->Unit(benchmark::kMicrosecond);

struct Bullet : vk::Component {
    int lives = 0;
    void OnEnable() override { ++lives; }
};

// One frame in which 2,000 pooled bullets are taken at a position and returned.
void BM_FrameWithPoolTraffic(benchmark::State& state) {
    vk::Engine engine;
    engine.AddSystem<vk::TweenSystem>();
    vk::RegisterServiceTemplates(engine);
    engine.RegisterTemplate("Bullet", [](vk::GameObject& root) {
        root.AddComponent<Bullet>();
        vk::GameObject::Create("BulletSelf", &root.transform());
    });
    auto& area = vk::GameObject::Create("Area Bullets");
    vk::PoolManager* pool = vk::PoolManager::Instance();
    std::vector<vk::GameObject*> taken(kItems);
    // All 2,000 are taken before the first goes back, so the timed loop starts with a pool that
    // has already served its full load.
    for (auto*& b : taken) b = pool->Take("Bullet", &area.transform());
    for (auto* b : taken) pool->Return(b);
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) taken[size_t(i)] = pool->Take("Bullet", {float(i), 0.0f, 0.0f}, none, &area.transform());
        for (auto* b : taken) pool->Return(b);
        // The frame is inside the timed region, so per_pair also carries a 1/2,000 share of the
        // frame's own cost.
        engine.Frame(0.016f);
    }
    state.counters["per_pair"] = benchmark::Counter(
        double(kItems), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithPoolTraffic)->Unit(benchmark::kMicrosecond);

}  // namespace
