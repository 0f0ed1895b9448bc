#pragma once
// The enemy foot soldier: runs at the mecha or an ally, stops in reach and fires volleys of
// straight bullets from one muzzle, dies with a death animation, sinks into the ground and goes
// back to the object pool. One soldier object lives many lives and keeps its registry record,
// registry number and move speed through all of them.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/enemies/EnemyManager.h"

namespace game {

class EnemyManagerBaseHuman : public EnemyManager {
public:
    // Authored.
    int HitPoint = 10;                         // health at the start of each life
    float BulletSpeed = 30.0f;
    std::string PFBullet;                      // bullet template, taken from the pool
    TransformRef Muzzle;                    // where bullets start
    glm::vec2 RandomMoveSpeed{3.0f, 9.0f};     // move speed drawn at the first life

    // Damage from the mecha's weapons, its foot and the allies. Nothing happens once dead.
    void GetDamage(int damage);
    // The same, but a death throws the soldier back facing dir.
    void GetDamage(int damage, const glm::vec3& dir);
    void SetEnemyDead();
    void SetEnemyDead(const glm::vec3& dir);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace game
