/*
 * Keeps one mounted weapon aimed and firing. InitAtStart copies the stats with their saved
 * bonuses, subscribes to the spawner's enemy list and schedules the aim check. From then on list
 * updates choose `target`, Update turns the support and barrels towards it, and the repeated
 * Aim_Head starts a volley when AngleCurrect agrees and _canFire is set. Fire starts its shots as
 * separate routines beside the cooldown; helpers for arcs, spread, hits and blasts serve the
 * pooled projectiles. A defeat or win stops timers and routines, and a revive restarts the aim
 * check unless the weapon is retired.
 */
#include "game/mecha/PlayerWeaponBase.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Random.h"
#include "engine/services/Tween.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/GeometryUtils.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/core/ShotPool.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/enemies/EnemyState.h"

namespace game {

namespace {
using Prefs = PrefsStorage;
using Keys = PrefsStorage::PrefsName;
constexpr float kRad2Deg = 57.29578f;
constexpr const char* kAimCheck = "Aim_Head";
constexpr float kAimCheckDelay = 1.0f;
constexpr float kAimCheckPeriod = 0.04f;

// The shortest signed turn from `current` to `wanted`, in (-180, 180].
float DeltaYaw(float current, float wanted) {
    // From 350 to 10 the difference is -340; fmod keeps the sign, and adding 360 gives 20, the
    // short way round. From 10 to 350 it is 340, which becomes -20.
    float d = std::fmod(wanted - current, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d > 180.0f ? d - 360.0f : d;
}

// Signed angle from a to b about axis, in degrees; non-negative when the turn is positive.
float SignedAngleDeg(const glm::vec3& a, const glm::vec3& b, const glm::vec3& axis) {
    const double lengths = double(glm::length(a)) * double(glm::length(b));
    float angle = 0.0f;
    // A zero-length vector leaves the angle at 0 instead of dividing by zero, and the clamp holds
    // a cosine that rounding pushed just past 1 inside the range acos accepts.
    if (lengths >= 1e-15) angle = std::acos(std::clamp(float(glm::dot(a, b) / lengths), -1.0f, 1.0f)) * kRad2Deg;
    return glm::dot(axis, glm::cross(a, b)) < 0.0f ? -angle : angle;
}
}  // namespace

// --- registration ----------------------------------------------------------------------------

void PlayerWeaponBase::Awake() {
    GameStartEvent::Register({this, &PlayerWeaponBase::InitAtStart});
    GameFailEvent::Register({this, &PlayerWeaponBase::StopActions});
    GameWinEvent::Register({this, &PlayerWeaponBase::StopActions});
    ReviveEvent::Register({this, &PlayerWeaponBase::OnPlayerRevive});
}

void PlayerWeaponBase::OnDestroy() { UnRegisterEvent(); }

void PlayerWeaponBase::UnRegisterEvent() {
    // Unsubscribes from the spawner remembered at set-up, which need not be the one Instance()
    // would give now.
    if (EnemySpawnManager* spawner = listSource_.Get())
        spawner->OnEnemyListUpdate -= {this, &PlayerWeaponBase::UpdateTarget_ClosestEnemy};
    listSource_.Reset();
    GameStartEvent::UnRegister({this, &PlayerWeaponBase::InitAtStart});
    GameFailEvent::UnRegister({this, &PlayerWeaponBase::StopActions});
    GameWinEvent::UnRegister({this, &PlayerWeaponBase::StopActions});
    UltimateUpgradeCannonEvent::UnRegister({this, &PlayerWeaponBase::UpgradeWeaponToUltimate});
    UltimateUpgradeGrenadeEvent::UnRegister({this, &PlayerWeaponBase::UpgradeWeaponToUltimate});
    UltimateUpgradeMachineGunEvent::UnRegister({this, &PlayerWeaponBase::UpgradeWeaponToUltimate});
    UltimateUpgradeRifleEvent::UnRegister({this, &PlayerWeaponBase::UpgradeWeaponToUltimate});
    UltimateUpgradeRocketEvent::UnRegister({this, &PlayerWeaponBase::UpgradeWeaponToUltimate});
    ReviveEvent::UnRegister({this, &PlayerWeaponBase::OnPlayerRevive});
}

void PlayerWeaponBase::RegisterUltimate() {
    const BaseEvent<UltimateUpgradeCannonEvent>::Action upgrade{this, &PlayerWeaponBase::UpgradeWeaponToUltimate};
    switch (WeaponType) {
        case PlayerWeaponType::Cannon: UltimateUpgradeCannonEvent::Register(upgrade); break;
        case PlayerWeaponType::Grenade: UltimateUpgradeGrenadeEvent::Register(upgrade); break;
        case PlayerWeaponType::MachineGun: UltimateUpgradeMachineGunEvent::Register(upgrade); break;
        case PlayerWeaponType::Rifle: UltimateUpgradeRifleEvent::Register(upgrade); break;
        case PlayerWeaponType::Rocket: UltimateUpgradeRocketEvent::Register(upgrade); break;
    }
}

// --- set-up ------------------------------------------------------------------------------------

void PlayerWeaponBase::InitAtStart() {
    // The stats come first: InitState reads NumberPerFire to decide on IsBarrage.
    InitWeaponData();
    InitState();
    InitData_RecoilAnime();
}

void PlayerWeaponBase::InitWeaponData() {
    const WeaponDataBase& d = WeaponData;
    AttackRadius = d.InitialAttackRadius;
    // The cooldown runs from the start of the volley, so the volley's length is part of it. With a
    // pause of 1 s, five shots 0.1 s apart and a 0.2 bonus it is (1 + 0.5) x 0.8 = 1.2 s. The
    // spacing inside the volley is not shortened.
    FireInterval = (d.InitialFireInterval + d.InitialIntervalPerFire * float(d.InitialNumberPerFire)) *
                   (1.0f - Prefs::LoadPrefsData_Float(Keys::fAddPlayerAttackSpeed));
    NumberPerFire = d.InitialNumberPerFire;
    IntervalPerFire = d.InitialIntervalPerFire;
    SimultaneousFireNum = float(d.InitialSimultaneousFireNum);
    BulletSpeed = d.InitialBulletSpeed;
    BulletFlightTime = d.InitialBulletFlightTime;
    Damage = d.InitialDamage + Prefs::LoadPrefsData_Int(Keys::iAddPlayerWeaponDamage);
    DamageRadius = d.InitialDamageRadius;
    Penetration = d.InitialPenetration;
    Accuracy = d.InitialAccuracy + Prefs::LoadPrefsData_Float(Keys::fAddPlayerWeaponAccu);
    IsStrafing = d.IsStrafing;
    WeaponSupportRotateSpeed =
        d.InitialWeaponSupportRotateSpeed * (1.0f + Prefs::LoadPrefsData_Float(Keys::fAddPlayerWeaponRotateSpeed));
    WeaponGunAngleMinMax = d.InitialWeaponGunAngleMinMax;
    ChooseTargetType = d.ChooseTargetType;
    BulletFlightPathType = d.BulletFlightPathType;
    BulletDamageRadiusType = d.BulletDamageRadiusType;
    BulletDamageFrequency = d.BulletDamageFrequency;
    // Must follow the FireInterval line, which still counts the authored spacing once for a single
    // shot.
    if (NumberPerFire == 1) IntervalPerFire = 0.0f;
    RegisterUltimate();
}

void PlayerWeaponBase::InitState() {
    if (EnemySpawnManager* spawner = EnemySpawnManager::Instance()) {
        spawner->OnEnemyListUpdate += {this, &PlayerWeaponBase::UpdateTarget_ClosestEnemy};
        listSource_ = spawner;
    } else {
        vk::log::Error(DebugName() + ": no enemy spawner in the scene, the weapon will choose no targets");
    }

    _firePointNum = int(FirePoint.size());
    if (FireVFX.size() < FirePoint.size())
        vk::log::Error(DebugName() + ": " + std::to_string(FireVFX.size()) + " muzzle flashes for " +
                       std::to_string(FirePoint.size()) + " muzzles; muzzles without one show none");
    if (!GunBarrel.empty() && GunBarrel.size() < FirePoint.size())
        vk::log::Error(DebugName() + ": " + std::to_string(GunBarrel.size()) + " barrels for " +
                       std::to_string(FirePoint.size()) + " muzzles; muzzles without one play no recoil");
    // The mount is read on each call, so it may be assigned or lost after set-up; without one the
    // weapon stays where it is.
    if (IsFollowingParentPos)
        FollowParentPos = [this] {
            if (ThisWeaponParent) transform().SetPosition(ThisWeaponParent->Position() + offsetToParent_);
        };
    if (_firePointNum > 1) IsMultiBarrel = true;
    if (NumberPerFire > 1) IsBarrage = true;
    for (auto& vfx : FireVFX)
        if (vfx) vfx->gameObject().SetActive(true);

    StartAimCheck();
    RotateUpdate = [this] {
        RotateWeaponSupport();
        RotateGunBarrel();
    };
    if (vk::GameObject* area = vk::GameObject::Find(ModelName::BulletArea)) BulletArea = area->transform();
    else vk::log::Error(DebugName() + ": no \"" + std::string(ModelName::BulletArea) + "\" in the scene");

    ModelGamePlay::WeaponMountedNum += 1;
    ModelGamePlay::Weapons.emplace_back(this);
}

void PlayerWeaponBase::InitData_RecoilAnime() {
    recoilAnime.clear();
    if (GunBarrel.empty()) {
        playRecoidAnime = false;
        return;
    }
    // A missing barrel still gets an empty entry, which keeps the indexes in step with
    // _firePointFlag.
    for (auto& barrel : GunBarrel)
        recoilAnime.emplace_back(barrel ? barrel->gameObject().GetComponent<vk::Animator>() : nullptr);
}

void PlayerWeaponBase::StartAimCheck() {
    // Set-up and revive both come here; cancelling first keeps a single repeating check.
    CancelInvoke(kAimCheck);
    InvokeRepeating(kAimCheck, [this] { Aim_Head(); }, kAimCheckDelay, kAimCheckPeriod);
}

// --- frame -------------------------------------------------------------------------------------

void PlayerWeaponBase::Start() { RecordChildrenRotation(); }

void PlayerWeaponBase::Update() {
    if (RotateUpdate) RotateUpdate();
    if (FollowParentPos) FollowParentPos();
}

// --- target choice -----------------------------------------------------------------------------

void PlayerWeaponBase::UpdateTarget_ClosestEnemy() {
    if (retired_) return;
    // A living target is kept even if it has moved out of AttackRadius; range counts only when a
    // new one is chosen.
    if (target && !target->EnemyIsDead()) return;
    EnemySpawnManager* spawner = EnemySpawnManager::Instance();
    if (!spawner) return;
    for (const std::shared_ptr<EnemyState>& entry : spawner->enemies) {
        if (!entry) continue;
        if (AttackRadius < entry->distanceToPlayer) {
            target = nullptr;   // the list is sorted: every later entry is farther
            return;
        }
        // A locked enemy is already claimed, so it is passed over: with the nearest one locked by
        // another weapon, this weapon takes the next in range. Meeting its own target here means
        // that target is dead but still listed; it is kept for now.
        if (entry->EnemyIsLocked()) {
            if (target && target->EnemyID() == entry->EnemyID()) return;
            continue;
        }
        if (!entry->EnemyIsDead()) {
            target = entry;
            entry->LockEnemy();
            return;
        }
        target = nullptr;
    }
}

// --- aiming ------------------------------------------------------------------------------------

void PlayerWeaponBase::RotateWeaponSupport() {
    if (!target || !WeaponSupport) {
        // Parked at 100, as in Aim_Head and Retire, so a small angle measured against the last
        // target does not linger.
        _angleBetweenWSE = 100.0f;
        return;
    }
    vk::Transform& support = *WeaponSupport;
    const glm::vec3 c = target->enemyCenterPosInWorld;
    const glm::vec3 p = support.Position();
    // x comes before z because yaw 0 faces +z: a target straight along +x gives 90.
    const float wanted = std::atan2(c.x - p.x, c.z - p.z) * kRad2Deg;
    const float delta = DeltaYaw(vk::EulerYaw(support.Rotation()), wanted);
    support.Rotate(glm::vec3(0, 1, 0), TurretTurn(delta, WeaponSupportRotateSpeed, vk::Time::DeltaTime()),
                   vk::Space::World);
    // Measured after the turn, so it describes the bearing the support has now; the target's
    // height is left out of the direction.
    _angleBetweenWSE = SignedAngleDeg(support.Forward(), glm::vec3(c.x - p.x, 0.0f, c.z - p.z), support.Up());
}

float PlayerWeaponBase::TurretTurn(float delta, float speed, float dt) {
    // Full speed while more than a degree off, proportionally slower within it; but never past
    // the bearing it turns to, or a fast turret (or a long frame) would swing across the firing
    // window from one side to the other and hardly ever fire.
    const float turn = std::clamp(delta, -1.0f, 1.0f) * speed * dt;
    // With speed 90 and a 0.02 s frame, 30 degrees off turns 1.8. At 0.5 off the eased step is
    // 0.9, cut here to 0.5 so the support lands on the bearing.
    return std::clamp(turn, -std::fabs(delta), std::fabs(delta));
}

float PlayerWeaponBase::BarrelPitch(const glm::vec3& gunPosition, const glm::vec3& targetCenter) const {
    // The sideways part is dropped, so d lies in the y-z plane; that is why +x can serve as the up
    // hint without ever being parallel to it.
    const glm::vec3 d(0.0f, targetCenter.y - gunPosition.y, targetCenter.z - gunPosition.z);
    float p = vk::EulerPitch(vk::LookRotation(d, glm::vec3(1, 0, 0)));
    // The pitch reads in [0, 360): a target above the barrel gives 270..360. Limits are signed
    // (the lower one is negative), so compare in (-180, 180].
    if (p > 180.0f) p -= 360.0f;
    // A reading of 350 has become -10 here, inside limits of -30 and 20. The lower limit must not
    // exceed the upper, or std::clamp is undefined.
    return std::clamp(p, WeaponGunAngleMinMax.x, WeaponGunAngleMinMax.y);
}

void PlayerWeaponBase::RotateGunBarrel() {
    if (!target) return;
    const float t = vk::Time::DeltaTime();
    for (auto& gun : Guns) {
        if (!gun) continue;
        const glm::quat now = gun->Rotation();
        // Yaw and roll are fed back unchanged, so the goal differs in pitch alone and does not
        // fight the support's turn.
        const glm::vec2 yawRoll = vk::EulerYawRoll(now);
        const glm::quat goal =
            vk::EulerToQuat({BarrelPitch(gun->Position(), target->enemyCenterPosInWorld), yawRoll.x, yawRoll.y});
        gun->SetRotation(glm::slerp(now, goal, t));
    }
}

void PlayerWeaponBase::Aim_Head() {
    if (!target) {
        _angleBetweenWSE = 100.0f;
        return;
    }
    if (!Guns.empty()) Aim_Gun();
    // CoolDown clears _canFire for the length of FireInterval, which is what keeps these frequent
    // checks from starting overlapping volleys.
    if (AngleCurrect() && _canFire) StartRoutine(Fire());
}

// --- volleys -----------------------------------------------------------------------------------

vk::Routine PlayerWeaponBase::CoolDown() {
    _canFire = false;
    co_await vk::WaitForSeconds(FireInterval);
    _canFire = true;
}

vk::Routine PlayerWeaponBase::Fire() {
    // Runs beside the volley, so leaving early below does not shorten the wait.
    coolDown = StartRoutine(CoolDown());
    for (int i = 0; i < NumberPerFire; ++i) {
        for (int j = 0; float(j) < SimultaneousFireNum; ++j) {
            // Reads the target anew for each shot, so a later shot of the volley can go to a newly
            // chosen enemy, or be handed null.
            StartRoutine(BulletFlightPath(target));
            if (!AngleCurrect()) {
                if (IsStrafing) {
                    TransformRef muzzle = _firePointFlag < int(FirePoint.size()) ? FirePoint[_firePointFlag] : nullptr;
                    StartRoutine(FireRestBullet_Barrage(muzzle, NumberPerFire - i));
                }
                co_return;
            }
        }
        co_await vk::WaitForSeconds(IntervalPerFire);
    }
}

vk::Routine PlayerWeaponBase::FireRestBullet_Barrage(TransformRef muzzle, int restCount) {
    OpenFireVFX();
    for (int k = 0; k < restCount; ++k) {
        PlayRecoil();
        StartRoutine(BulletStrafing(muzzle));
        co_await vk::WaitForSeconds(IntervalPerFire);
    }
    // Looks the flash up again through _firePointFlag, so the flag must not move during the burst,
    // or a different flash would be switched off.
    StopFireVFX();
}

vk::Routine PlayerWeaponBase::BulletFlightPath(std::shared_ptr<EnemyState>) { co_await vk::NextFrame(); }

vk::Routine PlayerWeaponBase::BulletStrafing(TransformRef) { co_await vk::NextFrame(); }

vk::Routine PlayerWeaponBase::Explosion(vk::PoolLoan) { co_await vk::NextFrame(); }

// --- straight projectiles ----------------------------------------------------------------------

float PlayerWeaponBase::SpreadDegrees(int r) const {
    // Accuracy above 1 must not widen the spread again.
    return std::max(0.0f, 1.0f - Accuracy) * float(r);
}

vk::PoolLoan PlayerWeaponBase::TakeProjectile(const vk::Transform& muzzle, vk::Transform* parent) const {
    return ShotPool::Take(PFBullet, muzzle.Position(), muzzle.Rotation(), parent);
}

void PlayerWeaponBase::AimStraightProjectile(vk::Transform& bullet, const glm::vec3& targetCenter) {
    // LookAt replaces the rotation, so the spread has to be added after it. At Accuracy 0.9 the
    // random step gives a yaw of -4.5 to 4.4 degrees; at 1 or above it gives none.
    bullet.LookAt(targetCenter);
    const int r = vk::Random::Global().Range(-45, 45);   // -45 .. 44
    bullet.SetLocalEulerAngles(bullet.LocalEulerAngles() + glm::vec3(0.0f, SpreadDegrees(r), 0.0f));
}

glm::vec3 PlayerWeaponBase::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    // The hump peaks at t = 0.5, exactly `height` above the straight line; for height 8, t = 0.25
    // gives 6. Only the straight part clamps t, so callers must keep t within 0 to 1.
    return start + (end - start) * std::clamp(t, 0.0f, 1.0f) + glm::vec3(0.0f, 4.0f * height * (t - t * t), 0.0f);
}

void PlayerWeaponBase::StartArc(vk::PoolLoan projectile, const glm::vec3& start,
                                std::function<glm::vec3()> end, float height, float duration) {
    if (!projectile) return;
    // `end` is asked again at each step, so the arc can follow a moving target. The loan is tested
    // again too, since it may be returned before the flight is over.
    vk::tween::To<float>([] { return 0.0f; },
                         [projectile, start, end = std::move(end), height](const float& v) {
                             if (!projectile) return;
                             vk::Transform& t = projectile->transform();
                             const glm::vec3 p = Parabola(start, end(), height, v);
                             const glm::vec3 d = p - t.Position();
                             // Turns to the next point before moving there, which points the nose
                             // along the path; a step near zero gives no direction and is skipped.
                             if (glm::dot(d, d) > 1e-12f) t.LookAt(p);
                             t.SetPosition(p);
                         },
                         1.0f, duration)
        .SetEase(vk::Ease::InSine)
        .SetTarget(*projectile);
}

// --- hits --------------------------------------------------------------------------------------

bool PlayerWeaponBase::HitObject(const glm::vec3& start, const glm::vec3& dir, float length) {
    // Being below the ground counts as a hit, so a shot that slipped past the ground collider
    // still ends.
    if (start.y < ModelGamePlay::GroundPosY) return true;
    vk::RaycastHit hit;
    if (!vk::Physics::Raycast(start, dir, hit, length)) return false;
    vk::GameObject& other = hit.collider->gameObject();
    if (other.CompareTag(ModelTag::Enemy)) {
        if (auto* soldier = other.GetComponent<EnemyManagerBaseHuman>()) soldier->GetDamage(Damage);
        else vk::log::Error("\"" + other.Name() + "\" is tagged Enemy but has no soldier component");
        return true;
    }
    if (other.CompareTag(ModelTag::EnemyTank)) {
        if (auto* tank = other.GetComponentInParent<EnemyManagerBaseTank>()) tank->GetDamage(Damage);
        else vk::log::Error("\"" + other.Name() + "\" is tagged EnemyTank but has no tank component above it");
        return true;
    }
    return other.CompareTag(ModelTag::Ground) || other.CompareTag(ModelTag::HouseFrag);
}

float PlayerWeaponBase::StraightHitReach() const { return ProjectileUtils::StraightHitReach(BulletSpeed); }

void PlayerWeaponBase::DamageInRadius(const glm::vec3& bulletPos) {
    if (DamageRadius == 0.0f) return;
    for (vk::Collider* c : vk::Physics::OverlapSphere(bulletPos, DamageRadius)) {
        // Handling one entry can destroy colliders found with it, so each is checked at its turn.
        if (!c || !c->IsAlive()) continue;
        vk::GameObject& other = c->gameObject();
        if (other.CompareTag(ModelTag::Enemy)) {
            // The blast calls SetEnemyDead and TankDead, with Damage playing no part. The vector
            // passed points from the soldier to the burst.
            if (auto* soldier = other.GetComponent<EnemyManagerBaseHuman>())
                soldier->SetEnemyDead(bulletPos - c->transform().Position());
            else
                vk::log::Error("\"" + other.Name() + "\" is tagged Enemy but has no soldier component");
        } else if (other.CompareTag(ModelTag::EnemyTank)) {
            if (auto* tank = other.GetComponentInParent<EnemyManagerBaseTank>()) tank->TankDead();
            else vk::log::Error("\"" + other.Name() + "\" is tagged EnemyTank but has no tank component above it");
        } else if (other.CompareTag(ModelTag::HouseFrag)) {
            // Released without a push and with its tag kept, unlike a fragment the mecha walks
            // into.
            if (auto* body = other.GetComponent<vk::Rigidbody>()) body->SetKinematic(false);
        }
    }
}

vk::Routine PlayerWeaponBase::BulletHit(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    DamageInRadius(bullet->transform().Position());
    // Checked again because the damage pass runs other objects' code, which may have given the
    // projectile back.
    if (!bullet) co_return;
    SetChildActive(*bullet, ModelName::PBulletSelf, false);
    SetChildActive(*bullet, ModelName::PBulletFX_Hit, true);
    // Leaves the hit effect 2 s to show before the pool takes the projectile.
    co_await vk::WaitForSeconds(2.0f);
    ShotPool::Return(bullet);
}

void PlayerWeaponBase::SetChildActive(vk::GameObject& projectile, const char* name, bool active) {
    for (vk::Transform* child : projectile.transform().Children())
        if (child->gameObject().Name() == name) {
            child->gameObject().SetActive(active);
            return;
        }
}

// --- muzzles -----------------------------------------------------------------------------------

void PlayerWeaponBase::BarrelFlagMove() {
    // Three muzzles go 0, 1, 2, 0; with none the flag returns to 0.
    _firePointFlag += 1;
    if (_firePointFlag >= _firePointNum) _firePointFlag = 0;
}

vk::ParticleSystem* PlayerWeaponBase::CurrentFlash() const {
    // Missing flashes were reported at set-up; the effect is skipped.
    if (_firePointFlag < 0 || _firePointFlag >= int(FireVFX.size())) return nullptr;
    return FireVFX[_firePointFlag].Get();
}

void PlayerWeaponBase::PlayRecoil() {
    if (!playRecoidAnime || _firePointFlag < 0 || _firePointFlag >= int(recoilAnime.size())) return;
    if (vk::Animator* a = recoilAnime[_firePointFlag].Get()) a->Play(animeName_Recoil);
}

void PlayerWeaponBase::PlayFireVFX() {
    if (auto* f = CurrentFlash()) f->Play();
}

void PlayerWeaponBase::OpenFireVFX() {
    if (auto* f = CurrentFlash())
        if (!f->gameObject().ActiveSelf()) f->gameObject().SetActive(true);
}

void PlayerWeaponBase::StopFireVFX() {
    // The object then stays off until OpenFireVFX or a new set-up switches it on; PlayFireVFX does
    // not do so.
    if (auto* f = CurrentFlash()) f->gameObject().SetActive(false);
}

// --- end of run and revive ---------------------------------------------------------------------

void PlayerWeaponBase::StopActions() {
    CancelInvoke();
    // This can cut CoolDown short and leave _canFire false; OnPlayerRevive sets it again.
    StopAllRoutines();
}

void PlayerWeaponBase::Retire() {
    // Blocks new targets and keeps a revive from restarting the aim check. Unlike StopActions,
    // retiring leaves running routines alone.
    retired_ = true;
    target = nullptr;
    _angleBetweenWSE = 100.0f;
    CancelInvoke(kAimCheck);
}

void PlayerWeaponBase::OnPlayerRevive() {
    target = nullptr;
    if (!retired_) StartAimCheck();
    _canFire = true;
    RestoreRotation();
    OnReviveCalled();
}

}  // namespace game
