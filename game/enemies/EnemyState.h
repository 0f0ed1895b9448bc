#pragma once
// One enemy's entry in the spawner's registry. Its enemy writes it every frame while alive; the
// mecha's weapons and the allies read it to choose targets and aim points. A soldier keeps one
// record through all its lives from the pool; a tank's record outlives the tank itself, so the
// registry and the weapons hold records by shared pointer.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/TransformRef.h"

namespace game {

class EnemyManager;

class EnemyState {
public:
    TransformRef enemyTrans;             // the enemy's moving part (a soldier: itself)
    vk::Ref<EnemyManager> EManager;          // the enemy that writes this record
    glm::vec3 enemyPivotPos{0.0f};       // the enemy's position
    glm::vec3 enemyCenterPosInWorld{0.0f};   // centre of its collider: where weapons aim
    float distanceToPlayer = 0.0f;       // ground distance to the mecha; 10000 for a dead soldier

    int EnemyID() const { return id_; }
    void SetEnemyID(int id) { id_ = id; }
    int Health() const { return health_; }
    void SetHealth(int value) { health_ = value < 0 ? 0 : value; }

    bool EnemyIsDead() const { return !isAlive_; }
    bool EnemyIsLocked() const { return isLockByWeapon_; }
    // Claimed by one of the mecha's weapons; only the enemy clears it (at death or a new life).
    void LockEnemy() { isLockByWeapon_ = true; }
    void SetEnemyToAlive() {
        isAlive_ = true;
        isLockByWeapon_ = false;
    }
    void SetEnemyToDead() {
        isAlive_ = false;
        isLockByWeapon_ = false;
    }

private:
    int id_ = 0;
    bool isAlive_ = true;
    int health_ = 0;
    bool isLockByWeapon_ = false;
};

}  // namespace game
