/*
 * Runs an allied unit from spawn to return to the pool. Enabling it computes the values of that
 * life; a routine then turns it to its target at the end of each frame and calls the current
 * state's step through OnBehaviourUpdate: run, attack or idle. Attacks start volleys in routines
 * of their own, and bullets in flight are tracked in BulletsInActive so that death or destruction
 * can call them back. Targets come from the enemy spawner's list updates. Death stops the routines
 * first, then sinks the body.
 */
#include "game/allies/SupportingForceBase.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "engine/services/Rounding.h"
#include "engine/services/Tween.h"
#include "game/allies/SupportingForceManager.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/Constants.h"
#include "game/core/GeometryUtils.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/core/ShotPool.h"
#include "game/core/TransformUtils.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/enemies/EnemyState.h"
#include "game/run/GameProcessManager.h"

namespace game {

namespace {
constexpr const char* kHitTransform = "HitTransform";
// While running, the unit is moved by script: physics may still push it sideways, but can neither
// lift nor turn it.
constexpr vk::RigidbodyConstraints kMoveConstraints =
    vk::RigidbodyConstraints::FreezePositionY | vk::RigidbodyConstraints::FreezeRotation;
// Every effect an allied bullet can show; all of them start switched off.
constexpr const char* kBulletEffects[] = {ModelName::PBulletFX_Hit, ModelName::PBulletFX_Explosion,
                                          ModelName::PBulletFX_UltraExplosion, ModelName::PBulletFX_Flame};

// A saved support multiplier: a whole number, 0 (nothing bought) counting as 1.
int SupportMultiplier(const char* key) {
    const int m = PrefsStorage::LoadPrefsData_Int(key);
    return m == 0 ? 1 : m;
}


void LookTowards(vk::Transform& t, const glm::vec3& point) {
    const glm::vec3 d = point - t.Position();
    // The squared length is compared, so points closer than about 0.000001 units count as no
    // direction and the rotation stays.
    if (glm::dot(d, d) > 1e-12f) t.LookAt(point);
}
}  // namespace

// --- life cycle --------------------------------------------------------------------------------

void SupportingForceBase::Awake() {
    InitComponent();
    // Bound at creation, so that a unit killed before its first frame is still counted out.
    BindDeathReport();
    hitTransform_ = transform().Find(kHitTransform);
    if (!hitTransform_) vk::log::Error(DebugName() + ": no child \"HitTransform\"; enemies cannot aim at this unit");
    // A record that is already loaded is kept and not read again.
    if (SFDataLoaded) return;
    if (std::optional<SupportingForceDataBase> record = SupportingForceDataBase::Load(SFDataName)) {
        SFData = *record;
        SFDataLoaded = true;
    } else {
        vk::log::Error(DebugName() + ": no stat record \"" + SFDataName + "\"; the unit fights with zeros");
    }
}

void SupportingForceBase::OnEnable() { Spawn(); }

// The first life only computes values here and leaves SetState to Start. Later lives need SetState
// here, because Start does not run again for a reused object. SetParams comes after it, so its
// freshly assigned values are the ones that hold; the behaviour loop waits for the end of the
// frame and therefore sees them.
void SupportingForceBase::Spawn() {
    dead_ = false;
    if (!_alreadyExist) {
        InitParams();
        SetParams();
    } else {
        SetState();
        SetParams();
        // Death stops all routines, perhaps in the middle of a cooldown, which would otherwise
        // leave this false for the whole next life.
        _canFire = true;
    }
}

void SupportingForceBase::BindDeathReport() {
    if (SupportingForceManager* manager = SupportingForceManager::Instance())
        OnThisSFDead = {manager, &SupportingForceManager::OnSFDead};
}

void SupportingForceBase::Start() {
    if (!OnThisSFDead) BindDeathReport();   // made before the manager
    // A unit killed before its first frame is already sinking: its next life sets it going.
    if (!dead_) SetState();
    Subscribe();
}

void SupportingForceBase::Subscribe() {
    if (EnemySpawnManager* spawner = EnemySpawnManager::Instance()) {
        spawner->OnEnemyListUpdate += {this, &SupportingForceBase::ChooseATarget};
        // Remembered for ChooseATarget, which reads its list, and for OnDestroy, which must
        // unsubscribe from the same spawner.
        listSource_ = spawner;
    } else {
        vk::log::Warning(DebugName() + ": no enemy spawner in the scene, the unit will choose no targets");
    }
}

void SupportingForceBase::Update() {
    // Goes straight to Die, whatever Health is left.
    if (GameProcessManager::DeveloperKeyDown(vk::Key::Space)) Die();
}

void SupportingForceBase::OnDestroy() {
    StopAllRoutines();
    // The spawner may be gone before the unit when a scene closes, so the reference is tested
    // before unsubscribing.
    if (EnemySpawnManager* spawner = listSource_.Get())
        spawner->OnEnemyListUpdate -= {this, &SupportingForceBase::ChooseATarget};
    listSource_.Reset();
    std::erase_if(ModelGamePlay::SFTransforms, [&](const TransformRef& t) { return !t || t == hitTransform_; });
    // Destroyed at the end of a run: bullets still out go back to the pool with no flight to end them.
    RecallBullets();
}

// --- values of a life ----------------------------------------------------------------------

void SupportingForceBase::InitParams() {
    // Copied once, on the first life. Health, Damage and AttackInterval are missing here because
    // SetParams works them out anew for each life, along with the final Accuracy.
    MoveSpeed = SFData.MoveSpeed;
    BulletNumPerAttack = float(SFData.BulletNumPerAttack);
    IntervalPerBullet = SFData.IntervalPerBullet;
    AttackRadius = SFData.AttackRadius;
    BulletSpeed = SFData.BulletSpeed;
    DamageRadius = SFData.DamageRadius;
    Accuracy = SFData.Accuracy;
    _alreadyExist = true;
}

void SupportingForceBase::SetParams() {
    gameObject().SetTag(ModelTag::SupportingForce);
    if (hitTransform_) hitTransform_->gameObject().SetTag(ModelTag::SupportingForce);

    // Saved multipliers and the manager's ratios are read at each spawn, so a change reaches a
    // unit with its next life. A record with 100 health, a ratio of 1.5 and a multiplier of 2
    // gives 300.
    const int mH = SupportMultiplier(PrefsStorage::PrefsName::iSFDoubleHealth);
    const int mS = SupportMultiplier(PrefsStorage::PrefsName::iSFDoubleShootSpeed);
    const int mD = SupportMultiplier(PrefsStorage::PrefsName::iSFDoubleDamage);
    float healthRatio = 1.0f, intervalRatio = 1.0f, damageRatio = 1.0f, accuracyRatio = 1.0f;
    if (const SupportingForceManager* m = SupportingForceManager::Instance()) {
        healthRatio = m->healthRatio;
        intervalRatio = m->attackIntervalRadio;
        damageRatio = m->damageRatio;
        accuracyRatio = m->accuracyRatio;
    }
    const float health = healthRatio * float(SFData.MaxHealth) * float(mH);
    Health = vk::RoundToEven(health);
    // The speed multiplier divides: a 2 s interval with ratio 1 and multiplier 2 becomes 1 s.
    AttackInterval = SFData.AttackInterval * intervalRatio / float(mS);
    const float damage = damageRatio * float(SFData.Damage) * float(mD);
    Damage = vk::RoundToEven(damage);
    Accuracy = SFData.Accuracy * accuracyRatio;

    // Death takes the hit point off this list, so a reused unit must add it again; the search
    // keeps it from being listed twice.
    if (hitTransform_ && std::find(ModelGamePlay::SFTransforms.begin(), ModelGamePlay::SFTransforms.end(),
                                   hitTransform_) == ModelGamePlay::SFTransforms.end()) {
        hitTransform_->gameObject().SetTag(ModelTag::SupportingForce);
        ModelGamePlay::SFTransforms.push_back(hitTransform_);
    }
}

void SupportingForceBase::SetStateCommon() {
    if (vk::GameObject* area = vk::GameObject::Find(ModelName::BulletArea)) bulletArea = &area->transform();
    else vk::log::Warning(DebugName() + ": no \"Area Bullets\" in the scene; bullets fly at the top level");
    // AdvanceMuzzle wraps at this count: with 3 muzzles the index goes 0, 1, 2, 0.
    _muzzleCount = int(Muzzle.size());
    if (RbSelf) {
        RbSelf->SetConstraints(kMoveConstraints);
        RbSelf->SetUseGravity(false);
    }
    // The loop has no end of its own and relies on StopAllRoutines at death; without that a reused
    // unit would run two loops and move twice a frame.
    StartRoutine(AliveBehaviour());
    BehavirouSwitchToRun();
}

// --- state machine ---------------------------------------------------------------------------

vk::Routine SupportingForceBase::AliveBehaviour() {
    while (true) {
        co_await vk::WaitForEndOfFrame();
        // Turning comes before the state step because running moves along the forward axis.
        LookAtTarget();
        // Null once the unit is dead, which leaves it without a state step.
        if (OnBehaviourUpdate) (this->*OnBehaviourUpdate)();
    }
}

void SupportingForceBase::LookAtTarget() {
    if (!target) return;
    LookTowards(transform(), target->enemyPivotPos);
}

void SupportingForceBase::PlayAnimation(const std::string& stateName) {
    // A clip that is already playing is left to run on; starting it again would jump back to its
    // first frame. Tanks have no animator and skip this.
    if (Anime && !Anime->GetCurrentAnimatorStateInfo(0).IsName(stateName)) Anime->Play(stateName);
}

void SupportingForceBase::BehavirouSwitchToRun() {
    currFSMState = SupportingForceFSMState::Move;
    if (RbSelf) RbSelf->SetConstraints(kMoveConstraints);
    PlayAnimation(ModelName::HAnime_Run);
    OnBehaviourUpdate = &SupportingForceBase::RT_RunToTarget;
}

void SupportingForceBase::BehavirouSwitchToIdle() {
    currFSMState = SupportingForceFSMState::Idle;
    // A standing unit is pinned completely, so collisions cannot shove it; switching to run
    // loosens it again.
    if (RbSelf) RbSelf->SetConstraints(vk::RigidbodyConstraints::FreezeAll);
    PlayAnimation(ModelName::HAnime_Idle);
    OnBehaviourUpdate = &SupportingForceBase::IT_IdleAroundTarget;
}

void SupportingForceBase::BehavirouSwitchToAttack() {
    currFSMState = SupportingForceFSMState::Attack;
    // Neither constraints nor animation change here: the shot itself plays the attack clip.
    OnBehaviourUpdate = &SupportingForceBase::AT_AttackTarget;
}

float SupportingForceBase::DistanceToTarget() const {
    // Dereferences target without a test, so callers must check it first.
    return Calculate2D::Distance2D(transform().Position(), target->enemyCenterPosInWorld);
}

void SupportingForceBase::RT_RunToTarget() {
    if (!target) return;
    glm::vec3 p = transform().Position() + transform().Forward() * (MoveSpeed * vk::Time::DeltaTime());
    // Movement is kept at height 0, even when the unit looks up or down at its target.
    p.y = 0.0f;
    transform().SetPosition(p);
    // Running stops at half the radius, but idle resumes it only beyond the full one. With a
    // radius of 20 the unit halts at 10 and stays put until the target is more than 20 away, so it
    // does not flicker between states at one boundary.
    if (DistanceToTarget() <= AttackRadius * 0.5f) BehavirouSwitchToAttack();
}

void SupportingForceBase::AT_AttackTarget() {
    // The volley runs on in its own routine. Once its cooldown has cleared _canFire, the next pass
    // goes to idle, which comes back here when firing is allowed again.
    if (_canFire) StartRoutine(Fire());
    else BehavirouSwitchToIdle();
}

void SupportingForceBase::IT_IdleAroundTarget() {
    if (!target) return;
    if (DistanceToTarget() > AttackRadius) BehavirouSwitchToRun();
    else if (_canFire) BehavirouSwitchToAttack();
}

// --- target choice ---------------------------------------------------------------------------

bool SupportingForceBase::HasLiveTarget() const { return target && !target->EnemyIsDead(); }

void SupportingForceBase::ChooseATarget() {
    // A living target is kept even if another enemy is now nearer; a new one is sought only after
    // it dies or disappears.
    if (HasLiveTarget()) return;
    EnemySpawnManager* spawner = listSource_.Get();
    if (!spawner || spawner->enemies.empty()) return;
    // The registry is sorted nearest the mecha first: the first living enemy is the one that
    // matters most to the fight around it. Dead entries are never taken.
    for (const std::shared_ptr<EnemyState>& entry : spawner->enemies)
        if (entry && !entry->EnemyIsDead()) {
            target = entry;
            return;
        }
    // The list holds nothing but dead or empty entries, so the unit stops where it is until a
    // later update brings an enemy.
    target = nullptr;
}

// --- volleys ---------------------------------------------------------------------------------

void SupportingForceBase::AdvanceMuzzle() { _fireFlag = _fireFlag < _muzzleCount - 1 ? _fireFlag + 1 : 0; }

vk::Transform& SupportingForceBase::CurrentMuzzle() {
    if (Anime) Anime->CatchUp();   // the gun stands where the last frame showed it, seen or not
    if (_fireFlag >= 0 && _fireFlag < int(Muzzle.size()) && Muzzle[size_t(_fireFlag)])
        return *Muzzle[size_t(_fireFlag)];
    // Without a usable muzzle, shots leave from the unit's own position.
    return transform();
}

vk::Routine SupportingForceBase::FireCoolDown() {
    _canFire = false;
    co_await vk::WaitForSeconds(AttackInterval);
    _canFire = true;
}

vk::Routine SupportingForceBase::Fire() {
    // A target can be dead and still set until the next list update, so a null test alone would
    // not do. Leaving here spends no cooldown.
    if (!HasLiveTarget()) {
        BehavirouSwitchToRun();
        co_return;
    }
    // Started before the bullets and not waited for, so AttackInterval counts from the first shot.
    // With an interval of 2 s and 3 bullets at 0.2 s, the next volley may start about 1.4 s after
    // this one ends.
    StartRoutine(FireCoolDown());
    for (int i = 0; float(i) < BulletNumPerAttack; ++i) {
        BeforeShot(i);
        // Not waited for either: the next bullet leaves after IntervalPerBullet while earlier ones
        // are still flying.
        StartRoutine(FireABullet());
        co_await vk::WaitForSeconds(IntervalPerBullet);
    }
}

vk::PoolLoan SupportingForceBase::TakeBullet() {
    vk::PoolLoan bullet = ShotPool::Take(PFBullet, bulletArea.Get());
    if (!bullet) return {};
    // Drops loans that have ended elsewhere, so the list does not grow with dead entries.
    std::erase_if(BulletsInActive, [](const vk::PoolLoan& b) { return !b; });
    BulletsInActive.push_back(bullet);
    return bullet;
}

vk::Routine SupportingForceBase::FireABullet() {
    if (!target) co_return;
    if (Anime) Anime->Play(ModelName::HAnime_Attack);
    vk::PoolLoan taken = TakeBullet();
    if (!taken) co_return;
    vk::Transform& t = taken->transform();
    // The position must be set before the aim, since the direction is measured from the bullet
    // itself.
    t.SetPosition(CurrentMuzzle().Position());
    LookTowards(t, target->enemyCenterPosInWorld);
    const int n = vk::Random::Global().Range(-45, 45);
    glm::vec3 e = t.LocalEulerAngles();
    // Scatter is a sideways turn that shrinks as Accuracy nears 1: with 0.9 and n = 30 the shot is
    // 3 degrees off, with 1 it goes straight.
    e.y += (1.0f - Accuracy) * float(n);
    t.SetLocalEulerAngles(e);
    PlayFireAudio(t);
    co_await StartRoutine(FlyStraight(taken, false));
}

// Moves the bullet one step a frame. The loan is checked after each wait because the unit's death
// may have recalled the bullet meanwhile. The first pass only moves; later ones test the way ahead
// before moving. A bullet that outlives kBulletLifetime explodes just as if it had hit.
vk::Routine SupportingForceBase::FlyStraight(vk::PoolLoan bullet, bool homing) {
    auto out = [&] { return !bullet || !bullet->ActiveInHierarchy(); };
    float flight = 0.0f;
    for (bool first = true;; first = false) {
        if (out()) co_return;
        vk::Transform& t = bullet->transform();
        if (!first) {
            if (homing && target) LookTowards(t, target->enemyCenterPosInWorld);
            const bool hit = HitObject(t.Position(), t.Forward(), ProjectileUtils::StraightHitReach(BulletSpeed));
            if (!hit) flight += vk::Time::DeltaTime();
            if (hit || flight > kBulletLifetime) {
                // The hit may have ended the run and sent the bullet back, so it is checked again.
                if (!out()) co_await StartRoutine(BulletExplode(bullet));
                co_return;
            }
        }
        t.SetPosition(t.Position() + t.Forward() * (BulletSpeed * vk::Time::DeltaTime()));
        co_await vk::WaitForEndOfFrame();
    }
}

void SupportingForceBase::PlayFireAudio(vk::Transform& bullet) { Play(AudioIndex::Shoots, bullet.Position()); }

void SupportingForceBase::Play(AudioIndex index, const glm::vec3& at) {
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get()) sounds->PlayAudio(index, at);
}

