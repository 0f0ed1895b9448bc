/*
 * Runs one enemy tank from its first frame to its destruction. Start copies the stats, fills the
 * EnemyState record, enters it in the spawner's registry and starts AliveBehavior, which refreshes
 * that record each frame and then calls RunStep. FireFlag picks the muzzle in use, so flash, shot
 * and FlagAdd have to come in that order. Shots fly in routines of the tank, while shots_ keeps
 * their pool loans for OnDestroy. Damage lowers the health in the record until TankDead runs; from
 * then on IsDead turns further damage away and Recycle removes the object.
 */
#include "game/enemies/EnemyManagerBaseTank.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Random.h"
#include "engine/services/Rounding.h"
#include "game/core/Constants.h"
#include "game/core/GeometryUtils.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/ShotPool.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/run/ExperienceManager.h"

namespace game {

namespace {
constexpr const char* kEnemyLayer = "Enemy";
constexpr float kRad2Deg = 57.29578f;

// Compares x and z only: two points one above the other count as the same, since they give no
// direction to turn to on the ground.
bool SameGroundPoint(const glm::vec3& a, const glm::vec3& b) {
    return std::abs(a.x - b.x) < 1e-6f && std::abs(a.z - b.z) < 1e-6f;
}
}  // namespace

// --- set-up ----------------------------------------------------------------------------------

void EnemyManagerBaseTank::OnEnable() {
    // Start sets ReSpawn as its last step; before that, the record and stats that InitState relies
    // on do not exist.
    if (ReSpawn) InitState();
}

void EnemyManagerBaseTank::Start() {
    if (!Body) {
        vk::log::Error(DebugName() + ": the tank has no body; it is removed");
        vk::Destroy(&gameObject());
        return;
    }
    // The stats come first, because the next call takes the health from HitPoint and may override
    // IntervalPerFire. The target is searched before the switch to moving, since without one that
    // switch starts no turn of the hull.
    InitEnemyData();
    InitStateAtFirstSpawn();
    SearchNewTarget();
    StateSwitchToMove();
    cBehavior_ = StartRoutine(AliveBehavior());
    ReSpawn = true;
}

void EnemyManagerBaseTank::InitEnemyData() {
    const EnemyDataBase& d = EnemyData;
    HitPoint = d.HitPoint;
    AttackInterval = d.AttackInterval;
    AttackNumPerFire = float(d.AttackNumPerFire);
    IntervalPerFire = d.IntervalPerFire;
    Damage = d.Damage;
    DamageRadius = d.DamageRadius;
    Accuracy = d.Accuracy;
    AttackRadius = d.AttackRadius;
    AttackPos = d.AttackPos;
    IsFireWhileMove = d.IsFireWhileMove;
    MoveSpeed = d.MoveSpeed;
    WeaponSupportRotateSpeed = d.WeaponSupportRotateSpeed;
    BulletSpeed = d.BulletSpeed;
    BulletFlightTime = d.BulletFlightTime;
    Exp = d.ExpCarry;
}

void EnemyManagerBaseTank::InitStateAtFirstSpawn() {
    rbSelf = Body->gameObject().GetComponent<vk::Rigidbody>();
    if (rbSelf) rbSelf->SetUseGravity(false);
    TagParts();
    FireFlagMax = int(Muzzle.size());

    state = std::make_shared<EnemyState>();
    state->EManager = this;
    state->enemyTrans = *Body;
    state->SetHealth(HitPoint);
    state->enemyPivotPos = Body->Position();
    state->distanceToPlayer = 0.0f;
    state->SetEnemyToAlive();
    if (EnemySpawnManager* spawner = EnemySpawnManager::Instance())
        spawner->InitEnemyStateToList(state, gameObject());
    else
        vk::log::Warning(DebugName() + ": no enemy spawner, the tank is not in the registry");

    // Replaces the value InitEnemyData copied; running that method again later would bring the old
    // one back.
    if (Muzzle.empty()) IntervalPerFire = 0.0f;
    SetAliveLook(true);
    startPosY = Body->Position().y;
    if (vk::GameObject* area = vk::GameObject::Find(ModelName::BulletArea)) BulletArea = area->transform();
    else vk::log::Error(DebugName() + ": no \"" + std::string(ModelName::BulletArea) + "\" in the scene");
    alreadySpawned = true;
}

// Readies the existing record for another life: health back to HitPoint, alive and unlocked. It
// makes no second registry entry and does not start AliveBehavior.
void EnemyManagerBaseTank::InitState() {
    if (!state || !Body) return;
    if (rbSelf) rbSelf->SetUseGravity(false);
    TagParts();
    state->distanceToPlayer = 0.0f;
    state->SetHealth(HitPoint);
    state->SetEnemyToAlive();
    SetAliveLook(true);
}

void EnemyManagerBaseTank::TagParts() {
    gameObject().SetTag(ModelTag::EnemyTank);
    Body->gameObject().SetTag(ModelTag::EnemyTank);
    const int layer = vk::Physics::NameToLayer(kEnemyLayer);
    if (layer >= 0) {
        Body->gameObject().SetLayer(layer);
        return;
    }
    // One flag shared by all tanks, so a missing layer is logged once and not at every spawn.
    static bool reported = false;
    if (!reported) {
        reported = true;
        vk::log::Warning(std::string("No physics layer is named \"") + kEnemyLayer +
                         "\"; tank bodies stay on the layer of their template");
    }
}

void EnemyManagerBaseTank::SetAliveLook(bool alive) {
    if (AliveTank) AliveTank->gameObject().SetActive(alive);
    if (!DeadTank) return;
    // The wreck is hidden while the tank drives; it is put where the body is when it shows.
    if (!alive && Body) DeadTank->SetPosition(Body->Position());
    DeadTank->gameObject().SetActive(!alive);
}

// --- the step routine ------------------------------------------------------------------------

vk::Routine EnemyManagerBaseTank::AliveBehavior() {
    while (true) {
        // Done before RunStep, so that aiming measures from where the turret stands in this frame.
        if (WeaponSupport && WeaponSupportPoint) WeaponSupport->SetPosition(WeaponSupportPoint->Position());
        if (state && !state->EnemyIsDead() && Body) {
            const glm::vec3 pos = Body->Position();
            // The record is written before the step, so others read the position the hull had
            // before this frame's drive.
            state->enemyPivotPos = pos;
            state->distanceToPlayer = Calculate2D::Distance2D(pos, ModelGamePlay::PlayerPosition());
            state->enemyCenterPosInWorld = Body->TransformPoint(AimPoint);
            RunStep();
        }
        co_await vk::WaitForEndOfFrame();
    }
}

bool EnemyManagerBaseTank::targetReachAttackRadius() const {
    if (!target || !Body) return false;
    return Calculate2D::Distance2D(target->Position(), Body->Position()) <= AttackRadius;
}

void EnemyManagerBaseTank::StateSwitchToMove() {
    EnemyManager::StateSwitchToMove();
    if (!Body || !target) return;
    // A new turn replaces one still running, so two never pull the hull at once.
    bodyTurn_.Kill();
    bodyTurn_ = vk::tween::LookAt(*Body, target->Position() + glm::vec3(0.0f, Body->Position().y, 0.0f), kTurnSeconds);
}

void EnemyManagerBaseTank::RT_MoveToTarget() {
    // The hull drives along its present heading first and turns afterwards. The range test comes
    // last, so it judges the position just reached and can switch to attack in the same frame.
    MoveForward();
    LookAtTarget();
    if (targetReachAttackRadius()) StateSwitchToAttack();
}

void EnemyManagerBaseTank::IT_IdleAroundTarget() {
    Aim_WeaponSupport();
    EnemyManager::IT_IdleAroundTarget();
}

void EnemyManagerBaseTank::MoveForward() {
    if (!Body) return;
    // Scaled by frame time: a MoveSpeed of 3 in a frame of 0.02 s moves the hull 0.06 units.
    glm::vec3 p = Body->Position() + Body->Forward() * (MoveSpeed * vk::Time::DeltaTime());
    // Forward may point slightly up or down; resetting y keeps such a tilt from lifting or sinking
    // the tank over time.
    p.y = startPosY;
    Body->SetPosition(p);
}

void EnemyManagerBaseTank::LookAtTarget() {
    LookAtTargetPosition();
    Aim_WeaponSupport();
    Aim_GunBarrel();
}

void EnemyManagerBaseTank::LookAtTargetPosition() {
    if (!Body || !target) return;
    const glm::vec3 own = Body->Position();
    const glm::vec3 t = target->Position();
    if (SameGroundPoint(own, t)) return;
    // The point looked at lies at the hull's own height, so the hull turns level and a higher or
    // lower target does not tip it.
    Body->LookAt(glm::vec3(t.x, own.y, t.z));
}

// --- aiming ----------------------------------------------------------------------------------

void EnemyManagerBaseTank::Aim_WeaponSupport() {
    if (!WeaponSupport || !target) return;
    const glm::vec3 own = WeaponSupport->Position();
    const glm::vec3 t = target->Position();
    if (SameGroundPoint(own, t)) return;
    WeaponSupport->LookAt(glm::vec3(t.x, own.y, t.z));
}

void EnemyManagerBaseTank::Aim_GunBarrel() {
    // The lambda reads target unchecked; PitchBarrels returns on a null target before it calls it.
    PitchBarrels([this](const vk::Transform&) { return target->Position(); });
}

void EnemyManagerBaseTank::PitchBarrels(const std::function<glm::vec3(const vk::Transform& barrel)>& aimPoint) {
    if (!target) return;
    const float t = vk::Time::DeltaTime();
    for (const TransformRef& barrel : GunBarrel) {
        if (!barrel) continue;
        const glm::vec3 e = barrel->EulerAngles();
        // A positive Euler x turns the barrel down, so the goal's x is the negated elevation.
        const glm::quat goal = vk::EulerToQuat({-BarrelElevation(barrel->Position(), aimPoint(*barrel)), e.y, e.z});
        // The step is a share of the remaining angle, so barrels slow down as they near the goal.
        // With frames of 0.02 s each step covers 2%, which leaves about 36% of the gap to a fixed
        // goal after one second.
        barrel->SetRotation(glm::slerp(barrel->Rotation(), goal, t));
    }
}

float EnemyManagerBaseTank::BarrelElevation(const glm::vec3& from, const glm::vec3& to) const {
    const float dy = to.y - from.y;
    const float dz = to.z - from.z;
    // The absolute value gives a target behind the same elevation as one ahead and keeps the angle
    // within -90 to 90. For dy = -2 and dz = -10 it is about -11.3 degrees, which the default
    // limits cut to -10; PitchBarrels then uses +10 as Euler x.
    const float elevation = std::atan2(dy, std::abs(dz)) * kRad2Deg;
    return std::clamp(elevation, WeaponGunAngleMinMax.x, WeaponGunAngleMinMax.y);
}

// --- shots -----------------------------------------------------------------------------------

void EnemyManagerBaseTank::FlagAdd() {
    FireFlag += 1;
    // Wraps to the first muzzle: with three the order is 0, 1, 2, 0. With no muzzles the index
    // stays 0.
    if (FireFlag >= FireFlagMax) FireFlag = 0;
}

void EnemyManagerBaseTank::PlayFlash() {
    // FireVFX is authored apart from Muzzle and may be shorter; a muzzle without an entry fires
    // with no flash.
    if (FireFlag < 0 || FireFlag >= int(FireVFX.size())) return;
    if (vk::ParticleSystem* flash = FireVFX[FireFlag].Get()) flash->Play();
}

// The base leaves the loan alone and only waits a frame; being a routine, it can be awaited or
// just started by StraightShot.
vk::Routine EnemyManagerBaseTank::Explosion(vk::PoolLoan) { co_await vk::NextFrame(); }

vk::PoolLoan EnemyManagerBaseTank::MakeShot(vk::Transform* parent) {
    vk::Transform* muzzle = FireFlag >= 0 && FireFlag < int(Muzzle.size()) ? Muzzle[FireFlag].Get() : nullptr;
    if (!muzzle) {
        vk::log::Error(DebugName() + ": no muzzle " + std::to_string(FireFlag) + ", the shot is skipped");
        return {};
    }
    vk::PoolLoan shot = ShotPool::Take(PFBullet, muzzle->Position(), muzzle->Rotation(), parent);
    if (!shot) return {};
    // Loans that have ended are dropped before the new one is added, so the list does not grow
    // with every shot ever fired.
    std::erase_if(shots_, [](const vk::PoolLoan& s) { return !s; });
    shots_.push_back(shot);
    return shot;
}

// Counts instead of taking the size, because ended loans stay in the list until the next MakeShot.
size_t EnemyManagerBaseTank::ShotsOut() const {
    return size_t(std::count_if(shots_.begin(), shots_.end(), [](const vk::PoolLoan& s) { return bool(s); }));
}

void EnemyManagerBaseTank::PlaySound(AudioIndex sound, const glm::vec3& at) {
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get()) sounds->PlayAudio(sound, at);
}

