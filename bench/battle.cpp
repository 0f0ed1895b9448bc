// The battle scene under load: one frame with 300 living soldiers chasing and firing at the mecha
// (their bullets in flight included), and a whole 600 s run at a fixed 1/60 s step, headless.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/Content.h"
#include "content/scenes/battle.h"
#include "content/templates/enemies.h"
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
#include "game/enemies/EnemySpawnManager.h"
#include "game/ui/UIAutoPlay.h"

namespace {

using game::ModelGamePlay;

constexpr float kDt = 1.0f / 60.0f;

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
    // Soldiers on a ring 8 to 20 away from the mecha until `count` are alive.
    static void TopUp(int count) {
        vk::Random& r = vk::Random::Global();
        const glm::vec3 c = ModelGamePlay::PlayerPosition();
        for (int n = Alive(); n < count; ++n) {
            const float a = r.Range(0.0f, 6.2831853f);
            const float d = r.Range(8.0f, 20.0f);
            const char* kind = n % 3 ? content::EnemyTemplates::SoldierRifle : content::EnemyTemplates::SoldierGunner;
            vk::PoolManager::Instance()->Take(kind, c + glm::vec3(std::cos(a) * d, 0.0f, std::sin(a) * d),
                                              glm::quat(1, 0, 0, 0));
        }
    }
};

void BM_FrameWith300Soldiers(benchmark::State& state) {
    Battle battle;
    Battle::TopUp(300);
    for (int i = 0; i < 120; ++i) battle.Frame();   // they close in and start firing
    int bullets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Battle::TopUp(300);   // the cannon keeps killing some
        state.ResumeTiming();
        battle.Frame();
        bullets += vk::GameObject::Find(game::ModelName::BulletArea)->transform().ChildCount();
    }
    state.counters["soldiers"] = double(Battle::Alive());
    state.counters["bullets"] = benchmark::Counter(double(bullets), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameWith300Soldiers)->Unit(benchmark::kMillisecond)->MinTime(3.0);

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
        while (!won && frames < 610 * 60) {
            const double t = vk::Time::Elapsed() - start;
            vk::Input::InjectStick(float(std::cos(t * 0.3)), float(std::sin(t * 0.3)));
            battle.Frame();
            ++frames;
        }
        game::GameWinEvent::UnRegister({&flag, &Flag::Set});
        state.counters["frames"] = frames;
        state.counters["won"] = won;
    }
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