// --- hits and blasts -------------------------------------------------------------------------

bool SupportingForceBase::HitObject(const glm::vec3& start, const glm::vec3& dir, float length) {
    // Below ground level counts as a hit without a raycast, which catches a bullet that slipped
    // past the ground's collider.
    if (start.y < ModelGamePlay::GroundPosY) return true;
    vk::RaycastHit hit;
    if (!vk::Physics::Raycast(start, dir, hit, length, vk::Physics::kAllLayers)) return false;
    vk::GameObject& other = hit.collider->gameObject();
    if (other.CompareTag(ModelTag::Enemy)) {
        if (auto* soldier = other.GetComponent<EnemyManagerBaseHuman>()) soldier->GetDamage(Damage);
        return true;
    }
    if (other.CompareTag(ModelTag::EnemyTank)) {
        // The collider may sit on a child of the tank, so the manager is looked up through the
        // parents; a soldier's is on the object that was hit.
        if (auto* tank = other.GetComponentInParent<EnemyManagerBaseTank>()) tank->GetDamage(Damage);
        return true;
    }
    // Ground and house fragments stop the bullet without taking damage; with other tags it flies
    // on.
    return other.CompareTag(ModelTag::Ground) || other.CompareTag(ModelTag::HouseFrag);
}

void SupportingForceBase::DamageInRadius(const glm::vec3& bulletPos) {
    // A radius of exactly 0 marks a bullet without a blast. Otherwise whoever is inside takes the
    // full Damage, with no falloff by distance.
    if (DamageRadius == 0.0f) return;
    BlastedTanks blasted;   // a hull of several colliders is blasted once
    for (vk::Collider* c : vk::Physics::OverlapSphere(bulletPos, DamageRadius, vk::Physics::kAllLayers)) {
        vk::GameObject& other = c->gameObject();
        if (other.CompareTag(ModelTag::Enemy)) {
            if (auto* soldier = other.GetComponent<EnemyManagerBaseHuman>()) soldier->GetDamage(Damage);
        } else if (other.CompareTag(ModelTag::EnemyTank)) {
            auto* tank = other.GetComponentInParent<EnemyManagerBaseTank>();
            if (tank && blasted.First(tank)) tank->GetDamage(Damage);
        } else if (other.CompareTag(ModelTag::HouseFrag)) {
            // House fragments are handed over to physics, so they can fall.
            if (auto* rb = other.GetComponent<vk::Rigidbody>()) rb->SetKinematic(false);
        }
    }
}

