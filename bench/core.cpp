// One frame of the engine with many objects: each with a frame callback and a running routine; and
// a scene-like mix where most components have no frame callbacks and a quarter of the objects
// wait switched off (as pooled copies do).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/templates/enemy_models.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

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

struct Passive : vk::Component {
    int value = 0;
};
struct Mover : vk::Component {
    float x = 0.0f;
    void FixedUpdate() override { x += 0.02f; }
    void LateUpdate() override { x *= 0.5f; }
};

void BM_FrameMixedObjects(benchmark::State& state) {
    const int count = int(state.range(0));
    vk::Engine engine;
    for (int i = 0; i < count; ++i) {
        auto& o = vk::GameObject::Create("M" + std::to_string(i));
        o.AddComponent<Passive>();
        o.AddComponent<Passive>();
        if (i % 10 == 0) o.AddComponent<Ticker>();
        if (i % 5 == 1) o.AddComponent<Mover>();
        if (i % 4 == 3) o.SetActive(false);
    }
    engine.Frame(0.02f);
    for (auto _ : state) engine.Frame(0.02f);   // one physics step a frame
    state.counters["per_object"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameMixedObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Looking up a component by type on objects with a few components each.
void BM_GetComponent(benchmark::State& state) {
    vk::Engine engine;
    std::vector<vk::GameObject*> objects;
    for (int i = 0; i < 1000; ++i) {
        auto& o = vk::GameObject::Create("G" + std::to_string(i));
        o.AddComponent<Passive>();
        o.AddComponent<Passive>();
        o.AddComponent<Mover>();
        o.AddComponent<Ticker>();
        objects.push_back(&o);
    }
    long found = 0;
    for (auto _ : state)
        for (vk::GameObject* o : objects) found += o->GetComponent<Ticker>() != nullptr;
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * long(objects.size()));
}
BENCHMARK(BM_GetComponent)->Unit(benchmark::kMicrosecond);

// Destroying and making objects every frame in a scene of many objects with routines.
void BM_FrameWithChurn(benchmark::State& state) {
    const int count = int(state.range(0));
    vk::Engine engine;
    for (int i = 0; i < count; ++i) {
        auto& t = vk::GameObject::Create("C" + std::to_string(i)).AddComponent<Ticker>();
        t.StartRoutine(t.Loop());
    }
    engine.Frame(0.016f);
    std::vector<vk::GameObject*> churn;
    for (auto _ : state) {
        for (vk::GameObject* o : churn) vk::Destroy(o);
        churn.clear();
        for (int i = 0; i < 20; ++i) {
            auto& t = vk::GameObject::Create("New").AddComponent<Ticker>();
            t.StartRoutine(t.Loop());
            churn.push_back(&t.gameObject());
        }
        engine.Frame(0.016f);
    }
}
BENCHMARK(BM_FrameWithChurn)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The pose side of a crowd: soldiers of the shipped figure, each with its animator, out of step
// with one another (each samples its own clip). Walkers ("Run") move and turn their root every
// frame as a soldier heading for its target does; the others stand and fire ("Fire"). Nothing
// else runs, so the figure is the cost of the animators and their pose writes a soldier.
void BM_AnimatedSoldiers(benchmark::State& state) {
    const int count = int(state.range(0));
    const bool walking = state.range(1) != 0;
    vk::Engine engine;
    std::vector<vk::Transform*> roots;
    for (int i = 0; i < count; ++i) {
        vk::GameObject& root = vk::GameObject::Create("Soldier" + std::to_string(i));
        root.AddComponent<vk::Animator>().SetController(content::enemy_model::SoldierController());
        content::enemy_model::BuildSoldier(root, {});
        const float a = 6.2831853f * float(i) / float(count);
        root.transform().SetPosition({20.0f * std::cos(a), 0.0f, 20.0f * std::sin(a)});
        root.GetComponent<vk::Animator>()->Play(walking ? "Run" : "Fire", 0, float((i * 37) % 100) / 100.0f);
        roots.push_back(&root.transform());
    }
    constexpr float kDt = 1.0f / 60.0f;
    engine.Frame(kDt);
    for (auto _ : state) {
        if (walking)
            for (vk::Transform* t : roots) {
                const glm::vec3 p = t->Position();
                const glm::vec3 ahead = glm::normalize(glm::vec3(-p.z, 0.0f, p.x) - 0.05f * p);
                t->SetPosition(p + ahead * (2.0f * kDt));
                t->SetRotation(vk::LookRotation(ahead));
            }
        engine.Frame(kDt);
    }
    state.counters["per_soldier"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatedSoldiers)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->ArgNames({"soldiers", "walking"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
