#pragma once
// The enemy foot soldier: runs at the mecha or an ally, stops in reach and fires volleys of
// straight bullets from one muzzle, dies with a death animation, sinks into the ground and goes
// back to the object pool. One soldier object lives many lives and keeps its registry record,
// registry number and move speed through all of them.
//
// A soldier's bullets fly under "Area Bullets"; those still in flight (or showing their hit) when
// the soldier goes back to the pool go back with it.
//
// A running soldier that has hardly got anywhere over a short stretch with another soldier just
// ahead of it (queued behind others at the front of a crowd) stops and stands, facing its target,
// instead of treading on the spot; it runs again after a while, or at once when its target moves away or a
// soldier near it falls. It stays in its move state meanwhile.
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
    // Running time over which a soldier's progress is judged, and the share of the distance it
    // meant to run below which it counts as held up.
    static constexpr float kHeldUpCheckSeconds = 0.15f;
    static constexpr float kHeldUpProgress = 0.1f;
    // How long a held-up soldier then stands at most, and how far its target may move meanwhile.
    static constexpr float kHeldUpWaitSeconds = 1.0f;
    static constexpr float kHeldUpTargetMoves = 1.0f;
    // A soldier falling this near a held-up one leaves it a gap to run into at once.
    static constexpr float kHeldUpGapReach = 2.0f;
    // Held up again this near where a soldier ahead held it up last time, it is taken to be the
    // same queue without looking again.
    static constexpr float kHeldUpSameSpot = 0.25f;

    // Damage from the mecha's weapons, its foot and the allies. Nothing happens once dead.
    void GetDamage(int damage);
    // The same, but a death throws the soldier back facing dir.
    void GetDamage(int damage, const glm::vec3& dir);
    void SetEnemyDead();
    void SetEnemyDead(const glm::vec3& dir);

    bool IsDead() const { return !state || state->EnemyIsDead(); }
    // Standing in its move state, held up by what is ahead of it.
    bool IsHeldUp() const { return waitLeft_ > 0.0f; }
    size_t BulletsInFlight() const {
        return size_t(std::count_if(bullets_.begin(), bullets_.end(), [](const vk::PoolLoan& b) { return bool(b); }));
    }

    void Awake() override;
    void OnEnable() override;

    void StateSwitchToMove() override;
    void StateSwitchToIdle() override;
    void StateSwitchToAttack() override;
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
    // The stretch of running that progress is judged over starts again here.
    void StartStretch();
    // True once a stretch is over and the soldier got less far than kHeldUpProgress of it, with
    // another soldier just ahead of it.
    bool HeldUp();
    bool SoldierAhead() const;
    // A soldier fell near it just now: the way may be clear.
    bool GapNear() const;
    void StandAndWait();
    void RunAgain();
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
    // The current stretch of running: where it began, how far and how long the soldier meant to run.
    glm::vec3 stretchFrom_{0.0f};
    float stretchDistance_ = 0.0f;
    float stretchSeconds_ = 0.0f;
    float waitLeft_ = 0.0f;          // seconds still to stand when held up; 0: running
    glm::vec3 waitTargetAt_{0.0f};   // where the target was when the soldier stopped
    glm::vec3 queuedAt_{0.0f};       // where a soldier ahead last held it up, when queuedKnown_
    bool queuedKnown_ = false;
};

}  // namespace game