void SupportingForceBase::ShowExplosion(vk::GameObject& bullet, const char* effectChild) {
    TransformUtils::SetChildActive(bullet, ModelName::PBulletSelf, false);
    TransformUtils::SetChildActive(bullet, effectChild, true);
}

void SupportingForceBase::ResetBulletLook(vk::GameObject& bullet) {
    TransformUtils::SetChildActive(bullet, ModelName::PBulletSelf, true);
    // Clears all the effects, whichever was shown, so the next user of this pooled bullet gets it
    // looking new.
    for (const char* effect : kBulletEffects) TransformUtils::SetChildActive(bullet, effect, false);
}

void SupportingForceBase::ReturnBullet(const vk::PoolLoan& bullet) {
    if (!bullet) return;
    ResetBulletLook(*bullet);
    std::erase_if(BulletsInActive, [&](const vk::PoolLoan& b) { return !b || b == bullet; });
    ShotPool::Return(bullet);
}

vk::Routine SupportingForceBase::BulletExplode(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    DamageInRadius(bullet->transform().Position());
    if (!bullet) co_return;   // the blast may have ended the run, which sends every bullet back
    ShowExplosion(*bullet, ModelName::PBulletFX_Hit);
    co_await vk::WaitForSeconds(kExplosionSeconds);
    ReturnBullet(bullet);
}

