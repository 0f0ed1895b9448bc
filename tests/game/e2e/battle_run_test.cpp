// Whole runs of the battle scene, headless at a fixed 1/60 s step: the mecha standing still loses,
// and the mecha circling the field, made unkillable, wins when the countdown ends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "content/Content.h"
#include "content/scenes/battle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "engine/services/Tween.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/run/GameProcessManager.h"
#include "game/ui/UIAutoPlay.h"
#include "game/ui/UIManager.h"

namespace {

using game::ModelGamePlay;
using game::PrefsStorage;

constexpr float kDt = 1.0f / 60.0f;
// Savings are non-zero so that the tests can tell them from earnings. With 6 tanks killed the run
// ends on 43, and doubling the earnings alone gives 49, where doubling the whole purse would give
// 86.
constexpr int kSavedCoins = 37;

// Holds the engine and the tallies for one run. StartRun loads the battle and marks time zero,
// then Step is called until a win or fail event fills winAt or failAt, which is what Ended
// watches. The tallies come from polling the spawner after each frame, so frames advanced through
// engine.Frame directly are not counted.
class BattleRun : public ::testing::Test {
protected:
    BattleRun() {
        vk::log::SetStderr(false);
        // A fixed seed makes the random draws repeat, so thresholds such as the kill counts are
        // checked against the same run.
        vk::Random::Global().Seed(1);
        PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, kSavedCoins);
        engine.AddSystem<vk::InputSystem>();
        vk::Physics::Install(engine);
        engine.AddSystem<vk::TweenSystem>();
        content::RegisterAll(engine);
        // The channels are reached statically, not through the engine, so the destructor has to
        // unregister the same three handlers or they would be left pointing at a destroyed
        // fixture.
        game::GameWinEvent::Register({this, &BattleRun::OnWin});
        game::GameFailEvent::Register({this, &BattleRun::OnFail});
        game::UICounterEvent::Register({this, &BattleRun::OnCounter});
    }
    ~BattleRun() override {
        game::GameWinEvent::UnRegister({this, &BattleRun::OnWin});
        game::GameFailEvent::UnRegister({this, &BattleRun::OnFail});
        game::UICounterEvent::UnRegister({this, &BattleRun::OnCounter});
        // The injected stick outlives the test that set it; the circling test ends with it
        // deflected.
        vk::Input::InjectStick(0.0f, 0.0f);
        engine.LoadSceneNow("Empty");
        vk::Settings::Instance().DeleteKey(PrefsStorage::PrefsName::Coin);
        vk::log::SetStderr(true);
    }

    // Appends instead of overwriting, so an end event raised twice shows up as a size of 2.
    void OnWin() { winAt.push_back(vk::Time::Elapsed() - startedAt); }
    void OnFail() { failAt.push_back(vk::Time::Elapsed() - startedAt); }
    void OnCounter(int seconds) { lastCounter = seconds; }

    // The battle opens on the start page; its start button starts the run.
    void StartRun() {
        ASSERT_TRUE(engine.LoadSceneNow(content::battle::kSceneName));
        for (int i = 0; i < 30; ++i) engine.Frame(kDt);   // the start page shows
        ASSERT_TRUE(game::UIAutoPlay::PressStart());
        // Taken after the half second on the start page, so end times count from the button press.
        startedAt = vk::Time::Elapsed();
    }

    // One frame, counting the enemies that died in it (tanks apart: each earns a coin). A card
    // menu that has opened, pausing the game, is answered with its first card (one a frame).
    void Step() {
        engine.Frame(kDt);
        if (game::UIManager* ui = game::UIManager::Instance(); ui && ui->UpgradeMenu && ui->UpgradeMenu->ActiveInHierarchy()) {
            EXPECT_EQ(vk::Time::TimeScale(), 0.0f) << "a card menu pauses the game";
            if (game::UIAutoPlay::TakeFirstCard()) ++picks;
            // A pick resumes it, unless the menu of a level gained meanwhile opens in its place.
            EXPECT_EQ(vk::Time::TimeScale(), ui->UpgradeMenu->ActiveInHierarchy() ? 0.0f : 1.0f);
        }
        auto* spawner = game::EnemySpawnManager::Instance();
        if (!spawner) return;
        for (auto& e : spawner->enemies) {
            const size_t id = size_t(e->EnemyID());
            // New slots start as dead: id 5 with three slots grows the list to six, all true. An
            // enemy first seen dead is therefore not a kill; it must be seen alive once, which
            // clears its slot.
            if (id >= dead.size()) dead.resize(id + 1, true);
            if (e->EnemyIsDead() && !dead[id]) {
                ++kills;
                if (dynamic_cast<game::EnemyManagerBaseTank*>(e->EManager.Get())) ++tanks;
            }
            // Stored for living enemies too, so an id that comes back to life can be counted
            // again.
            dead[id] = e->EnemyIsDead();
        }
    }

