// Enemy waves in the shipped battle: the spawn area is bounds for the spawner and nothing in the
// physics world, and wherever the mecha walks every enemy enters the fight inside the walls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "content/scenes/battle.h"
#include "content/templates/enemies.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/services/Pool.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemySpawnManager.h"
#include "support/ShippedGame.h"

namespace {

using content::battle::kFieldLength;
using content::battle::kFieldWidth;
using game::EnemySpawnManager;
using game::ModelGamePlay;

class BattleSpawn : public ::testing::Test {
protected:
    explicit BattleSpawn(vk::test::FrameStep step = vk::test::kStep60) : app({.seed = 7u, .step = step}) {}

    vk::test::ShippedGame app;
};

TEST_F(BattleSpawn, TheSpawnAreaIsTheSpawnersBoundsAndNothingInThePhysicsWorld) {
    app.LaunchRun();
    EnemySpawnManager* spawner = EnemySpawnManager::Instance();
    ASSERT_NE(spawner, nullptr);
    const vk::BoxCollider* area = spawner->CurrentCollider();
    ASSERT_NE(area, nullptr);
    const vk::Bounds b = area->WorldBounds();
    EXPECT_GT(b.min.x, -kFieldWidth * 0.5f);
    EXPECT_LT(b.max.x, kFieldWidth * 0.5f);
    EXPECT_GT(b.min.z, -kFieldLength * 0.5f);
    EXPECT_LT(b.max.z, kFieldLength * 0.5f);
    EXPECT_GT(b.Size().x, kFieldWidth * 0.8f);
    EXPECT_GT(b.Size().z, kFieldLength * 0.8f);

    // No query, of any layer and counting triggers, meets it: no body is tested against it.
    for (const glm::vec3& p : {b.Center(), glm::vec3(b.min.x + 1.0f, 0.0f, b.max.z - 1.0f)})
        for (const vk::Collider* c :
             vk::Physics::OverlapSphere(p, 1.0f, vk::Physics::kAllLayers, vk::QueryTriggers::Collide))
            EXPECT_NE(c, area) << "the spawn area is in the physics world";

    // The first wave still lands across its width.
    app.RunFrames(int(3.5f * 60.0f));
    ASSERT_FALSE(spawner->EnemyObjects().empty());
    for (const auto& go : spawner->EnemyObjects()) {
        ASSERT_TRUE(go);
        const float x = go->transform().Position().x;
        EXPECT_GE(x, b.min.x);
        EXPECT_LE(x, b.max.x);
    }
}


// Walks the mecha to the north end, holds there, walks to the south end and holds there; every
// living enemy is checked inside the walls at every frame, and so is every wave as it lands.
class WavesInsideTheWalls : public BattleSpawn, public ::testing::WithParamInterface<vk::test::FrameStep> {
protected:
    WavesInsideTheWalls() : BattleSpawn(GetParam()) {}
};

TEST_P(WavesInsideTheWalls, WhereverTheMechaStands) {
    app.LaunchRun();
    EnemySpawnManager* spawner = EnemySpawnManager::Instance();
    ASSERT_NE(spawner, nullptr);
    const float hx = kFieldWidth * 0.5f, hz = kFieldLength * 0.5f;
    float northmost = 0.0f, southmost = 0.0f;
    int checked = 0;
    std::set<int> outside;
    auto walk = [&](float stick, float seconds) {
        vk::Input::InjectStick(0.0f, stick);
        for (float t = 0.0f; t < seconds;) {
            const float dt = app.NextStep();
            app.Step(dt);
            t += dt;
            const float z = ModelGamePlay::PlayerCenterPos().z;
            northmost = std::max(northmost, z);
            southmost = std::min(southmost, z);
            for (const auto& e : spawner->enemies) {
                if (e->EnemyIsDead()) continue;
                ++checked;
                const glm::vec3 p = e->enemyPivotPos;
                if (std::abs(p.x) >= hx || std::abs(p.z) >= hz) outside.insert(e->EnemyID());
            }
        }
    };
    walk(1.0f, 14.0f);    // to the north wall
    walk(0.0f, 16.0f);    // three waves there
    walk(-1.0f, 26.0f);   // to the south wall
    walk(0.0f, 16.0f);

    EXPECT_GT(northmost, hz - 6.0f) << "the mecha reached the north end";
    EXPECT_LT(southmost, -hz + 6.0f) << "the mecha reached the south end";
    EXPECT_GE(spawner->SpawnCounter(), 12);
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(outside.empty()) << outside.size() << " enemies stood outside the walls";
}

INSTANTIATE_TEST_SUITE_P(Steps, WavesInsideTheWalls, ::testing::ValuesIn(vk::test::kFrameSteps),
                         vk::test::FrameStepName);

// A soldier killed in the frame it leaves the pool, before the physics has seen it: its body's
// collider is switched off on purpose, which is no authoring mistake to warn about.
TEST_F(BattleSpawn, ASoldierKilledAsItLeavesThePoolIsNoMissingCollider) {
    app.LaunchRun();
    vk::LogCapture log;
    vk::PoolManager* pool = vk::PoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    for (const char* name : {content::EnemyTemplates::SoldierRifle, content::EnemyTemplates::SoldierGunner}) {
        for (int i = 0; i < 3; ++i) {
            vk::GameObject* o = pool->Take(name, glm::vec3(float(i) * 3.0f, 0.0f, 20.0f), glm::quat(1, 0, 0, 0));
            ASSERT_NE(o, nullptr) << name;
            auto* soldier = o->GetComponent<game::EnemyManagerBaseHuman>();
            ASSERT_NE(soldier, nullptr);
            soldier->GetDamage(1000000, glm::vec3(0.0f, 0.0f, 1.0f));
            EXPECT_TRUE(soldier->IsDead());
        }
        app.RunFrames(10);
    }
    EXPECT_FALSE(log.Contains("has no colliders"));
    EXPECT_FALSE(log.Contains("only trigger colliders"));
}

}  // namespace
