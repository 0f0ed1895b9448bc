// The run's countdown, its end, the revive, the coin wallet and the claim.
#include <gmock/gmock.h>

#include "tests/game/run/RunWorld.h"

namespace run_test {
namespace {

using game::GameProcessManager;
using game::ModelGamePlay;
using game::PrefsStorage;

// Everything the countdown sends, with a mark where the victory came.
struct CounterLog {
    std::vector<int> ticks;
    std::vector<double> times;
    int winsAt = -1;   // number of ticks seen when the victory was raised
    int wins = 0;
    void Tick(int seconds) {
        ticks.push_back(seconds);
        times.push_back(vk::Time::Elapsed());
    }
    void Win() {
        ++wins;
        winsAt = int(ticks.size());
    }
};

class Lifecycle : public World {
protected:
    Lifecycle() {
        game::UICounterEvent::Register({&counter, &CounterLog::Tick});
        game::GameWinEvent::Register({&counter, &CounterLog::Win});
    }
    ~Lifecycle() override {
        game::UICounterEvent::UnRegister({&counter, &CounterLog::Tick});
        game::GameWinEvent::UnRegister({&counter, &CounterLog::Win});
    }
    int Saved() { return PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin); }

    CounterLog counter;
};

TEST_F(Lifecycle, RunLeftToRunOutCountsDownToOneVictory) {
    engine.Frame(kDt);
    game::GameStartEvent::Trigger();
    const double start = vk::Time::Elapsed();
    Run(601.0f);
    ASSERT_EQ(counter.ticks.size(), 601u);
    for (int i = 0; i < 600; ++i) ASSERT_EQ(counter.ticks[size_t(i)], 599 - i);
    EXPECT_EQ(counter.ticks.back(), 0);
    EXPECT_EQ(counter.wins, 1);
    EXPECT_EQ(counter.winsAt, 600) << "between the two zeros";
    EXPECT_NEAR(counter.times.front() - start, 1.0, 1.5 * kDt);
    EXPECT_NEAR(counter.times.back() - start, 600.0, 1.5 * kDt);
}

// Frame times that do not divide a second must not stretch the run: the victory comes within a
// frame of 600 s of game time, and each shown second within a frame of its due time.
TEST_F(Lifecycle, CountdownKeepsTimeAtAnyFrameStep) {
    struct Step {
        const char* name;
        float dt;
        bool jittered;
    };
    const Step steps[] = {{"1/64", 1.0f / 64.0f, false}, {"1/60", 1.0f / 60.0f, false}, {"0.03", 0.03f, false},
                          {"0.045", 0.045f, false},      {"jittered 0.005..0.05", 0.0f, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        engine.LoadSceneNow("Battle");
        counter = {};
        unsigned jitter = 12345u;
        auto next = [&] {
            if (!step.jittered) return step.dt;
            jitter = jitter * 1664525u + 1013904223u;
            return 0.005f + 0.045f * float(jitter >> 8) / float(1u << 24);
        };
        float longest = 0.0f;
        engine.Frame(next());
        game::GameStartEvent::Trigger();
        const double start = vk::Time::Elapsed();
        while (counter.wins == 0 && vk::Time::Elapsed() - start < 700.0) {
            const float dt = next();
            longest = std::max(longest, dt);
            engine.Frame(dt);
        }
        ASSERT_EQ(counter.wins, 1);
        EXPECT_NEAR(counter.times.back() - start, 600.0, longest + 1e-6);
        ASSERT_EQ(counter.ticks.size(), 601u);
        for (size_t i = 0; i < 600; ++i) {
            ASSERT_EQ(counter.ticks[i], 599 - int(i));
            ASSERT_NEAR(counter.times[i] - start, double(i + 1), longest + 1e-6) << "tick " << i;
        }
    }
}

TEST_F(Lifecycle, PausedGameHoldsTheCountdown) {
    game::GameStartEvent::Trigger();
    Run(10.0f);
    const size_t before = counter.ticks.size();
    RunManager().GamePause();
    Run(30.0f);
    EXPECT_EQ(counter.ticks.size(), before);
    RunManager().GameResume();
    Run(1.0f);
    EXPECT_EQ(counter.ticks.back(), 600 - int(before) - 1);
}

TEST_F(Lifecycle, ReviveResumesWhereTheDefeatStopped) {
    game::GameStartEvent::Trigger();
    Run(350.0f);
    ASSERT_EQ(counter.ticks.back(), 250);
    vk::GameObject& shell = vk::GameObject::Create("Shell");
    shell.SetTag(game::ModelTag::BulletPlayer);
    vk::GameObject& round = vk::GameObject::Create("Round");
    round.SetTag(game::ModelTag::BulletEnemy);
    vk::Ref<vk::GameObject> shellRef = &shell, roundRef = &round;

    game::GameFailEvent::Trigger();
    Run(20.0f);
    EXPECT_EQ(counter.ticks.back(), 250) << "stopped by the defeat";
    int revives = 0;
    struct Probe {
        int* n;
        void On() { ++*n; }
    } probe{&revives};
    game::ReviveEvent::Register({&probe, &Probe::On});
    RunManager().ClaimGameFailAfterAds();
    game::ReviveEvent::UnRegister({&probe, &Probe::On});
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(shellRef);
    EXPECT_FALSE(roundRef);
    EXPECT_TRUE(log.Contains("广告奖励：复活"));
    Run(1.0f);
    EXPECT_EQ(counter.ticks.back(), 249);
    EXPECT_EQ(counter.wins, 0);
}

TEST_F(Lifecycle, EndOfRunSendsTheFlyingBulletsBackToThePool) {
    game::GameStartEvent::Trigger();
    engine.RegisterTemplate("Round", [](vk::GameObject&) {});
    vk::Transform& area = vk::GameObject::Find(game::ModelName::BulletArea)->transform();
    auto* pool = vk::PoolManager::Instance();
    pool->Take("Round", &area);
    pool->Take("Round", &area);
    vk::Ref<vk::GameObject> shell = &vk::GameObject::Create("Shell", &area);   // made, not pooled
    game::GameWinEvent::Trigger();
    EXPECT_EQ(pool->IdleCount("Round"), 2);
    EXPECT_FALSE(shell);
    engine.Frame(kDt);
    EXPECT_EQ(area.ChildCount(), 0);
}

// Coins: 100 saved, two tanks destroyed in the run.
TEST_F(Lifecycle, ClaimStoresTheWallet) {
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 100);
    game::GameStartEvent::Trigger();
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 100);
    ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() + 2);
    game::GameFailEvent::Trigger();
    RunManager().ClaimGameFail();
    EXPECT_EQ(Saved(), 102);
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Battle") << "the battle is loaded anew";
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 0);
    EXPECT_EQ(GameProcessManager::Instance()->RecordCounter(), 0);
}