vk::Routine EnemyManagerBaseTank::StraightShot(vk::Transform* parent, bool advanceMuzzle, AudioIndex sound) {
    PlayFlash();
    vk::PoolLoan bullet = MakeShot(parent);
    // Without a bullet the muzzle is not advanced and no sound plays, though the flash has already
    // been started.
    if (!bullet) co_return;
    vk::Transform& bt = bullet->transform();
    if (target && target->Position() != bt.Position()) bt.LookAt(target->Position());
    const int r = vk::Random::Global().Range(-45, 45);   // -45 .. 44
    // The spread is a yaw only. With Accuracy 0.9 and r = -45 the bullet turns by -4.5 degrees;
    // with Accuracy 1 the factor is 0 and it flies straight at the target.
    bt.SetLocalEulerAngles(bt.LocalEulerAngles() + glm::vec3(0.0f, (1.0f - Accuracy) * float(r), 0.0f));
    // Only now, since PlayFlash and MakeShot both had to read the same index.
    if (advanceMuzzle) FlagAdd();
    PlaySound(sound, bt.Position());

    // Its body, looked up once: the ground may take it away in flight.
    vk::Transform* self = bt.Find(ModelName::EBulletSelf);
    const vk::Ref<vk::GameObject> body = self ? &self->gameObject() : nullptr;
    float counter = 0.0f;
    // The first pass skips the clock, so the bullet moves and is tested in the frame it is fired.
    for (bool first = true;; first = false) {
        if (!first) {
            counter += vk::Time::DeltaTime();
            if (counter > bulletExistMaxTime) {
                ShotPool::Return(bullet);
                co_return;
            }
        }
        // The loan can end while this routine waits for the next frame, so it is checked before
        // the transform is fetched again.
        if (!bullet) co_return;
        vk::Transform& t = bullet->transform();
        t.SetPosition(t.Position() + t.Forward() * (BulletSpeed * vk::Time::DeltaTime()));
        if (HitObject(t.Position(), t.Forward(), ProjectileUtils::StraightHitReach(BulletSpeed))) {
            co_await StartRoutine(Explosion(bullet));
            co_return;
        }
        // The ground takes away the body of an enemy bullet that touches it.
        if (!body) {
            StartRoutine(Explosion(bullet));
            co_return;
        }
        co_await vk::WaitForEndOfFrame();
    }
}

