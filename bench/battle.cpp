// The battle scene under load, headless: one frame of logic and physics with many living soldiers
// (and tanks) chasing and firing at the mecha, their bullets in flight included; the cost per
// soldier over a series of crowd sizes; and a whole 600 s run at a fixed 1/60 s step.
//
// Every crowd case times the same amount of work: kFrames frames with the spawner's own waves off,
// so a crowd of N is N enemies (topped up as the mecha kills them). scripts/bench.sh prints the
// figures as ratios to BM_RawBulletCrowd (bench/physics.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/Content.h"
#include "content/scenes/battle.h"
#include "content/templates/enemies.h"
#include "content/templates/tanks.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "engine/services/Tween.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/ui/UIAutoPlay.h"

namespace {

using game::ModelGamePlay;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kFrames = 3000;            // timed frames of every crowd case
constexpr float kAreaPerSoldier = 4.0f;  // square metres, for the fixed-density placement

// Where a crowd is placed (and topped up): on a ring 8 to 20 from the mecha, which gets denser as
// the crowd grows, or spread from 8 out over an area that grows with the crowd.
enum class Placement { ClosingRing, FixedDensity };

// A headless engine with the battle loaded and the run started from the start page; the mecha takes
// no damage. Frames answer every card menu with its first card, so level-ups do not pause the run.
struct Battle {
    vk::Engine engine;
    Battle() {
        vk::log::SetStderr(false);
        vk::Random::Global().Seed(1);
        engine.AddSystem<vk::InputSystem>();
        vk::Physics::Install(engine);
        engine.AddSystem<vk::TweenSystem>();
        content::RegisterAll(engine);
        engine.LoadSceneNow(content::battle::kSceneName);
        for (int i = 0; i < 30 && !game::UIAutoPlay::PressStart(); ++i) engine.Frame(kDt);
        ModelGamePlay::ConstantResitant = 1000000;
    }
    // Only the benchmark's own crowd: the spawner keeps its registry but places no waves.
    static void StopWaves() {
        if (auto* spawner = game::EnemySpawnManager::Instance()) spawner->CancelInvoke("SpawnEnemyWhithCount");
    }
    void Frame() {
        engine.Frame(kDt);
        game::UIAutoPlay::TakeFirstCard();
    }
    ~Battle() {
        vk::Input::InjectStick(0.0f, 0.0f);
        engine.LoadSceneNow("Empty");
        vk::log::SetStderr(true);
    }

