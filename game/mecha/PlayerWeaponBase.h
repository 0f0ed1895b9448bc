#pragma once
// Base of every weapon mounted on the mecha (cannon, grenade launcher, machine gun, rifle, rocket
// pod). It holds the tuning values the upgrade cards change, sets them up from the weapon's stat
// record and the saved permanent bonuses, claims the nearest unclaimed enemy in range whenever the
// enemy registry has been sorted, turns the turret and pitches the barrels towards the target
// every frame, and 25 times a second checks whether the turret points closely enough at the
// target to fire a volley. The kinds fly their own projectiles (BulletFlightPath) and blasts.
//
// Tuning fields are read again at every use, so a card's change takes effect at the next volley,
// shot or frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/services/Pool.h"
#include "game/core/Enums.h"
#include "game/core/StatRecords.h"
#include "game/core/TransformRef.h"

namespace vk {
class Animator;
class ParticleSystem;
}  // namespace vk

namespace game {

class EnemyState;
class EnemySpawnManager;

class PlayerWeaponBase : public vk::Component {
public:
    // Authored on the weapon's template.
    PlayerWeaponType WeaponType = PlayerWeaponType::Cannon;
    bool IsUltimateWeapon = false;
    TransformRef UltimateWeapon;         // replacement weapon an ultimate upgrade may switch to
    TransformRef ThisWeaponParent;       // the mount point the weapon follows (set by the mounting)
    bool IsFollowingParentPos = false;

    // Tuning, set up from the record and the saved bonuses; the cards change them.
    float AttackRadius = 0.0f;           // ground distance from the mecha within which targets are taken
    float FireInterval = 0.0f;           // cooldown between volleys, seconds
    int NumberPerFire = 0;               // shots per volley
    float IntervalPerFire = 0.0f;        // seconds between the shots of a volley
    float SimultaneousFireNum = 0.0f;    // projectiles per shot (1.5 gives two)
    float BulletSpeed = 0.0f;
    float BulletFlightTime = 0.0f;       // flight time of curved projectiles
    int Damage = 0;
    float DamageRadius = 0.0f;           // blast radius; 0: no blast
    int Penetration = 0;
    float Accuracy = 0.0f;               // 1: no spread
    bool IsStrafing = false;             // an interrupted volley finishes as a recoil-only sweep
    float WeaponSupportRotateSpeed = 30.0f;          // turret, degrees per second
    glm::vec2 WeaponGunAngleMinMax{-25.0f, 25.0f};   // barrel pitch limits, degrees
    game::ChooseTargetType ChooseTargetType = game::ChooseTargetType::ChooseNearestOneInRadius;
    game::BulletFlightPathType BulletFlightPathType = game::BulletFlightPathType::Lock;
    game::BulletDamageRadiusType BulletDamageRadiusType = game::BulletDamageRadiusType::SingleDamage;
    game::BulletDamageFrequency BulletDamageFrequency = game::BulletDamageFrequency::Disposable;

    // Authored parts.
    TransformRef WeaponSupport;                     // turns about the vertical
    std::vector<TransformRef> GunBarrel;            // carry the recoil animators
    std::vector<TransformRef> Guns;                 // pitch towards the target
    std::vector<TransformRef> FirePoint;            // muzzles
    std::vector<vk::Ref<vk::ParticleSystem>> FireVFX;   // muzzle flashes, one per muzzle
    std::string PFBullet;                           // projectile template
    WeaponDataBase WeaponData;

    bool IsMultiBarrel = false;
    bool IsBarrage = false;

    // Set-up: at run start for the weapons already mounted, or by the mounting.
    virtual void InitAtStart();
    // Run by the weapon kind's ultimate-upgrade channel.
    virtual void UpgradeWeaponToUltimate() {}

    // Target choice, on every sort of the enemy registry.
    void UpdateTarget_ClosestEnemy();

    // The turret's turn this frame, in degrees, for a bearing `delta` degrees off (in
    // (-180, 180]), at `speed` degrees per second over `dt` seconds: full speed while more than
    // a degree off, proportionally slower within it, and never past the bearing.
    static float TurretTurn(float delta, float speed, float dt);

    // Pitch, in degrees within the limits, at which a barrel at gunPosition points at
    // targetCenter (positive pitches down).
    float BarrelPitch(const glm::vec3& gunPosition, const glm::vec3& targetCenter) const;

    // A point of the arc of curved projectiles: start + (end - start) * clamp(t, 0, 1), lifted
    // by 4 * height * (t - t^2), which is `height` at t = 0.5.
    static glm::vec3 Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t);

