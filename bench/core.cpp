// One frame of the engine with many objects, each with a frame callback and a running routine.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

struct Ticker : vk::Component {
    int updates = 0;
    int resumes = 0;
    void Update() override { ++updates; }
    vk::Routine Loop() {
        for (;;) {
            co_await vk::NextFrame();
            ++resumes;
        }
    }
};

void BM_FrameWithObjects(benchmark::State& state) {
    const int count = int(state.range(0));
    vk::Engine engine;
    for (int i = 0; i < count; ++i) {
        auto& t = vk::GameObject::Create("T" + std::to_string(i)).AddComponent<Ticker>();
        t.StartRoutine(t.Loop());
    }
    engine.Frame(0.016f);
    for (auto _ : state) engine.Frame(0.016f);
    // Seconds per object per frame (printed with an SI prefix, e.g. 40n = 40 ns).
    state.counters["per_object"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
