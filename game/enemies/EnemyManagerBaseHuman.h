#pragma once
// The enemy foot soldier: runs at the mecha or an ally, stops in reach and fires volleys of
// straight bullets from one muzzle, dies with a death animation, sinks into the ground and goes
// back to the object pool. One soldier object lives many lives and keeps its registry record,
// registry number and move speed through all of them.
//
// A soldier's bullets fly under "Area Bullets"; those still in flight (or showing their hit) when
// the soldier goes back to the pool go back with it.
#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/enemies/EnemyManager.h"

namespace vk {
class CapsuleCollider;
}

namespace game {

class EnemyManagerBaseHuman : public EnemyManager {
public:
    // Authored.
    int HitPoint = 10;                         // health at the start of each life
    float BulletSpeed = 30.0f;
    std::string PFBullet;                      // bullet template, taken from the pool
    TransformRef Muzzle;                       // where bullets start
    glm::vec2 RandomMoveSpeed{3.0f, 9.0f};     // move speed drawn at the first life

    static constexpr float kBulletLifetime = 3.0f;
    static constexpr float kHitEffectSeconds = 2.0f;
    static constexpr float kDeadDistance = 10000.0f;

    // Damage from the mecha's weapons, its foot and the allies. Nothing happens once dead.
    void GetDamage(int damage);
    // The same, but a death throws the soldier back facing dir.
    void GetDamage(int damage, const glm::vec3& dir);
    void SetEnemyDead();
    void SetEnemyDead(const glm::vec3& dir);

    bool IsDead() const { return !state || state->EnemyIsDead(); }
    size_t BulletsInFlight() const {
        return size_t(std::count_if(bullets_.begin(), bullets_.end(), [](const vk::PoolLoan& b) { return bool(b); }));
    }

    void Awake() override;
    void OnEnable() override;

    void StateSwitchToMove() override;
    void StateSwitchToIdle() override;
    void RT_MoveToTarget() override;
    void IT_IdleAroundTarget() override;

protected:
    vk::Routine AliveBehavior() override;
    vk::Routine FireOneBullet() override;
    vk::Routine Explosion(vk::PoolLoan bullet) override;
    void InitStateAtFirstSpawn() override { alreadySpawned = true; }
    void InitStateAtNextSpawn() override {}
    void InitState() override;

private:
    void InitThisEnemy();
    void MoveForward();
    void Die();
    vk::Routine Recycle();
    void PlayAnimation(const std::string& stateName);
    void ReturnBullet(const vk::PoolLoan& bullet);
    void ReturnBulletsInFlight();

    vk::Ref<vk::CapsuleCollider> selfCollider_;
    vk::RoutineHandle behavior_;
    TransformRef bulletArea_;
    // Taken from the pool and not yet returned, each held as its loan: one sent back by someone
    // else (the end of a run) reads as gone, also once it has been lent out again.
    std::vector<vk::PoolLoan> bullets_;
};

}  // namespace game
