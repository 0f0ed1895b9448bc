#pragma once
// Base of every enemy (soldier and tank kinds): the shared combat values, the three-state machine
// (Idle, Attack, Move) whose step runs once after the end of every frame, the choice between the
// mecha and the allies as target, the cooldown and the volley, the hit test of a straight enemy
// bullet, the blast of an exploding one, and the experience drop at death.
//
// The mecha's weapons, its foot and the allies hurt enemies through the damage operations of the
// kinds (EnemyManagerBaseHuman::GetDamage and SetEnemyDead for soldiers).
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/services/Pool.h"
#include "game/core/TransformRef.h"
#include "game/enemies/EnemyState.h"

namespace vk {
class Animator;
class Rigidbody;
}  // namespace vk

namespace game {

enum class EnemyFSMState { Idle = 0, Attack = 1, Move = 2 };

class EnemyManager : public vk::Component {
public:
    // Combat values (authored on a soldier's template; a tank copies them from its record).
    bool alreadySpawned = false;
    float MoveSpeed = 0.0f;
    int Damage = 0;
    float AttackRadius = 0.0f;
    float AttackInterval = 0.0f;
    float AttackNumPerFire = 0.0f;
    float IntervalPerFire = 0.0f;
    float DamageRadius = 0.0f;   // 0: no blast
    int Exp = 0;

    TransformRef target;         // the mecha's aim point or an ally's
    std::shared_ptr<EnemyState> state;
    EnemyFSMState currFSMState = EnemyFSMState::Idle;
    vk::Ref<vk::Rigidbody> rbSelf;   // the body whose constraints the states set
    vk::Ref<vk::Animator> anime;
    bool ReSpawn = false;
    // The current state's step; none until the first target is chosen.
    using StepOperation = void (EnemyManager::*)();
    StepOperation OnAliveBehaviourUpdate = nullptr;
    bool _canFire = true;

    // Ground distance from the enemy to its target is within AttackRadius.
    virtual bool targetReachAttackRadius() const;

    virtual void StateSwitchToMove();
    virtual void StateSwitchToAttack();
    virtual void StateSwitchToIdle();
    virtual void LookAtTarget();
    virtual void RT_MoveToTarget();
    virtual void IT_IdleAroundTarget();
    virtual void AT_AttackTarget();
    virtual void DeadAndDropExp();

    // The per-step target check and the search between allies and the mecha.
    void SeachTargetFixed();
    void SearchNewTarget();
    void LockedPlayer();
    void LockedSupportingForce();

    // True when a straight bullet at start flying along dir hits something that stops it (the
    // ground height, the mecha, an ally, the ground, a building fragment); hurts what it hits.
    bool HitObject(const glm::vec3& start, const glm::vec3& dir, float length);
    // Blast of an exploding enemy bullet.
    void DamageInRadius(const glm::vec3& bulletPos);
    // A point of a lob from start to end peaking height above the middle at t = 0.5.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);

    void Awake() override;
    void OnDestroy() override;

protected:
    // rbSelf's constraints in the move state (upright, on the ground), and standing (fixed in place).
    void SetMoveConstraints();
    void SetStandConstraints();
    // The step routine: once at once, then after the end of every frame.
    virtual vk::Routine AliveBehavior();
    virtual vk::Routine FireOneBullet();
    // What a shot does where it ends; the shot is held by its loan from the pool.
    virtual vk::Routine Explosion(vk::PoolLoan bullet);
    // The volley: AttackNumPerFire shots, IntervalPerFire apart; no shot once the enemy is dead.
    virtual vk::Routine Fire();
    virtual void InitStateAtFirstSpawn() = 0;
    virtual void InitStateAtNextSpawn() = 0;
    virtual void InitState() = 0;

    vk::Routine CoolDown();
    vk::Routine CoolDown(float cd);
    // Ground distance from this enemy's own transform to the mecha's centre.
    float distanceToPlayer() const;
    // Freezes the body and stops every routine of the enemy (end of a run).
    virtual void StopActions();

    // One pass of the step routine: the kind's refresh of its record is done by the caller.
    void RunStep();

    bool LockPlayer = true;
    vk::RoutineHandle coFire;
    vk::RoutineHandle coCoolDown;
    bool coolDownStarted_ = false;   // coCoolDown has been set at least once

private:
    // The target's position and this transform's world version at the last LookAtTarget; 0: none.
    glm::vec3 lookedAt_{0.0f};
    unsigned long long lookedVersion_ = 0;
};

}  // namespace game