// --- damage and death ------------------------------------------------------------------------

void EnemyManagerBaseTank::GetDamage(int damage) {
    if (IsDead()) return;
    // SetHealth cuts negative values to 0, so the test for exactly 0 also catches overkill: health
    // 5 with damage 20 gives 0, not -15.
    state->SetHealth(state->Health() - damage);
    if (state->Health() == 0) TankDead();
}

void EnemyManagerBaseTank::TankDead() {
    // Also true before the record exists, so the lines below can use state unchecked.
    if (IsDead()) return;
    SetAliveLook(false);
    gameObject().SetTag(ModelTag::Untagged);
    state->SetEnemyToDead();
    StopRoutine(cBehavior_);
    // The volley checks the record before every shot; stopping it here ends it at once.
    StopRoutine(coFire);
    // Started after the two stops and as a routine of its own, so ending the behavior and the
    // volley does not end the clean-up.
    StartRoutine(Recycle());
    DeadAndDropExp();
}

void EnemyManagerBaseTank::DeadAndDropExp() {
    const glm::vec3 at = Body ? Body->Position() : transform().Position();
    if (ExperienceManager* exp = ExperienceManager::Instance()) exp->ExpDrop(Exp, at);
    else vk::log::Warning(DebugName() + ": no experience manager, no orb dropped");
    // The coin is paid even when no orb could be dropped, and the sum stops at the type's limit
    // instead of overflowing.
    ModelGamePlay::CoinNum.SetValue(vk::SaturatingAdd(ModelGamePlay::CoinNum.Value(), 1));
}

vk::Routine EnemyManagerBaseTank::Recycle() {
    co_await vk::WaitForSeconds(kSinkDelay);
    vk::tween::MoveY(transform(), kSinkDepth, kSinkSeconds);
    // The wait starts together with the sinking and is 0.5 s longer, so the wreck is fully down
    // before it goes.
    co_await vk::WaitForSeconds(kDestroyAfterSink);
    // IsDead treats a missing record as dead, so late hits are still turned away.
    state.reset();   // the registry keeps the record
    vk::Destroy(&gameObject());
}

void EnemyManagerBaseTank::OnDestroy() {
    EnemyManager::OnDestroy();
    // The routines that move these bullets belong to the tank, so without this nothing would fly
    // them on or hand them back.
    for (const vk::PoolLoan& shot : shots_) ShotPool::Return(shot);
    shots_.clear();
}

}  // namespace game
