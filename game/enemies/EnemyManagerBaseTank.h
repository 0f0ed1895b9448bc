#pragma once
// Base of the enemy tanks: a hull (the body) that drives at its target and keeps the height it
// started at, a turret put on the hull's mount every pass and turned to the target at once,
// barrels that pitch towards it, a row of muzzles, and at death a wreck that sinks into the
// ground and is destroyed. Stats come from the tank's EnemyDataBase record, copied on its first
// frame.
//
// The component sits on a root object that stays where the tank was spawned; the parts that move
// are the transforms below. Tanks come from the object pool but are never reused: each registers
// one record when it starts and is destroyed 5.5 s after its death. Every destroyed tank earns
// the run one coin. The kinds (EnemyTankVariants.h) decide what one shot is.
//
// A tank's shots come from the object pool (ShotPool) and fly under the tank's routines; those
// still out when the tank is destroyed go back to the pool with it.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/services/Pool.h"
#include "engine/services/Tween.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/StatRecords.h"
#include "game/enemies/EnemyManager.h"

namespace vk {
class ParticleSystem;
}  // namespace vk

namespace game {

enum class Axis { x = 0, y = 1, z = 2 };

class EnemyManagerBaseTank : public EnemyManager {
public:
    // Authored parts.
    TransformRef WeaponSupportPoint;   // the turret's mount on the hull
    bool IsFollowing = true;
    TransformRef AliveTank;            // intact model, shown while alive
    TransformRef DeadTank;             // the wreck, put at the body's position when the tank dies
    glm::vec2 WeaponGunAngleMinMax{-10.0f, 30.0f};   // barrel elevation limits, degrees: lowest, highest
    TransformRef Body;                 // the hull: its collider and rigid body
    glm::vec3 AimPoint{0.0f};          // the hull's middle in the body's space: where weapons aim
    TransformRef WeaponSupport;        // the turret
    std::vector<TransformRef> GunBarrel;
    std::vector<TransformRef> Muzzle;
    std::vector<vk::Ref<vk::ParticleSystem>> FireVFX;   // muzzle flashes, by muzzle index
    std::string PFBullet;              // bullet or rocket template
    Axis RotateAxis = Axis::y;
    EnemyDataBase EnemyData;

    // Copied from EnemyData on the first frame.
    int HitPoint = 0;
    float Accuracy = 0.0f;             // 1: no spread
    float AttackPos = 0.0f;
    bool IsFireWhileMove = false;
    float WeaponSupportRotateSpeed = 0.0f;
    float BulletSpeed = 0.0f;
    float BulletFlightTime = 0.0f;

    static constexpr float kSinkDelay = 3.0f;
    static constexpr float kSinkDepth = -3.0f;
    static constexpr float kSinkSeconds = 2.0f;
    static constexpr float kDestroyAfterSink = 2.5f;
    static constexpr float kTurnSeconds = 0.3f;

    // Damage from the mecha's bullets, the rocket pod and the allies; nothing once dead.
    void GetDamage(int damage);
    // The tank's death (also straight from the mecha's blasts, whatever the health); once only.
    void TankDead();

    bool IsDead() const { return !state || state->EnemyIsDead(); }
    int FireFlagValue() const { return FireFlag; }
    int FireFlagMaxValue() const { return FireFlagMax; }
    size_t ShotsOut() const;

    bool targetReachAttackRadius() const override;
    void StateSwitchToMove() override;
    void LookAtTarget() override;
    void RT_MoveToTarget() override;
    void IT_IdleAroundTarget() override;
    void DeadAndDropExp() override;

    virtual void Aim_WeaponSupport();
    virtual void Aim_GunBarrel();

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

protected:
    vk::Routine AliveBehavior() override;
    void InitStateAtFirstSpawn() override;
    void InitStateAtNextSpawn() override {}
    void InitState() override;

    void InitEnemyData();
    void MoveForward();
    void FlagAdd();

    // Pitches every barrel towards the point `aimPoint` gives for it, keeping its yaw and roll:
    // each frame it turns the fraction frame time of the way to the goal.
    void PitchBarrels(const std::function<glm::vec3(const vk::Transform& barrel)>& aimPoint);
    // Elevation in degrees of the line from `from` to `to`, measured in the y-z plane (the x
    // difference is ignored) and clamped to WeaponGunAngleMinMax.
    float BarrelElevation(const glm::vec3& from, const glm::vec3& to) const;

    // What happens where a shot ends; the kinds decide (nothing in the base).
    vk::Routine Explosion(vk::PoolLoan shot) override;

    // A shot of PFBullet from the object pool at Muzzle[FireFlag] with that muzzle's rotation,
    // under `parent` (null: the top level); kept so that it goes back with the tank. Empty
    // (logged) without a muzzle or a template.
    vk::PoolLoan MakeShot(vk::Transform* parent);
    // One straight shot: flash and bullet at the current muzzle, aimed at the target with the
    // spread of Accuracy, the muzzle advanced when asked, `sound` played where the bullet
    // starts; the bullet then flies along its forward
    // at BulletSpeed, tested for hits after every move, until it hits (Explosion, awaited), loses
    // its body "BulletSelf" (Explosion, started) or has flown bulletExistMaxTime (back to the pool).
    vk::Routine StraightShot(vk::Transform* parent, bool advanceMuzzle, AudioIndex sound);
    static void PlaySound(AudioIndex sound, const glm::vec3& at);
    void PlayFlash();

    int FireFlag = 0;
    int FireFlagMax = 0;
    float startPosY = 0.0f;
    TransformRef BulletArea;           // "Area Bullets"
    static constexpr float bulletExistMaxTime = 4.0f;

private:
    void LookAtTargetPosition();
    vk::Routine Recycle();
    void SetAliveLook(bool alive);
    void TagParts();

    vk::RoutineHandle cBehavior_;
    vk::Tween bodyTurn_;
    std::vector<vk::PoolLoan> shots_;
};

// The tanks one blast has reached so far: a hull made of several colliders is blasted once.
class BlastedTanks {
public:
    // True the first time a tank comes.
    bool First(EnemyManagerBaseTank* tank) {
        if (std::find(tanks_.begin(), tanks_.end(), tank) != tanks_.end()) return false;
        tanks_.push_back(tank);
        return true;
    }

private:
    std::vector<EnemyManagerBaseTank*> tanks_;
};

}  // namespace game
