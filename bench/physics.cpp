// A battle's physics load: 500 soldier capsules crowding around the mecha (gravity off, height
// and rotations frozen, walked by transform writes as the soldiers are), 1,000 bullet rays of 0.5
// units and 20 blast overlaps per physics step. The goal is under 2 ms per step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

using namespace vk;

namespace {

constexpr int kSoldiers = 500;
constexpr int kRays = 1000;
constexpr int kOverlaps = 20;
constexpr float kStep = 0.02f;
constexpr float kWalkSpeed = 3.0f;

class Battle {
public:
    Battle() : physics_(Physics::Install(engine_)), rng_(7) {
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        std::uniform_real_distribution<float> distance(8.0f, 40.0f);
        for (int i = 0; i < kSoldiers; ++i) {
            float a = angle(rng_), d = distance(rng_);
            GameObject& o = GameObject::Create("soldier");
            o.transform().SetPosition({std::cos(a) * d, 0.0f, std::sin(a) * d});
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.SetCenter({0, 0.9f, 0});
            capsule.SetRadius(0.35f);
            capsule.SetHeight(1.8f);
            auto& body = o.AddComponent<Rigidbody>();
            body.SetUseGravity(false);
            body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
            soldiers_.push_back(&o.transform());
        }
        // Let the crowd gather and settle around the point (30 s of game time) before measuring.
        for (int i = 0; i < 1500; ++i) Walk(), physics_.PhysicsStep(kStep);
    }

    // Each soldier runs at the point, as its per-frame move does.
    void Walk() {
        for (Transform* t : soldiers_) {
            glm::vec3 p = t->Position();
            glm::vec3 to(-p.x, 0.0f, -p.z);
            float len = glm::length(to);
            if (len > 1.0f) t->SetPosition(p + to / len * (kWalkSpeed * kStep));
        }
    }

    void Queries() {
        std::uniform_int_distribution<int> pick(0, kSoldiers - 1);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        std::uniform_real_distribution<float> offset(-3.0f, 3.0f);
        int hits = 0;
        for (int i = 0; i < kRays; ++i) {
            // Bullets in flight among the soldiers, heading anywhere in the ground plane.
            glm::vec3 start = soldiers_[size_t(pick(rng_))]->Position() + glm::vec3(offset(rng_), 1.0f, offset(rng_));
            float a = angle(rng_);
            hits += physics_.Raycast(start, {std::cos(a), 0.0f, std::sin(a)}, nullptr, 0.5f,
                                     Physics::kDefaultRaycastLayers, QueryTriggers::Collide);
        }
        size_t found = 0;
        for (int i = 0; i < kOverlaps; ++i) {
            glm::vec3 at = soldiers_[size_t(pick(rng_))]->Position() + glm::vec3(0, 0.5f, 0);
            found += physics_.OverlapSphere(at, 3.0f, Physics::kDefaultRaycastLayers, QueryTriggers::Collide).size();
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(found);
    }

    PhysicsSystem& Physics() { return physics_; }

private:
    Engine engine_;
    PhysicsSystem& physics_;
    std::mt19937 rng_;
    std::vector<Transform*> soldiers_;
};

// The whole load of one step (the time column is milliseconds per step): moves, simulation
// with contacts, rays and overlaps.
void BM_BattleStep(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        battle.Walk();
        battle.Physics().PhysicsStep(kStep);
        battle.Queries();
    }
}
BENCHMARK(BM_BattleStep)->Unit(benchmark::kMillisecond);

// The parts on their own, to see where the time goes.
void BM_BattleSimulationOnly(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) {
        battle.Walk();
        battle.Physics().PhysicsStep(kStep);
    }
}
BENCHMARK(BM_BattleSimulationOnly)->Unit(benchmark::kMillisecond);

void BM_BattleQueriesOnly(benchmark::State& state) {
    Battle battle;
    for (auto _ : state) battle.Queries();
}
BENCHMARK(BM_BattleQueriesOnly)->Unit(benchmark::kMillisecond);

}  // namespace
