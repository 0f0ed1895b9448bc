// The run's countdown, its end, the revive, the coin wallet and the claim.
#include <gmock/gmock.h>

#include <functional>
#include <limits>

#include "tests/game/run/RunWorld.h"

namespace run_test {
namespace {

using game::GameProcessManager;
using game::ModelGamePlay;
using game::PrefsStorage;

// Everything the countdown sends, with a mark where the victory came.
struct CounterLog {
    // Filled in step with `times`: entry i of both belongs to the same tick, so tests can ask what
    // was shown and when.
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

// Listens to the countdown and the victory for a whole test. The handlers are registered by the
// address of `counter`, so the destructor has to take them off: its body runs while the member
// still exists, and no event can reach a dead log afterwards.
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
    // Reads the stored coins, which are separate from the wallet `ModelGamePlay::CoinNum`; the
    // tests below compare the two.
    int Saved() { return PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin); }

    CounterLog counter;
};

// Tick i is due i + 1 seconds after the start and shows 599 - i, so 599 comes at 1 s and the first
// 0 at 600 s. The victory follows as the 600th tick has been sent, then a second 0 closes the
// list, which makes 601.
TEST_F(Lifecycle, RunLeftToRunOutCountsDownToOneVictory) {
    engine.Frame(kDt);
    game::GameStartEvent::Trigger();
    const double start = vk::Time::Elapsed();
    // One second longer than the countdown, so a further tick or a second victory would show up in
    // the counts.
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
        // Assigned in place, so the address registered by the fixture stays valid while the counts
        // start again for this step.
        counter = {};
        // A fixed seed gives the same sequence of frame times in every run, so a failure can be
        // repeated.
        unsigned jitter = 12345u;
        auto next = [&] {
            if (!step.jittered) return step.dt;
            jitter = jitter * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, which a float holds exactly; divided by 2^24 they
            // give a fraction from 0 to just below 1. Half of that range, 2^23, makes 0.005 +
            // 0.0225 = 0.0275 s.
            return 0.005f + 0.045f * float(jitter >> 8) / float(1u << 24);
        };
        // The longest step taken since the start is the allowed lateness, as an event can only be
        // noticed at the end of a frame. The 1e-6 added below covers rounding in the summed time.
        float longest = 0.0f;
        engine.Frame(next());
        game::GameStartEvent::Trigger();
        const double start = vk::Time::Elapsed();
        // The 700 s limit ends the loop when no victory comes, so the test fails at the check
        // below instead of hanging.
        while (counter.wins == 0 && vk::Time::Elapsed() - start < 700.0) {
            const float dt = next();
            longest = std::max(longest, dt);
            engine.Frame(dt);
        }
        ASSERT_EQ(counter.wins, 1);
        EXPECT_NEAR(counter.times.back() - start, 600.0, longest + 1e-6);
        // The loop stops after the frame that raised the victory, so the closing second 0 must
        // have been sent within that same frame.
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
    // After n ticks the display shows 600 - n, so the next one is 600 - n - 1: with 10 ticks
    // before the pause, 590 is followed by 589. Working from the count keeps the check independent
    // of whether a tick fell right at the 10 s edge.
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
    // Weak handles, because the objects are expected to be destroyed: a Ref then tests false,
    // where the plain references above would dangle.
    vk::Ref<vk::GameObject> shellRef = &shell, roundRef = &round;

    game::GameFailEvent::Trigger();
    Run(20.0f);
    EXPECT_EQ(counter.ticks.back(), 250) << "stopped by the defeat";
    int revives = 0;
    struct Probe {
        int* n;
        void On() { ++*n; }
    } probe{&revives};
    // Registered around this one call only, so the count belongs to the claim alone, and taken off
    // again while the probe is still in scope.
    game::ReviveEvent::Register({&probe, &Probe::On});
    RunManager().ClaimGameFailAfterAds();
    game::ReviveEvent::UnRegister({&probe, &Probe::On});
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(shellRef);
    EXPECT_FALSE(roundRef);
    EXPECT_TRUE(log.Contains("广告奖励：复活"));
    // One second after the revive the countdown goes on from 250 to 249; the 20 s spent in defeat
    // cost nothing.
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
    // Pooled rounds and the directly created shell end differently: the two rounds become idle in
    // the pool, while the shell, which has no pool to return to, is destroyed. Both are checked
    // before another frame runs.
    game::GameWinEvent::Trigger();
    EXPECT_EQ(pool->IdleCount("Round"), 2);
    EXPECT_FALSE(shell);
    engine.Frame(kDt);
    EXPECT_EQ(area.ChildCount(), 0);
}

// Coins: 100 saved, two tanks destroyed in the run.
TEST_F(Lifecycle, ClaimStoresTheWallet) {
    // Must be stored before the start event, which copies the saved coins into the wallet.
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 100);
    game::GameStartEvent::Trigger();
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 100);
    ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() + 2);
    game::GameFailEvent::Trigger();
    RunManager().ClaimGameFail();
    EXPECT_EQ(Saved(), 102);
    // The claim stores at once, but the new battle is only expected after a frame. Its wallet
    // reads 0 because no start event has copied the saved 102 into it yet.
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Battle") << "the battle is loaded anew";
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 0);
    EXPECT_EQ(GameProcessManager::Instance()->RecordCounter(), 0);
}

