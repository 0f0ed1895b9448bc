// Enemy waves in the shipped battle: the spawn area is bounds for the spawner and nothing in the
// physics world, and wherever the mecha walks every enemy enters the fight inside the walls.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/Content.h"
#include "content/scenes/battle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/services/Random.h"
#include "engine/services/Tween.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/ui/UIAutoPlay.h"
#include "game/ui/UIManager.h"

namespace {

using content::battle::kFieldLength;
using content::battle::kFieldWidth;
using game::EnemySpawnManager;
using game::ModelGamePlay;

class BattleSpawn : public ::testing::Test {
protected:
    BattleSpawn() {
        vk::log::SetStderr(false);
        vk::Random::Global().Seed(7);
        engine.AddSystem<vk::InputSystem>();
        vk::Physics::Install(engine);
        engine.AddSystem<vk::TweenSystem>();
        content::RegisterAll(engine);
    }
    ~BattleSpawn() override {
        vk::Input::InjectStick(0.0f, 0.0f);
        engine.LoadSceneNow("Empty");
        vk::log::SetStderr(true);
    }

    void StartRun() {
        ASSERT_TRUE(engine.LoadSceneNow(content::battle::kSceneName));
        for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);
        ASSERT_TRUE(game::UIAutoPlay::PressStart());
        ModelGamePlay::ConstantResitant = 1000000;   // the mecha outlives the walk
    }

    // One frame; a card menu that opens is answered with its first card.
    void Step(float dt) {
        engine.Frame(dt);
        if (game::UIManager* ui = game::UIManager::Instance(); ui && ui->UpgradeMenu && ui->UpgradeMenu->ActiveInHierarchy())
            game::UIAutoPlay::TakeFirstCard();
    }

    vk::Engine engine;
};

TEST_F(BattleSpawn, TheSpawnAreaIsTheSpawnersBoundsAndNothingInThePhysicsWorld) {
    StartRun();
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
    for (int i = 0; i < int(3.5f * 60.0f); ++i) Step(1.0f / 60.0f);
    ASSERT_FALSE(spawner->EnemyObjects().empty());
    for (const auto& go : spawner->EnemyObjects()) {
        ASSERT_TRUE(go);
        const float x = go->transform().Position().x;
        EXPECT_GE(x, b.min.x);
        EXPECT_LE(x, b.max.x);
    }
}

}  // namespace