    bool Ended() const { return !winAt.empty() || !failAt.empty(); }

    vk::Engine engine;
    double startedAt = 0.0;
    std::vector<double> winAt, failAt;
    // -1 means no counter event has arrived yet, distinct from the 0 that ends the countdown.
    int lastCounter = -1;
    int kills = 0;
    int tanks = 0;
    int picks = 0;
    std::vector<bool> dead;
};

TEST_F(BattleRun, StandingStillLosesWellBeforeTheEnd) {
    StartRun();
    // The frame cap, 36000 or ten minutes of game time, stops the loop if neither end event comes.
    for (int i = 0; i < 600 * 60 && !Ended(); ++i) Step();

    ASSERT_EQ(failAt.size(), 1u) << "the mecha is destroyed";
    EXPECT_TRUE(winAt.empty());
    EXPECT_GT(failAt[0], 60.0);
    EXPECT_LT(failAt[0], 400.0);
    EXPECT_GT(kills, 20) << "the cannon fought back";
    // A wave is expected about every 5 s, with one of slack: a defeat at 123.4 s needs at least
    // 23.
    EXPECT_GE(game::EnemySpawnManager::Instance()->SpawnCounter(), int(failAt[0] / 5.0) - 1) << "waves kept coming";
    // Whole seconds only: a defeat at 123.4 s leaves 477.
    EXPECT_EQ(game::GameProcessManager::Instance()->RecordCounter(), 600 - int(failAt[0]));
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), kSavedCoins + tanks) << "a coin a tank";

    Step();
    EXPECT_TRUE(vk::FindObjectsOfType<game::EnemyManager>(true).empty()) << "the defeat clears the field";
    for (int i = 0; i < 5 * 60; ++i) Step();
    EXPECT_EQ(lastCounter, 600 - int(failAt[0])) << "the countdown stands still";

    game::GameProcessManager::Instance()->ClaimGameFail();
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin), kSavedCoins + tanks);
    Step();
    EXPECT_EQ(engine.ActiveSceneName(), content::battle::kSceneName) << "a fresh battle";
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 0);
}

TEST_F(BattleRun, CirclingUnkillableMechaWinsAtTheEndOfTheCountdown) {
    StartRun();
    ModelGamePlay::ConstantResitant = 1000000;   // every hit is absorbed
    float farthest = 0.0f;
    // Runs one second past the 600 s countdown, so a slightly late win is still recorded and fails
    // on its time, not as a missing event.
    for (int i = 0; i < 601 * 60 && !Ended(); ++i) {
        const double t = vk::Time::Elapsed() - startedAt;
        vk::Input::InjectStick(float(std::cos(t * 0.3)), float(std::sin(t * 0.3)));   // a circle of radius 20
        Step();
        farthest = std::max(farthest, glm::length(ModelGamePlay::PlayerPosition()));
    }

    ASSERT_EQ(winAt.size(), 1u);
    EXPECT_TRUE(failAt.empty());
    EXPECT_NEAR(winAt[0], 600.0, 2.0 * kDt);
    EXPECT_EQ(lastCounter, 0);
    // The circle passes through the starting point instead of surrounding it, so its far side lies
    // about 40 from the start; that is how a radius of 20 can exceed 30.
    EXPECT_GT(farthest, 30.0f) << "the joystick drove the mecha round the field";
    EXPECT_GT(kills, 300);
    EXPECT_GE(ModelGamePlay::PlayerLevel.Value(), 10) << "orbs raised the level";
    EXPECT_GE(picks, ModelGamePlay::PlayerLevel.Value()) << "every level offered its cards";
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), ModelGamePlay::PlayerMaxHealht);

    Step();
    EXPECT_TRUE(vk::FindObjectsOfType<game::EnemyManager>(true).empty()) << "the victory clears the field";
    EXPECT_GT(tanks, 5);
    // Computed after the extra Step, so tanks counted in that frame are included.
    const int wallet = kSavedCoins + tanks;
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), wallet);
    game::GameProcessManager::Instance()->ClaimGameWinAfterAds();
    const int doubled = kSavedCoins + 2 * tanks;   // the run's earnings doubled, the savings not
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), doubled);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin), doubled);
    game::GameProcessManager::Instance()->ClaimGameWin();
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin), doubled) << "the claim adds nothing more";
}

}  // namespace