TEST_F(Lifecycle, DoubleRewardDoublesWhatTheRunEarnedAndTheClaimStoresTheSame) {
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 100);
    game::GameStartEvent::Trigger();
    ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() + 2);
    game::GameWinEvent::Trigger();
    // Only the 2 coins earned are doubled, not the 100 brought along, which would give 204. The
    // doubled wallet is stored right here, before the ordinary claim is pressed.
    RunManager().ClaimGameWinAfterAds();
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 104) << "100 saved + 2 x 2 earned";
    EXPECT_EQ(Saved(), 104);
    EXPECT_TRUE(log.Contains("广告奖励：获得双倍的奖励"));
    RunManager().ClaimGameWinAfterAds();
    EXPECT_EQ(Saved(), 104) << "one doubling per run";
    RunManager().ClaimGameWin();
    EXPECT_EQ(Saved(), 104);
    RunManager().ClaimGameWin();
    EXPECT_EQ(Saved(), 104) << "a second press changes nothing";
}

// 100 saved and 23 earned, along the ways a victory can end.
TEST_F(Lifecycle, CoinsOfAVictoryByTheWayItIsClaimed) {
    // `saved` is the stored total at the end: 100 + 23 = 123 for a plain claim, 100 + 2 x 23 = 146
    // when doubled. A reward that arrives after the claim must leave either total as it is.
    struct Case {
        const char* name;
        bool doubled;
        bool lateRewardAfterClaim;
        int saved;
    } cases[] = {{"claim", false, false, 123},
                 {"double, then claim", true, false, 146},
                 {"double, claim, then a late second reward", true, true, 146},
                 {"claim, then the reward of a double asked for before", false, true, 123}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 100);
        game::GameStartEvent::Trigger();
        ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() + 23);
        game::GameWinEvent::Trigger();
        // Taken after the victory and before the claim, so the action belongs to this run. It
        // returns whether the reward was applied.
        const std::function<bool()> reward = RunManager().DoubleRewardAction();
        if (c.doubled) {
            EXPECT_TRUE(reward());
        }
        // Cleared so that the count of 2 below covers just the two late calls.
        log.Clear();
        RunManager().ClaimGameWin();
        if (c.lateRewardAfterClaim) {
            EXPECT_FALSE(reward()) << "the run is claimed";
            engine.Frame(kDt);   // the battle is loaded anew: the reward finds no run
            EXPECT_FALSE(reward());
            EXPECT_EQ(log.Count("The double reward advert's reward arrived after its run had moved on; dropped"), 2);
            EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 0) << "the fresh start page is left alone";
        }
        EXPECT_EQ(Saved(), c.saved);
        // Lets the claimed battle be replaced, so the next case starts on a fresh run.
        engine.Frame(kDt);
    }
}

// Each action is good for one revive after the defeat it was taken in. The second defeat needs an
// action of its own, although the first was used properly.
TEST_F(Lifecycle, ReviveRewardCountsOnlyForTheDefeatThatAskedForIt) {
    game::GameStartEvent::Trigger();
    Run(5.0f);
    game::GameFailEvent::Trigger();
    const std::function<bool()> first = RunManager().ReviveRewardAction();
    EXPECT_TRUE(first());
    EXPECT_FALSE(first()) << "revived already";
    Run(5.0f);
    game::GameFailEvent::Trigger();
    EXPECT_FALSE(first()) << "a reward of the first defeat does not revive after the second";
    EXPECT_TRUE(RunManager().ReviveRewardAction()());
}

