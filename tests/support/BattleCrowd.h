#pragma once
// For whole-game tests of the soldiers: the run started as a player starts it, with the spawner's
// own waves off and the mecha unhurt, and soldiers placed where the test wants them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "content/templates/enemies.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemySpawnManager.h"
#include "support/ShippedGame.h"

namespace vk::test {

// From the opening scene to a running battle (start tapped, every card menu answered from then
// on), with no waves of the spawner's own and a mecha that takes no damage. False, and a failure,
// when the battle has no spawner.
inline bool StartRunWithoutWaves(ShippedGame& game) {
    game.Launch();
    game.AnswerCardMenus();
    game.StartRun();
    auto* spawner = game::EnemySpawnManager::Instance();
    if (!spawner) {
        ADD_FAILURE() << "the battle has no spawner";
        return false;
    }
    spawner->CancelInvoke("SpawnEnemyWhithCount");
    game::ModelGamePlay::ConstantResitant = 1000000;
    return true;
}

// `count` soldiers at even angles round the mecha (every third a gunner, the others riflemen),
// each at a distance drawn from [nearest, farthest) by a generator seeded with `seed`.
inline void PlaceSoldierRing(int count, float nearest, float farthest, std::uint32_t seed) {
    vk::Random r;
    r.Seed(seed);
    const glm::vec3 c = game::ModelGamePlay::PlayerPosition();
    for (int n = 0; n < count; ++n) {
        const float a = 6.2831853f * float(n) / float(count), d = r.Range(nearest, farthest);
        const char* kind = n % 3 ? content::EnemyTemplates::SoldierRifle : content::EnemyTemplates::SoldierGunner;
        vk::PoolManager::Instance()->Take(kind, c + glm::vec3(std::cos(a) * d, 0.0f, std::sin(a) * d),
                                          glm::quat(1, 0, 0, 0));
    }
}

}  // namespace vk::test
