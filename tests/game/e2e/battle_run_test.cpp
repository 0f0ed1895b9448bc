// Whole runs of the battle scene, headless at a fixed 1/60 s step: the mecha standing still loses,
// and the mecha circling the field, made unkillable, wins when the countdown ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/scenes/battle.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/run/GameProcessManager.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using game::PrefsStorage;

constexpr float kDt = 1.0f / 60.0f;
// Savings are non-zero so that the tests can tell them from earnings. With 6 tanks killed the run
// ends on 43, and doubling the earnings alone gives 49, where doubling the whole purse would give
// 86.
constexpr int kSavedCoins = 37;

class BattleRun : public ::testing::Test {
protected:
    BattleRun() : app({.seed = 1u, .settings = {{PrefsStorage::PrefsName::Coin, kSavedCoins}}}) {
        game::GameWinEvent::Register({this, &BattleRun::OnWin});
        game::GameFailEvent::Register({this, &BattleRun::OnFail});
        game::UICounterEvent::Register({this, &BattleRun::OnCounter});
    }
    ~BattleRun() override {
        game::GameWinEvent::UnRegister({this, &BattleRun::OnWin});
        game::GameFailEvent::UnRegister({this, &BattleRun::OnFail});
        game::UICounterEvent::UnRegister({this, &BattleRun::OnCounter});
    }

    // Appends instead of overwriting, so an end event raised twice shows up as a size of 2.
    void OnWin() { winAt.push_back(vk::Time::Elapsed() - startedAt); }
    void OnFail() { failAt.push_back(vk::Time::Elapsed() - startedAt); }
    void OnCounter(int seconds) { lastCounter = seconds; }

    // The battle opens on the start page; a tap on its start button starts the run. Every card
    // menu is answered with a tap on its first card.
    void StartRun() {
        app.Launch();
        app.Tap(app.Ui().sBtnStart);
        startedAt = vk::Time::Elapsed();
        ASSERT_TRUE(app.Shown(app.Ui().PageGame));
        app.AnswerCardMenus();
    }

    // One frame, counting the enemies that died in it (tanks apart: each earns a coin). A card
    // menu that is open pauses the game; the tap that takes its card resumes it, unless the menu
    // of a level gained meanwhile opens in its place.
    void Step() {
        const int taken = app.CardsTaken();
        app.Step(kDt);
        if (app.CardMenuOpen()) {
            EXPECT_EQ(vk::Time::TimeScale(), 0.0f) << "a card menu pauses the game";
        }
        if (app.CardsTaken() > taken) {
            EXPECT_EQ(vk::Time::TimeScale(), app.CardMenuOpen() ? 0.0f : 1.0f);
        }
        auto* spawner = game::EnemySpawnManager::Instance();
        if (!spawner) return;
        int live = 0;
        for (auto& e : spawner->enemies) {
            live += !e->EnemyIsDead();
            const size_t id = size_t(e->EnemyID());
            if (id >= dead.size()) dead.resize(id + 1, true);
            if (e->EnemyIsDead() && !dead[id]) {
                ++kills;
                if (dynamic_cast<game::EnemyManagerBaseTank*>(e->EManager.Get())) ++tanks;
            }
            dead[id] = e->EnemyIsDead();
        }
        peakLive = std::max(peakLive, live);
    }

    bool Ended() const { return !winAt.empty() || !failAt.empty(); }
    int Picks() const { return app.CardsTaken(); }

    vk::test::ShippedGame app;
    double startedAt = 0.0;
    std::vector<double> winAt, failAt;
    int lastCounter = -1;
    int kills = 0;
    int tanks = 0;
    int peakLive = 0;
    std::vector<bool> dead;
};

TEST_F(BattleRun, StandingStillLosesWellBeforeTheEnd) {
    StartRun();
    for (int i = 0; i < 600 * 60 && !Ended(); ++i) Step();

    ASSERT_EQ(failAt.size(), 1u) << "the mecha is destroyed";
    EXPECT_TRUE(winAt.empty());
    EXPECT_GT(failAt[0], 120.0);
    EXPECT_LT(failAt[0], 240.0);
    EXPECT_GT(kills, 50) << "the cannon fought back";
    EXPECT_GE(game::EnemySpawnManager::Instance()->SpawnCounter(), int(failAt[0] / 5.0) - 1) << "waves kept coming";
    EXPECT_EQ(game::GameProcessManager::Instance()->RecordCounter(), 600 - int(failAt[0]));
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), kSavedCoins + tanks) << "a coin a tank";

    Step();
    EXPECT_TRUE(vk::FindObjectsOfType<game::EnemyManager>(true).empty()) << "the defeat clears the field";
    for (int i = 0; i < 5 * 60; ++i) Step();
    EXPECT_EQ(lastCounter, 600 - int(failAt[0])) << "the countdown stands still";

    game::GameProcessManager::Instance()->ClaimGameFail();
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin), kSavedCoins + tanks);
    Step();
    EXPECT_EQ(app.Engine().ActiveSceneName(), content::battle::kSceneName) << "a fresh battle";
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 0);
}

TEST_F(BattleRun, CirclingUnkillableMechaWinsAtTheEndOfTheCountdown) {
    StartRun();
    ModelGamePlay::ConstantResitant = 1000000;   // every hit is absorbed
    float farthest = 0.0f;
    // Frames for 600 s of play and the frames each card menu holds the game still.
    for (int i = 0; i < 700 * 60 && !Ended(); ++i) {
        const double t = vk::Time::Elapsed() - startedAt;
        vk::Input::InjectStick(float(std::cos(t * 0.3)), float(std::sin(t * 0.3)));   // a circle of radius 20
        Step();
        farthest = std::max(farthest, glm::length(ModelGamePlay::PlayerPosition()));
    }

    ASSERT_EQ(winAt.size(), 1u);
    EXPECT_TRUE(failAt.empty());
    EXPECT_NEAR(winAt[0], 600.0, 2.0 * kDt);
    EXPECT_EQ(lastCounter, 0);
    EXPECT_GT(farthest, 30.0f) << "the joystick drove the mecha round the field";
    EXPECT_GT(kills, 1500);
    EXPECT_GT(peakLive, 100) << "the crowd grew";
    EXPECT_GE(ModelGamePlay::PlayerLevel.Value(), 25) << "orbs raised the level";
    EXPECT_GE(Picks(), ModelGamePlay::PlayerLevel.Value()) << "every level offered its cards";
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), ModelGamePlay::PlayerMaxHealht);

    Step();
    EXPECT_TRUE(vk::FindObjectsOfType<game::EnemyManager>(true).empty()) << "the victory clears the field";
    EXPECT_GT(tanks, 10);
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
