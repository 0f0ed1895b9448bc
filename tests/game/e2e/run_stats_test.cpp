// The run's stats file on the shipped battle: a row at the start, one a second of play, one at
// the defeat and one at the revive, with live enemies, tanks so far, level, health and coins as
// the run state holds them; the time column counts play only (not the paused card menus, not the
// time spent on the defeat page). Driven at several frame steps.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/templates/tanks.h"
#include "engine/core/Time.h"
#include "game/core/Commands.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/run/GameProcessManager.h"
#include "game/run/RunStatsFile.h"
#include "support/TempDir.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;

constexpr double kTimeDigits = 6e-4;   // the file gives times to the millisecond

struct Row {
    double time = 0.0;
    int enemies = 0, allies = 0, tanks = 0, level = 0, health = 0, coins = 0;
    std::string event;
};

std::vector<Row> ReadRows(const std::string& path, std::string* header) {
    std::ifstream in(path);
    std::getline(in, *header);
    std::vector<Row> rows;
    for (std::string line; std::getline(in, line);) {
        std::stringstream s(line);
        Row r;
        char comma = 0;
        s >> r.time >> comma >> r.enemies >> comma >> r.allies >> comma >> r.tanks >> comma >> r.level >> comma >>
            r.health >> comma >> r.coins >> comma;
        std::getline(s, r.event);
        rows.push_back(r);
    }
    return rows;
}

int LiveEnemies() {
    int n = 0;
    for (const auto& e : game::EnemySpawnManager::Instance()->enemies) n += !e->EnemyIsDead();
    return n;
}

class RunStats : public ::testing::TestWithParam<vk::test::FrameStep> {
public:
    RunStats() : app({.seed = 4u, .step = GetParam()}) {}
    ~RunStats() override { game::UICounterEvent::UnRegister({this, &RunStats::OnTick}); }

    // What the run state holds at each tick, seen after the stats file's own listener.
    void OnTick(int) {
        seen.push_back({vk::Time::Elapsed(), LiveEnemies(), 0, 0, ModelGamePlay::PlayerLevel.Value(),
                        ModelGamePlay::PlayerHealth.Value(), ModelGamePlay::CoinNum.Value(), ""});
    }

protected:
    vk::test::ShippedGame app;
    vk::test::TempDir dir;
    std::vector<Row> seen;
};

TEST_P(RunStats, RowsFollowTheRunAtEveryFrameStep) {
    const std::string path = (dir.Path() / "stats.csv").string();
    game::RunStatsFile stats(path);
    ASSERT_TRUE(stats.IsOpen());
    game::UICounterEvent::Register({this, &RunStats::OnTick});
    app.LaunchRun({.unkillable = false});
    const double started = vk::Time::Elapsed();

    app.RunFor(5.5);
    const double tankAt = vk::Time::Elapsed() - started;
    auto* tank = app.Engine().Instantiate(content::TankTemplates::MG, {0.0f, 0.0f, 30.0f}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(tank, nullptr);
    app.RunFor(2.0);
    tank->GetComponent<game::EnemyManagerBaseTank>()->GetDamage(1000000);
    app.RunFor(1.0);
    const int liveAtDefeat = LiveEnemies();
    game::DamageCommand().Execute(ModelGamePlay::PlayerHealth.Value() + 100000);   // the mecha falls
    const double defeatedAt = vk::Time::Elapsed() - started;
    const size_t ticksBeforeDefeat = seen.size();
    app.RunFor(4.0);   // the defeat page: the countdown stands, no rows
    game::GameProcessManager::Instance()->ClaimGameFailAfterAds();
    app.RunFor(2.5);

    std::string header;
    const std::vector<Row> rows = ReadRows(path, &header);
    EXPECT_EQ(header, "time,enemies,allies,tanks,level,health,coins,event");
    ASSERT_EQ(rows.size(), seen.size() + 3) << "start, a row a tick, defeat, revive";
    ASSERT_GE(ticksBeforeDefeat, 8u);
    EXPECT_EQ(rows.front().event, "start");
    EXPECT_NEAR(rows.front().time, 0.0, kTimeDigits);
    EXPECT_EQ(rows.front().enemies, 0);
    EXPECT_EQ(rows.front().health, ModelGamePlay::PlayerMaxHealht);

    // The ticks up to the defeat: the state of that moment, a second of play apart.
    for (size_t i = 0; i < ticksBeforeDefeat; ++i) {
        const Row& r = rows[i + 1];
        SCOPED_TRACE("tick " + std::to_string(i + 1));
        EXPECT_EQ(r.event, "");
        EXPECT_NEAR(r.time, seen[i].time - started, kTimeDigits);
        EXPECT_NEAR(r.time - rows[i].time, 1.0, 2.0 * GetParam().dt);
        EXPECT_EQ(r.enemies, seen[i].enemies);
        EXPECT_EQ(r.level, seen[i].level);
        EXPECT_EQ(r.health, seen[i].health);
        EXPECT_EQ(r.coins, seen[i].coins);
        EXPECT_EQ(r.tanks, r.time < tankAt ? 0 : 1) << "the tank counted from its arrival, dead or alive";
    }
    EXPECT_GT(rows[4].enemies, 0) << "the first wave came 3 s in";

    const Row& fall = rows[ticksBeforeDefeat + 1];
    EXPECT_EQ(fall.event, "defeat");
    EXPECT_NEAR(fall.time, defeatedAt, kTimeDigits);
    EXPECT_LE(fall.health, 0);
    EXPECT_EQ(fall.enemies, liveAtDefeat);
    EXPECT_EQ(fall.tanks, 1);

    // The revive goes on from the defeat's time of play, not from the time the page showed.
    const Row& revive = rows[ticksBeforeDefeat + 2];
    EXPECT_EQ(revive.event, "revive");
    EXPECT_NEAR(revive.time, defeatedAt, kTimeDigits);
    EXPECT_EQ(revive.tanks, 1) << "tanks so far count the whole run";
    EXPECT_EQ(seen.size(), ticksBeforeDefeat + 2) << "two ticks after the revive";
    EXPECT_NEAR(rows.back().time, defeatedAt + 2.0, 3.0 * GetParam().dt);
    EXPECT_EQ(rows.back().health, ModelGamePlay::PlayerHealth.Value());
}

INSTANTIATE_TEST_SUITE_P(Steps, RunStats, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

TEST(RunStatsFile, AFileThatCannotBeOpenedIsReported) {
    vk::test::TempDir dir;
    game::RunStatsFile stats((dir.Path() / "missing" / "stats.csv").string());
    EXPECT_FALSE(stats.IsOpen());
}

}  // namespace
