// The renderer's CPU side: building a frame's draw list for a full battle (500 soldiers, 50
// tanks, 1,000 bullets), in microseconds per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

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

// The units stand on a field of 40 x 25 m from the origin. With culled at 1, a camera straight
// above sees its quarter x 0 to 20, z 0 to 12.5; at 2 the shadow casters inside a box around that
// quarter are gathered too.
void BM_DrawListBuild(benchmark::State& state) {
    Battle battle;
    vk::render::DrawList list;
    const bool moving = state.range(0) != 0;
    const int culled = int(state.range(1));
    const glm::vec3 centre(10.0f, 0.0f, 6.25f);
    const float height = 6.25f / std::tan(glm::radians(30.0f));
    const vk::render::Frustum view(glm::perspective(glm::radians(60.0f), 1.6f, 0.3f, 1000.0f) *
                                   glm::lookAt(centre + glm::vec3(0, height, 0), centre, glm::vec3(0, 0, 1)));
    const vk::render::Frustum shadow(glm::ortho(-12.0f, 12.0f, -8.0f, 8.0f, 1.0f, 50.0f) *
                                     glm::lookAt(centre + glm::vec3(0, 20, 0), centre, glm::vec3(0, 0, 1)));
    float step = 0.01f;
    for (auto _ : state) {
        // With moving on, everything moves each frame as in a fight (the moves are timed too),
        // back and forth so that the view keeps its share.
        if (moving) {
            for (vk::GameObject* o : battle.movers) o->transform().Translate({0, 0, step}, vk::Space::World);
            step = -step;
        }
        if (culled) list.Build(centre + glm::vec3(0, height, 0), &view, culled == 2 ? &shadow : nullptr);
        else list.Build({0, 20, -15});
        benchmark::DoNotOptimize(list.InstanceCount());
    }
    state.counters["batches"] = double(list.BatchCount());
    state.counters["instances"] = double(list.InstanceCount());
    state.counters["casters"] = double(list.ShadowCasterCount());
}
BENCHMARK(BM_DrawListBuild)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"moving", "culled"})
    ->Unit(benchmark::kMicrosecond);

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