// Without a start the wallet never took in the saved coins, so a claim that stored it would
// overwrite the 123.
TEST_F(Lifecycle, ClaimBeforeAnyStartLeavesTheSavedCoinsAlone) {
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 123);
    RunManager().ClaimGameWinAfterAds();
    RunManager().ClaimGameWin();
    EXPECT_EQ(Saved(), 123);
}

TEST_F(Lifecycle, CoinSumsHoldAtTheTopOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int saved;
        int wallet;   // at the victory
    } cases[] = {{kMax - 10, kMax}, {-3, kMax}, {kMax, kMax}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, c.saved);
        game::GameStartEvent::Trigger();
        ModelGamePlay::CoinNum.SetValue(c.wallet);
        game::GameWinEvent::Trigger();
        RunManager().ClaimGameWinAfterAds();
        EXPECT_EQ(ModelGamePlay::CoinNum.Value(), kMax);
        RunManager().ClaimGameWin();
        EXPECT_EQ(Saved(), kMax);
        engine.Frame(kDt);
    }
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
    // The extra manager's object is gone as soon as the component has been added, so the component
    // must not be touched after that call.
    EXPECT_FALSE(second);
    engine.Frame(kDt);
    EXPECT_EQ(GameProcessManager::Instance(), first);
    game::GameStartEvent::Trigger();
    Run(1.0f);
    // A surviving second countdown would have sent its own 599 in the same second, leaving two
    // entries.
    EXPECT_EQ(counter.ticks, (std::vector<int>{599})) << "one countdown only";
}

struct KeyCase {
    const char* name;
    vk::Key key;
    vk::Key ctrl;                      // which Ctrl is held
    int level, coins, health, saved;   // changes seen with the developer flag on and Ctrl held
};

class DebugKeys : public Lifecycle, public ::testing::WithParamInterface<KeyCase> {};

// D and S also steer the mecha: alone they must only steer, so the debug actions need Ctrl.
TEST_P(DebugKeys, WorkOnlyWithTheDeveloperFlagAndCtrlHeld) {
    const KeyCase& c = GetParam();
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 7);
    game::GameStartEvent::Trigger();
    ModelGamePlay::PlayerHealth.SetValue(5000);
    // Ctrl goes down first so that the frame sees both keys together. The second frame lets the
    // releases register, so the next press counts as a new one.
    auto press = [&](bool ctrl) {
        if (ctrl) vk::Input::InjectKey(c.ctrl, true);
        vk::Input::InjectKey(c.key, true);
        engine.Frame(kDt);
        vk::Input::InjectKey(c.key, false);
        if (ctrl) vk::Input::InjectKey(c.ctrl, false);
        engine.Frame(kDt);
    };
    auto expectUnchanged = [&](const char* when) {
        EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 0) << when;
        EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 7) << when;
        EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), 5000) << when;
        EXPECT_EQ(Saved(), 7) << when;
    };
    press(true);
    expectUnchanged("Ctrl held, no developer flag");

    GameProcessManager::DeveloperKeys = true;
    press(false);
    expectUnchanged("developer flag, no Ctrl");

    // Level, coins and health are changes from 0, 7 and 5000, while `saved` is compared as a
    // total. For G the stored coins become 2000 and the wallet stays at 7.
    press(true);
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), c.level);
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 7 + c.coins);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), 5000 + c.health);
    EXPECT_EQ(Saved(), c.saved);
}

// The cases use the left and the right Ctrl in turn, so both are covered. The names become part of
// the test names, where gtest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, DebugKeys,
                         ::testing::Values(KeyCase{"F", vk::Key::F, vk::Key::LeftCtrl, 1, 0, 0, 7},
                                           KeyCase{"S", vk::Key::S, vk::Key::RightCtrl, 0, 1, 0, 7},
                                           KeyCase{"D", vk::Key::D, vk::Key::LeftCtrl, 0, 0, -1000, 7},
                                           KeyCase{"G", vk::Key::G, vk::Key::RightCtrl, 0, 0, 0, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace run_test
