// The renderer's CPU side: building a frame's draw list for a full battle (500 soldiers, 50
// tanks, 1,000 bullets), in microseconds per frame.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Clips.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"

namespace {

struct Battle {
    vk::Engine engine;
    std::vector<vk::GameObject*> movers;
    Battle() {
        auto soldier = vk::Material::Make({0.8f, 0.2f, 0.2f, 1});
        auto tank = vk::Material::Make({0.3f, 0.4f, 0.3f, 1});
        auto bullet = vk::Material::Make({1, 1, 0, 1}, vk::Shading::Unlit);
        auto add = [&](vk::PrimitiveType mesh, const std::shared_ptr<vk::Material>& mat, int n, bool tinted) {
            for (int i = 0; i < n; ++i) {
                vk::GameObject& o = vk::GameObject::Create("Unit");
                o.transform().SetPosition({float(i % 40), 0, float(i / 40)});
                auto& r = o.AddComponent<vk::MeshRenderer>(vk::Mesh::Primitive(mesh), mat);
                if (tinted) {
                    vk::MaterialPropertyBlock b;
                    b.SetColor("_Color", {1, float(i % 7) / 7.0f, 0, 1});
                    r.SetPropertyBlock(b);
                }
                movers.push_back(&o);
            }
        };
        add(vk::PrimitiveType::Capsule, soldier, 500, true);
        add(vk::PrimitiveType::Box, tank, 50, false);
        add(vk::PrimitiveType::Sphere, bullet, 1000, false);
        engine.Frame(0.016f);
    }
};

void BM_DrawListBuild(benchmark::State& state) {
    Battle battle;
    vk::render::DrawList list;
    const bool moving = state.range(0) != 0;
    for (auto _ : state) {
        // With moving on, everything moves each frame as in a fight (the moves are timed too).
        if (moving)
            for (vk::GameObject* o : battle.movers) o->transform().Translate({0, 0, 0.01f}, vk::Space::World);
        list.Build({0, 20, -15});
        benchmark::DoNotOptimize(list.InstanceCount());
    }
    state.counters["batches"] = double(list.BatchCount());
    state.counters["instances"] = double(list.InstanceCount());
}
BENCHMARK(BM_DrawListBuild)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond);

// 500 soldiers posed by their animators every frame (advance and pose), in microseconds.
void BM_Animators(benchmark::State& state) {
    vk::Engine engine;
    auto ctrl = std::make_shared<vk::AnimatorController>();
    ctrl->AddState(0, "Run", vk::clips::WalkCycle("Run", {"Body", "LegL", "LegR", "ArmL", "ArmR"}, 0.6f));
    ctrl->AddState(0, "Fire", vk::clips::Fire("Fire", "ArmR"));
    std::vector<vk::Animator*> animators;
    for (int i = 0; i < 500; ++i) {
        vk::GameObject& s = vk::GameObject::Create("Soldier");
        for (const char* part : {"Body", "LegL", "LegR", "ArmL", "ArmR"}) vk::GameObject::Create(part, &s.transform());
        auto& a = s.AddComponent<vk::Animator>();
        a.SetController(ctrl);
        animators.push_back(&a);
    }
    engine.Frame(0.016f);
    for (auto _ : state) {
        for (vk::Animator* a : animators) {
            a->Advance(0.016f);
            a->ApplyPose();
        }
    }
}
BENCHMARK(BM_Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
