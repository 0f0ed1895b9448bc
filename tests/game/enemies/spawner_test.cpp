// Waves from the spawn table, the registry's sort and signal, and the end and revive of a run.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "tests/game/enemies/EnemyWorld.h"

namespace enemy_test {
namespace {

using game::ModelGamePlay;

// Points the game's data folder at a temporary one holding the given spawn table (none: no file).
class SpawnTable {
public:
    // Must exist before the run starts, as the spawner reads the table no earlier than that. With
    // null text the folder is made but stays without a table.
    explicit SpawnTable(const char* text) {
        std::filesystem::create_directories(dir_.Path() / "MechaData");
        if (text) std::ofstream(dir_.File("MechaData/EnemySpawnData.csv"), std::ios::binary) << text;
        // Copied into a string, because the pointer from getenv may no longer hold after setenv.
        if (const char* old = std::getenv("VARKOTH_CONTENT_DIR")) old_ = old;
        setenv("VARKOTH_CONTENT_DIR", dir_.Path().c_str(), 1);
    }
    // The body runs before the members are destroyed, so the variable stops naming the temporary
    // folder before that folder goes.
    ~SpawnTable() {
        if (old_.empty()) unsetenv("VARKOTH_CONTENT_DIR");
        else setenv("VARKOTH_CONTENT_DIR", old_.c_str(), 1);
    }

private:
    vk::test::TempDir dir_;
    std::string old_;
};

class Spawner : public World {
protected:
    Spawner() {
        // Soldiers that neither move nor reach the mecha, so a wave stays as it was placed.
        tuning.randomMoveSpeed = {0.0f, 0.0f};
        tuning.attackRadius = 0.0f;
        PlaceMecha({0.0f, 0.0f, 200.0f});
    }
    void Start() { game::GameStartEvent::Trigger(); }
};

// The count since the last tank is kept between waves. With ratio 3, "SSTSS" ends two soldiers
// after a tank; the next wave has ratio 4, so one more soldier comes first and then a tank. That
// wave also ends on two soldiers, which is why its pattern repeats unchanged.
TEST_F(Spawner, TankCadenceCarriesOverFromWaveToWave) {
    SpawnTable table("wave,count,ratio\n0,5,3\n1,8,4\n");
    Start();
    Run(3.0f);
    EXPECT_EQ(Record::kinds, "SSTSS");
    Run(5.0f);
    EXPECT_EQ(Record::kinds, "SSTSS" "STSSSTSS");
    Run(5.0f);
    EXPECT_EQ(Record::kinds.substr(13), "STSSSTSS") << "the last row repeats";
}

TEST_F(Spawner, RatioOfOneOrLessMakesOnlyTanks) {
    SpawnTable table("wave,count,ratio\n0,3,1\n1,2,0\n");
    Start();
    // Covers the waves at 3 s and 8 s, 3 + 2 enemies, one with ratio 1 and one with ratio 0.
    Run(8.0f);
    EXPECT_EQ(Record::kinds, "TTTTT");
}

TEST_F(Spawner, WavesComeAfterThreeSecondsThenEveryFiveAndStandStillWhenPaused) {
    // A ratio of 9999 is never reached here, so just soldiers come.
    SpawnTable table("wave,count,ratio\n0,1,9999\n1,2,9999\n");
    Start();
    // Runs 191 frames; the next one brings game time to exactly 3 s. The frame length is exact in
    // binary, so the wave cannot slip by a frame.
    Run(3.0f - kDt);
    EXPECT_EQ(Record::kinds.size(), 0u);
    Run(kDt);
    EXPECT_EQ(Record::kinds.size(), 1u);
    vk::Time::SetTimeScale(0.0f);
    Run(20.0f);
    EXPECT_EQ(Record::kinds.size(), 1u);
    vk::Time::SetTimeScale(1.0f);
    Run(55.0f);   // 58 s of play: waves at 3, 8, ..., 58
    // One enemy at 3 s, then two in each of the eleven waves from 8 s to 58 s, 23 in all.
    EXPECT_EQ(Record::kinds.size(), 1u + 11u * 2u);
    EXPECT_EQ(spawner->enemies.size(), Record::kinds.size());
}

TEST_F(Spawner, PlacesWithinTheSpawnBoxAndNearTheMecha) {
    // The box spans z -300..300: near its end the band of 45 either side of the mecha is cut
    // there, and a mecha beyond it still gets its waves on the box's edge.
    struct Case {
        // Expected limits of z for a mecha at mechaZ. At -280 the band would be -325 to -235 and
        // is cut to start at -300; at 400 it lies wholly outside and shrinks to 300.
        float mechaZ, lo, hi;
    };
    for (const Case& c : {Case{100.0f, 55.0f, 145.0f}, Case{-280.0f, -300.0f, -235.0f}, Case{290.0f, 245.0f, 300.0f},
                          Case{400.0f, 300.0f, 300.0f}}) {
        SpawnTable table("wave,count,ratio\n0,40,9999\n");
        // A fresh scene gives an empty registry and a new spawner, so the mecha has to be placed
        // again afterwards.
        engine.LoadSceneNow("Field");
        PlaceMecha({0.0f, 0.0f, c.mechaZ});
        Start();
        Run(3.0f);
        ASSERT_EQ(spawner->enemies.size(), 40u);
        float lo = 1e9f, hi = -1e9f;
        for (auto& e : spawner->enemies) {
            const glm::vec3 p = e->enemyTrans->Position();
            EXPECT_GE(p.x, -20.0f);
            EXPECT_LE(p.x, 20.0f);
            EXPECT_GE(p.z, c.lo) << c.mechaZ;
            EXPECT_LE(p.z, c.hi) << c.mechaZ;
            EXPECT_EQ(p.y, 0.0f);
            lo = std::min(lo, p.z);
            hi = std::max(hi, p.z);
        }
        // The limits alone would also pass if all 40 stood on one spot. For a band of 90 they must
        // spread over at least 45.
        EXPECT_GE(hi - lo, (c.hi - c.lo) * 0.5f) << c.mechaZ << ": spread over the band";
        game::GameWinEvent::Trigger();
    }
}

TEST_F(Spawner, SortsAtOnceAndFiveTimesASecondWithTheDeadLast) {
    SpawnTable table("wave,count,ratio\n0,3,9999\n");
    struct Counter {
        int calls = 0;
        void Count() { ++calls; }
    } counter;
    spawner->OnEnemyListUpdate += {&counter, &Counter::Count};
    Start();
    engine.Frame(kDt);
    EXPECT_EQ(counter.calls, 1);
    Run(3.0f);
    // One sort on the first frame, then one each 0.2 s: 3 s add 15.
    EXPECT_EQ(counter.calls, 1 + 15);
    ASSERT_EQ(spawner->enemies.size(), 3u);
    auto* nearest = spawner->enemies.front()->EManager.Get();
    // The cast holds because the high ratio leaves soldiers alone in the registry. Killing the
    // nearest means the next sort must move it from the front to the back.
    static_cast<game::EnemyManagerBaseHuman*>(nearest)->GetDamage(100);
    Run(0.2f);
    for (size_t i = 1; i < spawner->enemies.size(); ++i)
        EXPECT_LE(spawner->enemies[i - 1]->distanceToPlayer, spawner->enemies[i]->distanceToPlayer);
    EXPECT_TRUE(spawner->enemies.back()->EnemyIsDead());
    // The signal would otherwise keep a pointer to a local object that ends with this test.
    spawner->OnEnemyListUpdate -= {&counter, &Counter::Count};
}

TEST_F(Spawner, DefeatDestroysEveryEnemyEvenThoseInThePoolAndReviveGoesOn) {
    SpawnTable table("wave,count,ratio\n0,4,9999\n1,2,9999\n");
    Start();
    Run(3.0f);
    ASSERT_EQ(spawner->enemies.size(), 4u);
    for (int i = 0; i < 2; ++i)
        static_cast<game::EnemyManagerBaseHuman*>(spawner->enemies[size_t(i)]->EManager.Get())->GetDamage(100);
    // Long enough for the 4 s until the dead go back, yet at 7.5 s still short of the wave at 8 s.
    Run(4.5f);   // two soldiers rest in the pool now
    ASSERT_EQ(vk::PoolManager::Instance()->IdleCount(kSoldier), 2);
    // The first four soldiers are numbered 0 to 3; those after the revive must get higher numbers,
    // not used ones.
    const int lastId = 3;

    game::GameFailEvent::Trigger();
    engine.Frame(kDt);
    // The argument includes inactive objects, so soldiers resting in the pool are looked for as
    // well.
    EXPECT_TRUE(vk::FindObjectsOfType<game::EnemyManagerBaseHuman>(true).empty());
    EXPECT_EQ(vk::PoolManager::Instance()->IdleCount(kSoldier), 0);
    EXPECT_EQ(spawner->enemies.size(), 4u) << "the registry stays until a revive";
    Run(10.0f);
    EXPECT_EQ(Record::kinds.size(), 4u) << "no waves after the end";

    game::ReviveEvent::Trigger();
    EXPECT_TRUE(spawner->enemies.empty());
    Run(3.0f);
    // Two enemies, not four: the revive waits 3 s again but keeps its place in the table.
    ASSERT_EQ(spawner->enemies.size(), 2u) << "the waves go on from the next row";
    EXPECT_GT(spawner->enemies[0]->EnemyID(), lastId);
    EXPECT_GT(spawner->enemies[1]->EnemyID(), lastId);
}

TEST_F(Spawner, EmptyOrMissingTableMakesNoWaves) {
    for (const char* text : {"wave,count,ratio\n", static_cast<const char*>(nullptr)}) {
        SpawnTable table(text);
        Start();
        Run(9.0f);
        EXPECT_TRUE(Record::kinds.empty());
        EXPECT_TRUE(log.Contains("spawnEnemyNum count:0, spawnEnemyRatio count:0"));
        // Ends this run, so that the next pass starts a new one with its own table.
        game::GameWinEvent::Trigger();
    }
}

TEST_F(Spawner, MalformedRowEndsTheTableThere) {
    // The last row is valid but stands after the malformed one, so it is not used. Both waves, at
    // 3 s and 8 s, come from the first row.
    SpawnTable table("wave,count,ratio\n0,2,9999\n1,x,3\n2,5,5\n");
    Start();
    Run(8.0f);
    EXPECT_EQ(Record::kinds, "SSSS") << "the good row repeats";
    EXPECT_TRUE(log.Contains("malformed"));
}

TEST_F(Spawner, AnInsaneWaveSizeIsLoggedAndCutDown) {
    SpawnTable table("wave,count,ratio\n0,2000000000,9999\n1,2,-7\n");
    Start();
    Run(3.0f);
    EXPECT_EQ(Record::kinds.size(), 1000u) << "the largest wave, not a frozen game";
    EXPECT_TRUE(log.Contains("\"MechaData/EnemySpawnData\" EnemyNum #0: 2000000000 is outside 0 to 1000; 1000 is used"));
    EXPECT_TRUE(log.Contains("\"MechaData/EnemySpawnData\" TankRatio #1: -7 is outside"));
    Run(5.0f);
    // The first 1000 letters belong to the first wave, so what follows is the second alone.
    EXPECT_EQ(Record::kinds.substr(1000), "TT") << "a ratio below 0 counts as 0: only tanks";
}

TEST_F(Spawner, MissingTemplatesOrSpawnAreaSkipWithALoggedError) {
    SpawnTable table("wave,count,ratio\n0,3,2\n");
    spawner->EnemyTankPFList.clear();
    Start();
    Run(3.0f);
    // With ratio 2 the wave of three is soldier, tank, soldier. The tank keeps its place in the
    // count though none is made, so no soldier fills the gap.
    EXPECT_EQ(Record::kinds, "SS") << "the tank is skipped";
    EXPECT_TRUE(log.Contains("no template"));
    game::GameWinEvent::Trigger();

    spawner->SpawnPoints.clear();
    game::ReviveEvent::Trigger();
    Run(3.0f);
    EXPECT_EQ(Record::kinds, "SS");
    EXPECT_TRUE(log.Contains("no spawn area"));
}

TEST_F(World, ASecondSpawnerRemovesItselfAndTheFirstStaysPublished) {
    // This reference turns false once its object is destroyed, so it can be tested after the
    // spawner has removed itself; a plain pointer could not.
    vk::Ref<vk::GameObject> second = &vk::GameObject::Create("Second Spawner");
    second->AddComponent<game::EnemySpawnManager>();
    EXPECT_FALSE(second) << "destroyed at once";
    engine.Frame(kDt);
    EXPECT_EQ(game::EnemySpawnManager::Instance(), spawner);
}

}  // namespace
}  // namespace enemy_test