glm::vec3 SupportingForceBase::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    const float c = std::clamp(t, 0.0f, 1.0f);
    // The arc term is 0 at both ends and peaks at height when t is 0.5; with height 1, t = 0.25
    // gives 0.75. Only the straight part uses the clamped value, so a t beyond 1 would pull the
    // point below the line.
    return start + (end - start) * c + glm::vec3(0.0f, 4.0f * height * (t - t * t), 0.0f);
}

vk::Routine SupportingForceBase::LaunchWithParabola(glm::vec3 start, glm::vec3 end, vk::PoolLoan bullet) {
    if (!bullet) co_return;
    vk::tween::To<float>([] { return 0.0f; },
                         [bullet, start, end](const float& v) {
                             // The tween can outlast the loan when the bullet is recalled in
                             // flight.
                             if (!bullet) return;
                             const glm::vec3 p = Parabola(start, end, 1.0f, v);
                             LookTowards(bullet->transform(), p);
                             bullet->transform().SetPosition(p);
                         },
                         1.0f, 1.0f)
        .SetEase(vk::Ease::InSine)
        .SetTarget(*bullet);
    co_await vk::WaitForSeconds(1.0f);
    // A recalled bullet must not explode, so it has to be both on loan and active.
    if (bullet && bullet->ActiveInHierarchy()) co_await StartRoutine(BulletExplode(bullet));
    co_await vk::NextFrame();
}

