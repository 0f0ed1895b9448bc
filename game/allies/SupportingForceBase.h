#pragma once
// Base of every allied unit (infantry and tanks). A unit is handed out of the object pool by the
// supporting-force manager near the mecha, chases an enemy from the registry, fires volleys at it
// and goes back to the pool after its death; the same object may live many lives.
//
// Each life: the stat record's values (copied once, at the first life) times the manager's ratios
// and the saved support multipliers give health, attack interval, damage and accuracy. The unit
// and its child "HitTransform" are tagged "SupportingForce" and the aim point joins
// ModelGamePlay::SFTransforms, where enemies look for targets.
//
// State machine, stepped at the end of every frame: Move (run at the target until it is within
// half the attack radius), Attack (start a volley when the cooldown allows), Idle (wait for the
// cooldown while the target stays within the full radius).
//
// Enemies hurt a unit through GetDamage, on the unit found on the collider they hit.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/services/Pool.h"
#include "game/core/Callback.h"
#include "game/core/Enums.h"
#include "game/core/StatRecords.h"
#include "game/core/TransformRef.h"

namespace vk {
class Animator;
class Rigidbody;
}  // namespace vk

namespace game {

enum class AudioIndex;

class EnemyState;
class EnemySpawnManager;

enum class SupportingForceFSMState { Idle = 0, Attack = 1, Move = 2 };

class SupportingForceBase : public vk::Component {
public:
    static constexpr float kBulletLifetime = 4.0f;     // a straight bullet that hits nothing ends then
    static constexpr float kExplosionSeconds = 0.5f;

    // Authored on the template.
    SupportingForceType thisSFType = SupportingForceType::HumanRifle;
    std::string SFDataName;                  // the stat record, e.g. "allies/HumanRifle"
    std::string PFBullet;                    // bullet template, taken from the pool
    std::vector<TransformRef> Muzzle;        // muzzle points

    // Combat values of the current life.
    int Health = 0;
    float MoveSpeed = 0.0f;
    float AttackInterval = 0.0f;
    float BulletNumPerAttack = 0.0f;
    float IntervalPerBullet = 0.0f;
    float AttackRadius = 0.0f;
    float BulletSpeed = 0.0f;
    int Damage = 0;
    float DamageRadius = 0.0f;   // 0: no blast
    float Accuracy = 1.0f;       // 1: no spread

    // The stat record; the template may hand it over already loaded, else it is loaded from
    // SFDataName when the unit is made.
    SupportingForceDataBase SFData;
    bool SFDataLoaded = false;

    vk::Ref<vk::Animator> Anime;      // soldiers only
    vk::Ref<vk::Rigidbody> RbSelf;

    SupportingForceFSMState currFSMState = SupportingForceFSMState::Move;
    std::shared_ptr<EnemyState> target;    // a registry entry; empty at first
    // Bullets of this unit in flight or in their explosion, each held as its loan from the pool:
    // a bullet sent back by someone else (the end of a run) reads as gone here, also once it has
    // been lent out again.
    std::vector<vk::PoolLoan> BulletsInActive;
    // Set at creation to the manager's death report.
    Callback<SupportingForceType> OnThisSFDead;

    // Damage from enemy bullets and blasts. At 0 health the unit dies.
    void GetDamage(int damage);
    // The handler added to the registry's list-updated signal: keeps a live target, else picks one.
    void ChooseATarget();
    // What enabling does: the set-up of a new life.
    void Spawn();
    float VisualRadius() const { return AttackRadius * 0.5f; }

    bool IsDead() const { return dead_; }
    bool CanFire() const { return _canFire; }
    int FireFlag() const { return _fireFlag; }
    TransformRef HitTransform() const { return hitTransform_; }

    // A point of a lob from start to end peaking height above the middle at t = 0.5.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    // Steps the unit kinds override.
    virtual void InitComponent() {}
    virtual void SetState() {}
    virtual void InitParams();
    virtual void SetParams();
    virtual bool HitObject(const glm::vec3& start, const glm::vec3& dir, float length);
    // A volley: the cooldown starts, then BulletNumPerAttack shots IntervalPerBullet apart, each
    // after BeforeShot.
    vk::Routine Fire();
    // Before shot `shot` (from 0) of a volley: the whole volley leaves from the next muzzle.
    virtual void BeforeShot(int shot) {
        if (shot == 0) AdvanceMuzzle();
    }
    virtual vk::Routine FireABullet();
    virtual void PlayFireAudio(vk::Transform& bullet);
    // A sound of the game's table at a point; nothing without the table.
    static void Play(AudioIndex index, const glm::vec3& at);
    virtual vk::Routine LaunchWithParabola(glm::vec3 start, glm::vec3 end, vk::PoolLoan bullet);
    virtual vk::Routine BulletExplode(vk::PoolLoan bullet);
    virtual void LookAtTarget();
    virtual void Dead() {}

    // Shared set-up of SetState: bullet parent, muzzle count, body constraints, the per-frame
    // routine, and the switch to Move.
    void SetStateCommon();
    void BehavirouSwitchToRun();
    void DamageInRadius(const glm::vec3& bulletPos);
    vk::Routine FireCoolDown();
    // The shared death: untagged, reported, out of the aim points, every routine stopped and
    // the bullets recalled, then the sinking.
    void DeadFallDown();
    void BindDeathReport();
    bool HasLiveTarget() const;
    // The current muzzle, or the unit itself without muzzles.
    vk::Transform& CurrentMuzzle();
    void AdvanceMuzzle();
    // A bullet from the pool under "Area Bullets" in its authored look, joined to
    // BulletsInActive; empty when none.
    vk::PoolLoan TakeBullet();
    // Resets the bullet to its authored look ("BulletSelf" shown, every effect hidden) and
    // returns it to the pool; nothing when the loan has ended.
    void ReturnBullet(const vk::PoolLoan& bullet);
    static void ResetBulletLook(vk::GameObject& bullet);
    // Hides "BulletSelf", shows the named effect; the shared first half of every explosion.
    static void ShowExplosion(vk::GameObject& bullet, const char* effectChild);
    // The straight flight of a bullet already placed: a step every frame until it hits something
    // or times out, then its explosion. A homing bullet turns to the current target each step.
    vk::Routine FlyStraight(vk::PoolLoan bullet, bool homing);
    void PlayAnimation(const std::string& stateName);

    TransformRef bulletArea;
    int _muzzleCount = 0;
    int _fireFlag = 0;
    bool _canFire = true;
    bool _alreadyExist = false;

private:
    void BehavirouSwitchToIdle();
    void BehavirouSwitchToAttack();
    void RT_RunToTarget();
    void AT_AttackTarget();
    void IT_IdleAroundTarget();
    vk::Routine AliveBehaviour();
    vk::Routine FallDown();
    void RecallBullets();
    float DistanceToTarget() const;
    void Subscribe();
    void Die();

    using StateHandler = void (SupportingForceBase::*)();
    StateHandler OnBehaviourUpdate = nullptr;
    TransformRef hitTransform_;
    bool dead_ = false;
    vk::Ref<EnemySpawnManager> listSource_;
};

}  // namespace game
