// The mecha's cannon in the shipped battle, standing still, at any frame step: its turret settles
// on its target instead of swinging across the firing window, so it fires as often at a low frame
// rate as at 60 frames a second, and a saved FirePower bonus that makes it turn fast keeps the
// crowd down as well as the base cannon does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/Constants.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/enemies/EnemyState.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PlayerWeaponBase.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using vk::test::FrameStep;
using vk::test::ShippedGame;
using vk::test::ShippedGameOptions;

constexpr float kBaseCannonSpeed = 150.0f;   // content/data/mecha/Cannon.json
// The saved FirePower bonus that turns the cannon at 400 degrees a second.
constexpr float kFastBonus = 400.0f / kBaseCannonSpeed - 1.0f;

constexpr FrameStep kStep30Hz{"Step30Hz", 1.0f / 30.0f, false};
constexpr FrameStep kStep10Hz{"Step10Hz", 0.1f, false};

// Counts the cannon's shells as they are handed out: a copy seen for the first time, and every
// later switching on of a copy seen before.
class ShellCount {
public:
    void AfterFrame() {
        vk::GameObject* area = vk::GameObject::Find(game::ModelName::BulletArea);
        if (!area) return;
        for (vk::Transform* child : area->transform().Children()) {
            vk::GameObject& o = child->gameObject();
            if (o.Name() != game::MechaNames::CannonShellTemplate || o.GetComponent<Probe>()) continue;
            ++count;
            o.AddComponent<Probe>().lent = lent_;
        }
    }
    int Count() const { return count + *lent_; }

private:
    struct Probe : vk::Component {
        std::shared_ptr<int> lent;
        void OnEnable() override {
            if (lent) ++*lent;   // not when it is added, to a copy already counted
        }
    };
    int count = 0;
    std::shared_ptr<int> lent_ = std::make_shared<int>(0);
};

int LiveEnemies() {
    game::EnemySpawnManager* spawner = game::EnemySpawnManager::Instance();
    int live = 0;
    if (spawner)
        for (const auto& e : spawner->enemies)
            if (e && !e->EnemyIsDead()) ++live;
    return live;
}

ShippedGameOptions Standing(const FrameStep& step, float rotateBonus) {
    ShippedGameOptions o;
    o.seed = 1;
    o.step = step;
    if (rotateBonus != 0.0f) o.settings[game::PrefsStorage::PrefsName::fAddPlayerWeaponRotateSpeed] = rotateBonus;
    return o;
}

// Shells the cannon fires, standing still, from the start until the first card menu (so no card
// changes it) or 20 s, per second of play.
double ShellsPerSecond(const FrameStep& step) {
    ShippedGame game(Standing(step, 0.0f));
    game.Launch();
    game.StartRun();
    ShellCount shells;
    const double start = vk::Time::Elapsed();
    game.RunUntil(
        [&] {
            shells.AfterFrame();
            return game.CardMenuOpen() || vk::Time::Elapsed() - start >= 20.0;
        },
        game.FramesFor(25.0));
    const double played = vk::Time::Elapsed() - start;
    EXPECT_GT(played, 8.0) << step.name << ": the first card menu came too early to count";
    return shells.Count() / played;
}

TEST(CannonTiming, FiresAsOftenAtEveryFrameStep) {
    const double at60 = ShellsPerSecond(vk::test::kStep60);
    ASSERT_GT(at60, 0.3) << "the cannon fights the first waves";
    for (const FrameStep& step : {vk::test::kStep30ms, kStep30Hz, kStep10Hz, vk::test::kJittered}) {
        SCOPED_TRACE(step.name);
        EXPECT_GE(ShellsPerSecond(step), 0.75 * at60) << "a low or uneven frame rate must not silence the cannon";
    }
}

struct Crowd {
    int live;     // enemies alive 120 s into the run
    int health;   // the mecha's
};

// The crowd 120 s into a run standing still, every card menu answered with its first card.
Crowd CrowdAt120s(const FrameStep& step, float rotateBonus) {
    ShippedGame game(Standing(step, rotateBonus));
    game.Launch();
    game.AnswerCardMenus();
    game.StartRun();
    game.RunFor(120.0);
    return {LiveEnemies(), ModelGamePlay::PlayerHealth.Value()};
}

TEST(CannonTiming, AFastTurretKeepsTheCrowdAsLowAsTheBaseCannon) {
    const Crowd base = CrowdAt120s(kStep30Hz, 0.0f);
    ASSERT_GT(base.health, 0);
    for (const FrameStep& step : {kStep30Hz, vk::test::kStep60, vk::test::kJittered}) {
        SCOPED_TRACE(step.name);
        const Crowd fast = CrowdAt120s(step, kFastBonus);
        EXPECT_LE(fast.live, 2 * base.live + 5) << "the 400 deg/s cannon against the base cannon's " << base.live;
        EXPECT_GT(fast.health, 0) << "the mecha stands";
    }
}

}  // namespace