    // Read-outs.
    const std::shared_ptr<EnemyState>& Target() const { return target; }
    float AngleToTarget() const { return _angleBetweenWSE; }
    bool CanFire() const { return _canFire; }
    int FirePointFlag() const { return _firePointFlag; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void InitWeaponData();
    void InitState();
    void InitData_RecoilAnime();

    // The turret points at the target within the firing window (-5, 5) degrees.
    bool AngleCurrect() const { return _angleBetweenWSE > -5.0f && _angleBetweenWSE < 5.0f; }

    virtual void RotateWeaponSupport();
    virtual void RotateGunBarrel();
    virtual void Aim_Head();
    virtual void Aim_Gun() {}
    virtual vk::Routine CoolDown();
    virtual vk::Routine Fire();
    // One projectile aimed at the given target; the kinds fly it.
    virtual vk::Routine BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget);
    // One shot of a strafing sweep (fires nothing in the base).
    virtual vk::Routine BulletStrafing(TransformRef muzzle);
    // What a projectile does at the end of its flight.
    virtual vk::Routine Explosion(vk::PoolLoan bullet);
    virtual void OnReviveCalled() {}
    virtual void RecordChildrenRotation() {}
    virtual void RestoreRotation() {}

    // Ray hit test of a flying projectile: true when it stops (an enemy, which takes Damage, the
    // ground, a building fragment, or below the ground height).
    bool HitObject(const glm::vec3& start, const glm::vec3& dir, float length);
    // How far ahead a straight projectile tests this frame: half a unit, or the whole of its next
    // move when that is longer, so that a fast projectile cannot step over a thin target.
    float StraightHitReach() const;
    // Kills every enemy within DamageRadius of the point and loosens building fragments.
    void DamageInRadius(const glm::vec3& bulletPos);
    // A projectile of PFBullet from the object pool at the muzzle's position and rotation, under
    // `parent` (null: the top level), in its authored look (ShotPool).
    vk::PoolLoan TakeProjectile(const vk::Transform& muzzle, vk::Transform* parent) const;
    // Places a straight projectile at the current muzzle, aims it at the target's centre and
    // turns it by the random spread.
    void AimStraightProjectile(vk::Transform& bullet, const glm::vec3& targetCenter);
    // Yaw spread of a straight projectile for a draw r in [-45, 44].
    float SpreadDegrees(int r) const;

    // Carries a curved projectile from `start` along the arc of height `height` to the point
    // `end` gives at each step, over `duration` seconds of game time with a sine-in ease, facing
    // where it goes. The carrying ends when the projectile goes back to the pool; it is not a
    // routine of the weapon, so the end of a run does not stop it.
    static void StartArc(vk::PoolLoan projectile, const glm::vec3& start, std::function<glm::vec3()> end,
                         float height, float duration);

    // The hit of a small-calibre bullet (machine gun, rifle): the blast rule at its position, its
    // body off and its hit effect on, back to the pool 2 s later.
    vk::Routine BulletHit(vk::PoolLoan bullet);

    // Switches the direct child `name` of a projectile on or off; a missing child is skipped.
    static void SetChildActive(vk::GameObject& projectile, const char* name, bool active);

    // Takes the weapon out of the fight for the rest of the run, revives included: it chooses no
    // targets and makes no aim checks. Projectiles already flying go on.
    void Retire();
    bool Retired() const { return retired_; }

    void BarrelFlagMove();
    void PlayRecoil();
    void PlayFireVFX();
    void OpenFireVFX();
    void StopFireVFX();

    TransformRef BulletArea;             // "Area Bullets", parent of the projectiles
    bool playRecoidAnime = true;
    std::vector<vk::Ref<vk::Animator>> recoilAnime;
    static constexpr const char* animeName_Recoil = "Recoil";
    int _firePointFlag = 0;
    int _firePointNum = 1;
    float _angleBetweenWSE = 100.0f;     // signed turn still needed; 100 without a target
    bool _canFire = true;
    std::shared_ptr<EnemyState> target;
    vk::RoutineHandle coolDown;
    std::vector<glm::quat> recordWeaponChildRot;
    std::vector<TransformRef> childrenTrans;

    std::function<void()> FollowParentPos;
    std::function<void()> RotateUpdate;

private:
    void StopActions();
    void OnPlayerRevive();
    vk::ParticleSystem* CurrentFlash() const;
    void StartAimCheck();
    void RegisterUltimate();
    void UnRegisterEvent();
    vk::Routine FireRestBullet_Barrage(TransformRef muzzle, int restCount);

    glm::vec3 offsetToParent_{0.0f};
    bool retired_ = false;
    vk::Ref<EnemySpawnManager> listSource_;   // the spawner whose list-updated signal we are on
};

}  // namespace game
