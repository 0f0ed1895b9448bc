// A battle's physics load: 500 soldier capsules crowding around the mecha (gravity off, height
// and rotations frozen, walked by transform writes as the soldiers are), 1,000 bullet rays of 0.5
// units and 20 blast overlaps per physics step. The goal is under 2 ms per step.
//
// BM_RawBulletCrowd is the same crowd written on Bullet alone, without the engine: the reference
// the other benchmarks' figures are read against (scripts/bench.sh prints them as ratios to it).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Separation.h"

using namespace vk;

namespace {

constexpr int kSoldiers = 500;
constexpr int kRays = 1000;
constexpr int kOverlaps = 20;
constexpr float kStep = 0.02f;
constexpr float kWalkSpeed = 3.0f;
constexpr int kWarmUpSteps = 1500;   // 30 s of game time: the crowd gathers and settles
constexpr float kRadius = 0.35f;
constexpr float kHeight = 1.8f;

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
            capsule.SetRadius(kRadius);
            capsule.SetHeight(kHeight);
            auto& body = o.AddComponent<Rigidbody>();
            body.SetUseGravity(false);
            body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
            soldiers_.push_back(&o.transform());
        }
        // Let the crowd gather and settle around the point (30 s of game time) before measuring.
        for (int i = 0; i < kWarmUpSteps; ++i) Walk(), physics_.PhysicsStep(kStep);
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

// The simulation-only crowd on Bullet alone, set up as the engine sets up its world and bodies:
// the same placement, capsules, constraints, damping, sleeping thresholds and depenetration, and
// the same pose writes (a teleport that keeps the velocity).
class RawCrowd {
public:
    RawCrowd()
        : dispatcher_(&config_),
          world_(&dispatcher_, &broadphase_, &solver_, &config_),
          shape_(kRadius, kHeight - 2.0f * kRadius) {
        world_.setGravity(btVector3(0, 0, 0));
        world_.setForceUpdateAllAabbs(false);
        world_.getSolverInfo().m_erp2 = 0.8f;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
        std::uniform_real_distribution<float> distance(8.0f, 40.0f);
        btVector3 inertia(0, 0, 0);
        shape_.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kSoldiers; ++i) {
            float a = angle(rng), d = distance(rng);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &shape_, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            btTransform pose(btQuaternion::getIdentity(), btVector3(std::cos(a) * d, kCentreY, std::sin(a) * d));
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
            body->setLinearFactor(btVector3(1, 0, 1));
            body->setAngularFactor(btVector3(0, 0, 0));
            body->setDamping(0.0f, 0.05f);
            body->setSleepingThresholds(0.1f, 0.1f);
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    ~RawCrowd() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }

    void Step() {
        for (auto& b : bodies_) {
            btTransform pose = b->getWorldTransform();
            btVector3 p = pose.getOrigin();
            btVector3 to(-p.x(), 0.0f, -p.z());
            float len = to.length();
            if (len <= 1.0f) continue;
            pose.setOrigin(p + to / len * (kWalkSpeed * kStep));
            b->setWorldTransform(pose);
            b->setInterpolationWorldTransform(pose);
            b->activate(true);
        }
        world_.stepSimulation(kStep, 0, kStep);
    }

private:
    static constexpr float kCentreY = kHeight * 0.5f;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btCapsuleShape shape_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

void BM_RawBulletCrowd(benchmark::State& state) {
    RawCrowd crowd;
    for (auto _ : state) crowd.Step();
}
BENCHMARK(BM_RawBulletCrowd)->Unit(benchmark::kMillisecond);

// The grid pass that keeps a separation group apart, on its own: 1,000 soldiers walking in on a
// point and queueing shoulder to shoulder around it, three in four of them still walking (free to
// be pushed), the others standing. One pass a step, as the World runs it.
void BM_SeparationPass(benchmark::State& state) {
    constexpr int kMembers = 1000;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> distance(8.0f, 30.0f);
    std::vector<physics::SeparationMember> members(kMembers);
    for (int i = 0; i < kMembers; ++i) {
        physics::SeparationMember& m = members[size_t(i)];
        const float a = angle(rng), d = distance(rng);
        m.at = {std::cos(a) * d, std::sin(a) * d};
        m.radius = i % 3 ? kRadius : kRadius * 1.15f;
        m.low = 0.0f;
        m.high = kHeight;
        m.mobility = i % 4 ? 1.0f : 0.0f;
        m.free = glm::vec2(m.mobility);
    }
    physics::SeparationGrid grid;
    std::vector<glm::vec2> start(members.size());
    auto step = [&] {
        for (size_t i = 0; i < members.size(); ++i) {
            physics::SeparationMember& m = members[i];
            // Walking in to 8 from the point, then standing there.
            const float len = glm::length(m.at);
            if (m.mobility > 0.0f && len > 8.0f) m.at -= m.at / len * (kWalkSpeed * kStep);
            m.moved = glm::vec2(0.0f);
            start[i] = m.at;
        }
        grid.Separate(members);
        // Each is moved by the pass's result, as the World moves its body.
        for (size_t i = 0; i < members.size(); ++i) members[i].at = start[i] + members[i].moved;
    };
    for (int i = 0; i < kWarmUpSteps; ++i) step();
    for (auto _ : state) step();
}
BENCHMARK(BM_SeparationPass)->Unit(benchmark::kMicrosecond);

}  // namespace