    static int Alive() {
        int n = 0;
        for (auto& e : game::EnemySpawnManager::Instance()->enemies) n += !e->EnemyIsDead();
        return n;
    }
    static int AliveTanks() {
        int n = 0;
        for (auto& e : game::EnemySpawnManager::Instance()->enemies)
            n += !e->EnemyIsDead() && dynamic_cast<game::EnemyManagerBaseTank*>(e->EManager.Get()) != nullptr;
        return n;
    }
    // Enemies placed around the mecha until `count` are alive, `tanks` of them tanks.
    static void TopUp(int count, int tanks, Placement placement) {
        static const char* const kTanks[] = {content::TankTemplates::Gatlin, content::TankTemplates::MG,
                                             content::TankTemplates::Rifle};
        vk::Random& r = vk::Random::Global();
        const glm::vec3 c = ModelGamePlay::PlayerPosition();
        // Fixed density: uniform over the annulus from 8 whose area is kAreaPerSoldier a soldier.
        const float inner2 = 64.0f;
        const float outer2 = inner2 + float(count) * kAreaPerSoldier / 3.14159265f;
        int tanksAlive = tanks > 0 ? AliveTanks() : 0;
        for (int n = Alive(); n < count; ++n) {
            const float a = r.Range(0.0f, 6.2831853f);
            const float d = placement == Placement::ClosingRing ? r.Range(8.0f, 20.0f)
                                                                : std::sqrt(r.Range(inner2, outer2));
            const char* kind = n % 3 ? content::EnemyTemplates::SoldierRifle : content::EnemyTemplates::SoldierGunner;
            if (tanksAlive < tanks) kind = kTanks[tanksAlive++ % 3];
            vk::PoolManager::Instance()->Take(kind, c + glm::vec3(std::cos(a) * d, 0.0f, std::sin(a) * d),
                                              glm::quat(1, 0, 0, 0));
        }
    }
    // Soldiers whose centres are closer than a body's width (0.8 m) to another, as a share of the
    // living soldiers: how packed the crowd is, whatever keeps it apart.
    static double Packed() {
        std::vector<glm::vec2> at;
        for (auto& e : game::EnemySpawnManager::Instance()->enemies)
            if (!e->EnemyIsDead() && !dynamic_cast<game::EnemyManagerBaseTank*>(e->EManager.Get()))
                at.push_back({e->enemyPivotPos.x, e->enemyPivotPos.z});
        int packed = 0;
        for (size_t i = 0; i < at.size(); ++i)
            for (size_t j = 0; j < at.size(); ++j)
                if (i != j && glm::dot(at[i] - at[j], at[i] - at[j]) < 0.64f) {
                    ++packed;
                    break;
                }
        return at.empty() ? 0.0 : double(packed) / double(at.size());
    }
    // The share of the living soldiers still on their way to the mecha (not yet in reach of it),
    // and the share standing on the way, held up by the ones ahead.
    struct Moving {
        double walking = 0.0, heldUp = 0.0;
    };
    static Moving Walking() {
        int soldiers = 0, walking = 0, heldUp = 0;
        for (auto& e : game::EnemySpawnManager::Instance()->enemies) {
            auto* soldier = dynamic_cast<game::EnemyManagerBaseHuman*>(e->EManager.Get());
            if (e->EnemyIsDead() || !soldier) continue;
            ++soldiers;
            walking += soldier->currFSMState == game::EnemyFSMState::Move;
            heldUp += soldier->IsHeldUp();
        }
        if (soldiers == 0) return {};
        return {double(walking) / double(soldiers), double(heldUp) / double(soldiers)};
    }
    static int Bullets() { return int(vk::GameObject::Find(game::ModelName::BulletArea)->transform().ChildCount()); }
    // Living soldiers fire extra shots (their own bullet routine) until `count` bullets fly.
    static void TopUpBullets(int count) {
        struct Shot : game::EnemyManagerBaseHuman {
            static void Fire(game::EnemyManagerBaseHuman& e) { e.StartRoutine((e.*(&Shot::FireOneBullet))()); }
        };
        auto& enemies = game::EnemySpawnManager::Instance()->enemies;
        for (int n = Bullets(), tries = 0; n < count && tries < 4 * count; ++tries) {
            auto& e = enemies[size_t(vk::Random::Global().Range(0, int(enemies.size())))];
            auto* soldier = dynamic_cast<game::EnemyManagerBaseHuman*>(e->EManager.Get());
            if (e->EnemyIsDead() || !soldier || !soldier->target) continue;
            Shot::Fire(*soldier);
            n = Bullets();
        }
    }
};

// One frame with `enemies` alive, `tanks` of them tanks; the crowd (and, when asked, the bullets in
// flight) is topped up between frames, outside the timing: the mecha's weapons keep killing some.
void FrameWithCrowd(benchmark::State& state, int enemies, int tanks, int extraBullets = 0,
                    Placement placement = Placement::ClosingRing) {
    Battle battle;
    Battle::StopWaves();
    Battle::TopUp(enemies, tanks, placement);
    for (int i = 0; i < 120; ++i) battle.Frame();   // they close in and start firing
    int bullets = 0;
    double alive = 0.0;     // enemies alive at the start of each timed frame, summed
    double touching = 0.0;  // pairs of colliders in contact after each timed frame, summed
    double packed = 0.0;    // Packed() and Walking() every 30th timed frame, summed
    double walking = 0.0;
    double heldUp = 0.0;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Battle::TopUp(enemies, tanks, placement);
        if (extraBullets > 0) Battle::TopUpBullets(extraBullets);
        alive += Battle::Alive();
        state.ResumeTiming();
        battle.Frame();
        state.PauseTiming();
        bullets += Battle::Bullets();
        touching += vk::Physics::TouchingPairCount();
        if (frame++ % 30 == 0) {
            packed += Battle::Packed();
            const Battle::Moving moving = Battle::Walking();
            walking += moving.walking;
            heldUp += moving.heldUp;
        }
        state.ResumeTiming();
    }
    state.counters["enemies"] = benchmark::Counter(alive, benchmark::Counter::kAvgIterations);
    state.counters["tanks"] = double(Battle::AliveTanks());
    state.counters["bullets"] = benchmark::Counter(double(bullets), benchmark::Counter::kAvgIterations);
    // Seconds per living enemy per frame (printed with an SI prefix, e.g. 6u = 6 us).
    state.counters["per_enemy"] = benchmark::Counter(alive, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // A denser crowd touches more neighbours: the solver's share of the cost grows with this, not
    // with the number of soldiers as such.
    state.counters["touching_per_enemy"] = alive > 0.0 ? touching / alive : 0.0;
    // The share of soldiers shoulder to shoulder with another: at a fixed density it should stay
    // the same whatever the crowd's size.
    state.counters["packed"] = frame > 0 ? packed / double((frame + 29) / 30) : 0.0;
    state.counters["walking"] = frame > 0 ? walking / double((frame + 29) / 30) : 0.0;
    state.counters["held_up"] = frame > 0 ? heldUp / double((frame + 29) / 30) : 0.0;
}

void BM_Frame500SoldiersAnd1000Bullets(benchmark::State& state) { FrameWithCrowd(state, 500, 0, 1000); }
BENCHMARK(BM_Frame500SoldiersAnd1000Bullets)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_Frame450SoldiersAnd50Tanks(benchmark::State& state) { FrameWithCrowd(state, 500, 50); }
BENCHMARK(BM_Frame450SoldiersAnd50Tanks)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_Frame1000SoldiersAnd2000Bullets(benchmark::State& state) { FrameWithCrowd(state, 1000, 0, 2000); }
BENCHMARK(BM_Frame1000SoldiersAnd2000Bullets)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

// The cost per soldier should stay flat as the crowd grows: on the closing ring (the crowd gets
// denser as it grows) and at a fixed density (the crowd spreads over more ground).
void BM_FrameScaling(benchmark::State& state) { FrameWithCrowd(state, int(state.range(0)), 0); }
BENCHMARK(BM_FrameScaling)->Arg(50)->Arg(100)->Arg(300)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_FrameScalingFixedDensity(benchmark::State& state) {
    FrameWithCrowd(state, int(state.range(0)), 0, 0, Placement::FixedDensity);
}
BENCHMARK(BM_FrameScalingFixedDensity)->Arg(50)->Arg(100)->Arg(300)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(kFrames);

void BM_WholeRun(benchmark::State& state) {
    for (auto _ : state) {
        Battle battle;
        bool won = false;
        struct Flag {
            bool* on;
            void Set() { *on = true; }
        } flag{&won};
        game::GameWinEvent::Register({&flag, &Flag::Set});
        const double start = vk::Time::Elapsed();
        int frames = 0;
        double alive = 0.0, bullets = 0.0;   // summed every 60th frame, outside the timing
        while (!won && frames < 610 * 60) {
            const double t = vk::Time::Elapsed() - start;
            vk::Input::InjectStick(float(std::cos(t * 0.3)), float(std::sin(t * 0.3)));
            battle.Frame();
            if (++frames % 60 == 0) {
                state.PauseTiming();
                alive += Battle::Alive();
                bullets += Battle::Bullets();
                state.ResumeTiming();
            }
        }
        game::GameWinEvent::UnRegister({&flag, &Flag::Set});
        state.counters["frames"] = frames;
        state.counters["won"] = won;
        // How much battle the run held: the cost follows these, and they follow the run's course.
        state.counters["enemies"] = alive / std::max(1, frames / 60);
        state.counters["bullets"] = bullets / std::max(1, frames / 60);
        state.counters["level"] = double(ModelGamePlay::PlayerLevel.Value());
    }
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