TEST_F(Lifecycle, DoubleRewardStoresTheDoubledWalletAndTheClaimAddsNothingMore) {
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 100);
    game::GameStartEvent::Trigger();
    ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() + 2);
    game::GameWinEvent::Trigger();
    RunManager().ClaimGameWinAfterAds();
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 204);
    EXPECT_EQ(Saved(), 204);
    EXPECT_TRUE(log.Contains("广告奖励：获得双倍的奖励"));
    RunManager().ClaimGameWin();
    EXPECT_EQ(Saved(), 204);
    RunManager().ClaimGameWin();
    EXPECT_EQ(Saved(), 204) << "a second press changes nothing";
}

TEST_F(Lifecycle, FirstFrameLoadsTheExperienceTable) {
    EXPECT_TRUE(ModelGamePlay::ExpLevelUpRequire.empty());
    engine.Frame(kDt);
    EXPECT_EQ(ModelGamePlay::ExpLevelUpRequire, (std::vector<int>{10, 20}));
}

TEST_F(Lifecycle, SecondRunManagerRemovesItself) {
    GameProcessManager* first = GameProcessManager::Instance();
    vk::Ref<vk::GameObject> second = &vk::GameObject::Create("Second");
    second->AddComponent<GameProcessManager>();
    EXPECT_FALSE(second);
    engine.Frame(kDt);
    EXPECT_EQ(GameProcessManager::Instance(), first);
    game::GameStartEvent::Trigger();
    Run(1.0f);
    EXPECT_EQ(counter.ticks, (std::vector<int>{599})) << "one countdown only";
}

struct KeyCase {
    const char* name;
    vk::Key key;
    int level, coins, health, saved;   // changes seen with the developer flag on
};

class DebugKeys : public Lifecycle, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DebugKeys, WorkOnlyWithTheDeveloperFlag) {
    const KeyCase& c = GetParam();
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 7);
    game::GameStartEvent::Trigger();
    ModelGamePlay::PlayerHealth.SetValue(5000);
    auto press = [&] {
        vk::Input::InjectKey(c.key, true);
        engine.Frame(kDt);
        vk::Input::InjectKey(c.key, false);
        engine.Frame(kDt);
    };
    press();
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 0);
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 7);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), 5000);
    EXPECT_EQ(Saved(), 7);

    GameProcessManager::DeveloperKeys = true;
    press();
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), c.level);
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 7 + c.coins);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), 5000 + c.health);
    EXPECT_EQ(Saved(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Keys, DebugKeys,
                         ::testing::Values(KeyCase{"F", vk::Key::F, 1, 0, 0, 7}, KeyCase{"S", vk::Key::S, 0, 1, 0, 7},
                                           KeyCase{"D", vk::Key::D, 0, 0, -1000, 7},
                                           KeyCase{"G", vk::Key::G, 0, 0, 0, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace run_test