// --- damage and death ------------------------------------------------------------------------

void SupportingForceBase::GetDamage(int damage) {
    if (dead_) return;
    Health -= damage;
    if (Health > 0) return;
    // Overkill is cut off: 30 health less 50 damage ends at 0, not -20.
    Health = 0;
    RecallBullets();
    OnBehaviourUpdate = nullptr;
    Die();
}

void SupportingForceBase::Die() {
    if (dead_) return;
    // Set before Dead, so a further call during the death handling returns at once and the loss is
    // reported a single time.
    dead_ = true;
    Dead();
}

void SupportingForceBase::RecallBullets() {
    std::vector<vk::PoolLoan> out;
    // ReturnBullet erases from BulletsInActive, so the loop walks a separate list that stays
    // unchanged.
    out.swap(BulletsInActive);
    for (const vk::PoolLoan& b : out) ReturnBullet(b);
}

void SupportingForceBase::DeadFallDown() {
    gameObject().SetTag(ModelTag::Untagged);
    if (hitTransform_) hitTransform_->gameObject().SetTag(ModelTag::Untagged);
    // The report goes out while the hit point is still in SFTransforms; a handler that reads the
    // list will find this unit there.
    if (OnThisSFDead) OnThisSFDead(thisSFType);
    std::erase_if(ModelGamePlay::SFTransforms, [&](const TransformRef& t) { return !t || t == hitTransform_; });
    OnBehaviourUpdate = nullptr;
    // This also ends the bullets' flights, so they must be recalled next or nothing would return
    // them. FallDown has to start afterwards, or it would be stopped too.
    StopAllRoutines();
    RecallBullets();
    StartRoutine(FallDown());
}

vk::Routine SupportingForceBase::FallDown() {
    co_await vk::WaitForSeconds(2.0f);
    vk::tween::MoveY(transform(), -3.0f, 2.0f);
    co_await vk::WaitForSeconds(1.0f);
    // Back in the pool about three seconds after death; enabling the unit again runs Spawn. With
    // no pool manager it stays in the scene.
    if (vk::PoolManager* pool = vk::PoolManager::Instance()) pool->Return(&gameObject());
}

}  // namespace game
