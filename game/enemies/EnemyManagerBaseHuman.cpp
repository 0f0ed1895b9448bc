/*
 * Runs a soldier's whole life from OnEnable back to the pool. InitThisEnemy resets what the last
 * life left behind and starts AliveBehavior, which refreshes the shared record and then takes one
 * step each frame. The steps move the transform, measure the progress of each stretch of running
 * and stand the soldier still in a queue. Each bullet flies in a routine of its own while bullets_
 * holds its loan. Lethal damage leads through SetEnemyDead and Die to Recycle, which returns the
 * remaining bullets and the soldier.
 */
#include "game/enemies/EnemyManagerBaseHuman.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "engine/services/Tween.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/GeometryUtils.h"
#include "game/core/Constants.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/ShotPool.h"
#include "game/core/TransformUtils.h"
#include "game/enemies/EnemySpawnManager.h"

namespace game {

void EnemyManagerBaseHuman::Awake() {
    EnemyManager::Awake();
    if (vk::GameObject* area = vk::GameObject::Find(ModelName::BulletArea)) bulletArea_ = area->transform();
}

void EnemyManagerBaseHuman::OnEnable() { InitThisEnemy(); }

void EnemyManagerBaseHuman::InitThisEnemy() {
    selfCollider_ = GetComponent<vk::CapsuleCollider>();
    anime = GetComponent<vk::Animator>();
    rbSelf = GetComponent<vk::Rigidbody>();
    if (rbSelf) rbSelf->SetUseGravity(false);
    if (!state) InitState();
    state->distanceToPlayer = Calculate2D::Distance2D(transform().Position(), ModelGamePlay::PlayerPosition());
    state->SetHealth(HitPoint);
    state->SetEnemyToAlive();
    // A new life may fire at once, whatever the last one was doing when it was put back.
    _canFire = true;
    waitLeft_ = 0.0f;
    queuedKnown_ = false;
    StartStretch();
    PlayAnimation(ModelName::HAnime_Run);
    behavior_ = StartRoutine(AliveBehavior());
    // From here on, what death left is undone: Recycle took the tag, Die froze the body and
    // switched the collider off.
    gameObject().SetTag(ModelTag::Enemy);
    if (rbSelf) {
        rbSelf->SetConstraints(vk::RigidbodyConstraints::FreezePositionY | vk::RigidbodyConstraints::FreezeRotation);
        rbSelf->SetUseGravity(false);
    }
    if (selfCollider_) selfCollider_->SetEnabled(true);
}

void EnemyManagerBaseHuman::InitState() {
    state = std::make_shared<EnemyState>();
    state->EManager = this;
    state->enemyTrans = transform();
    state->enemyPivotPos = transform().Position();
    state->distanceToPlayer = 0.0f;
    state->SetHealth(HitPoint);
    state->SetEnemyToAlive();
    if (EnemySpawnManager* spawner = EnemySpawnManager::Instance())
        spawner->InitEnemyStateToList(state, gameObject());
    else
        vk::log::Warning(DebugName() + ": no enemy spawner, the soldier is not in the registry");
    MoveSpeed = vk::Random::Global().Range(RandomMoveSpeed.x, RandomMoveSpeed.y);
}

vk::Routine EnemyManagerBaseHuman::AliveBehavior() {
    while (true) {
        if (state && !state->EnemyIsDead()) {
            vk::Transform& t = transform();
            const glm::vec3 pos = t.Position();
            // Written before the step, so the record holds where the soldier stood before this
            // frame's run.
            state->enemyPivotPos = pos;
            state->distanceToPlayer = Calculate2D::Distance2D(pos, ModelGamePlay::PlayerPosition());
            state->enemyCenterPosInWorld = selfCollider_ ? t.TransformPoint(selfCollider_->Center()) : pos;
            RunStep();
        }
        co_await vk::WaitForEndOfFrame();
    }
}

// --- states ----------------------------------------------------------------------------------

void EnemyManagerBaseHuman::StateSwitchToMove() {
    EnemyManager::StateSwitchToMove();
    waitLeft_ = 0.0f;
    StartStretch();
    PlayAnimation(ModelName::HAnime_Run);
}

void EnemyManagerBaseHuman::StateSwitchToIdle() {
    EnemyManager::StateSwitchToIdle();
    waitLeft_ = 0.0f;
    PlayAnimation(ModelName::HAnime_Idle);
}

void EnemyManagerBaseHuman::StateSwitchToAttack() {
    // It attacks from where it stands, as a soldier that ran into reach does.
    if (IsHeldUp()) RunAgain();
    EnemyManager::StateSwitchToAttack();
}

void EnemyManagerBaseHuman::RT_MoveToTarget() {
    if (IsHeldUp()) {
        LookAtTarget();
        waitLeft_ -= vk::Time::DeltaTime();
        const bool targetMoved =
            target && Calculate2D::Distance2D(target->Position(), waitTargetAt_) > kHeldUpTargetMoves;
        if (targetReachAttackRadius()) StateSwitchToAttack();
        else if (waitLeft_ <= 0.0f || targetMoved || GapNear()) RunAgain();
        return;
    }
    // HeldUp is asked first because it also closes a finished stretch and starts the next. Placed
    // behind GapNear it would be skipped whenever a gap is near, and the old stretch would grow
    // on.
    if (HeldUp() && !GapNear()) StandAndWait();
    else MoveForward();
    LookAtTarget();
    if (targetReachAttackRadius()) StateSwitchToAttack();
}

void EnemyManagerBaseHuman::StartStretch() {
    stretchFrom_ = transform().Position();
    stretchDistance_ = 0.0f;
    stretchSeconds_ = 0.0f;
}

// Compares the ground really covered with the distance MoveForward meant to cover. At MoveSpeed 6
// a stretch of 0.15 seconds means 0.9 units, so progress under 0.09 is too little. With MoveSpeed
// 0 the limit is 0, and no progress is below that.
bool EnemyManagerBaseHuman::HeldUp() {
    if (stretchSeconds_ < kHeldUpCheckSeconds) return false;
    // Pushed back counts as no progress; pushed aside round the one ahead, as progress.
    glm::vec3 moved = transform().Position() - stretchFrom_;
    moved.y = 0.0f;
    const float progress = glm::dot(moved, transform().Forward()) > 0.0f ? glm::length(moved) : 0.0f;
    bool heldUp = progress < kHeldUpProgress * stretchDistance_;
    if (heldUp) {
        // Still where a soldier ahead held it up last time: held up by the queue again.
        const glm::vec3 at = transform().Position();
        // Near the remembered spot the || skips the overlap query. The spot then moves to the
        // present place, so a queue that creeps by less than 0.25 at a time stays known; a query
        // that finds nobody forgets it.
        heldUp = (queuedKnown_ && Calculate2D::Distance2D(at, queuedAt_) < kHeldUpSameSpot) || SoldierAhead();
        queuedKnown_ = heldUp;
        queuedAt_ = at;
    }
    StartStretch();
    return heldUp;
}

bool EnemyManagerBaseHuman::SoldierAhead() const {
    // Only a queue makes it stand: one held up by a wall, a building or the mecha keeps pushing
    // along it, and so finds its way round.
    const vk::Transform& t = transform();
    vk::CapsuleCollider* capsule = selfCollider_.Get();
    const float radius = capsule ? capsule->Radius() : 0.5f;
    const glm::vec3 centre = capsule ? t.TransformPoint(capsule->Center()) : t.Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    // With radius 0.5 the sphere's middle lies 0.75 ahead, so it spans 0.25 to 1.25 from the
    // soldier's centre. That overlaps the soldier's own capsule, hence the identity test below.
    // The fallen do not count, as Recycle takes their Enemy tag.
    for (vk::Collider* c : vk::Physics::OverlapSphere(centre + t.Forward() * (1.5f * radius), radius,
                                                      vk::Physics::kAllLayers, vk::QueryTriggers::Ignore)) {
        const vk::GameObject& other = c->gameObject();
        if (&other != &gameObject() && other.CompareTag(ModelTag::Enemy) && other.GetComponent<EnemyManagerBaseHuman>())
            return true;
    }
    return false;
}

bool EnemyManagerBaseHuman::GapNear() const {
    const EnemySpawnManager* spawner = EnemySpawnManager::Instance();
    return spawner && spawner->GapNear(transform().Position(), kHeldUpGapReach);
}

// A waitLeft_ above 0 is the whole mark of waiting. In a queue that does not move, the soldier
// alternates between about 0.15 seconds of running and 1 second of standing.
void EnemyManagerBaseHuman::StandAndWait() {
    waitLeft_ = kHeldUpWaitSeconds;
    waitTargetAt_ = target ? target->Position() : transform().Position();
    // Frozen like a soldier in reach: the ones behind are pushed off it, it is not pushed on. It
    // sleeps at once, as one in reach does after a while (its next step wakes it).
    SetStandConstraints();
    if (rbSelf) rbSelf->Sleep();
    PlayAnimation(ModelName::HAnime_Idle);
}

void EnemyManagerBaseHuman::RunAgain() {
    waitLeft_ = 0.0f;
    SetMoveConstraints();
    PlayAnimation(ModelName::HAnime_Run);
    StartStretch();
}

void EnemyManagerBaseHuman::IT_IdleAroundTarget() {
    LookAtTarget();
    EnemyManager::IT_IdleAroundTarget();
}

void EnemyManagerBaseHuman::MoveForward() {
    const float step = MoveSpeed * vk::Time::DeltaTime();
    glm::vec3 p = transform().Position() + transform().Forward() * step;
    p.y = 0.0f;
    // Sets the transform directly, and physics may push the soldier back afterwards. So
    // stretchDistance_ counts what was meant, and only a later position reading in HeldUp shows
    // what was achieved.
    transform().SetPosition(p);
    stretchDistance_ += step;
    stretchSeconds_ += vk::Time::DeltaTime();
}

void EnemyManagerBaseHuman::PlayAnimation(const std::string& stateName) {
    if (!anime) return;
    // Asking for the state already playing leaves it running, so a later shot of a volley does not
    // restart an attack animation still in progress.
    if (!anime->GetCurrentAnimatorStateInfo(0).IsName(stateName)) anime->Play(stateName);
}

// --- bullets ---------------------------------------------------------------------------------

vk::Routine EnemyManagerBaseHuman::FireOneBullet() {
    PlayAnimation(ModelName::HAnime_Attack);
    if (!Muzzle) {
        vk::log::Error(DebugName() + ": no muzzle, the shot is skipped");
        co_return;
    }
    // In its authored look, whatever state it went back in (a bullet sent back in the middle of
    // its hit at the end of a run).
    vk::PoolLoan bullet = ShotPool::Take(PFBullet, bulletArea_.Get());
    if (!bullet) co_return;
    std::erase_if(bullets_, [](const vk::PoolLoan& b) { return !b; });
    bullets_.push_back(bullet);
    if (anime) anime->CatchUp();   // the gun stands where the last frame showed it, seen or not
    bullet->transform().SetPositionAndRotation(Muzzle->Position(), Muzzle->Rotation());
    // Aims once, at launch: the bullet does not follow its target. Equal points give no direction,
    // so it then keeps the muzzle's rotation.
    if (target && target->Position() != Muzzle->Position()) bullet->transform().LookAt(target->Position());
    float counter = 0.0f;
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get())
        sounds->PlayAudio(AudioIndex::Shoot, bullet->transform().Position());
    for (bool first = true;; first = false) {
        if (!bullet || !bullet->ActiveInHierarchy()) co_return;
        if (!first) {
            counter += vk::Time::DeltaTime();
            // The first pass moves and tests the bullet without ageing it. At speed 30 a bullet
            // that hits nothing gets about 90 units in its 3 seconds.
            if (counter > kBulletLifetime) {
                ReturnBullet(bullet);
                co_return;
            }
        }
        vk::Transform& t = bullet->transform();
        t.SetPosition(t.Position() + t.Forward() * (BulletSpeed * vk::Time::DeltaTime()));
        if (HitObject(t.Position(), t.Forward(), ProjectileUtils::StraightHitReach(BulletSpeed))) {
            // The hit may have ended the run, which sends every bullet back to the pool.
            if (bullet && bullet->ActiveInHierarchy()) StartRoutine(Explosion(bullet));
            co_return;
        }
        co_await vk::WaitForEndOfFrame();
    }
}

vk::Routine EnemyManagerBaseHuman::Explosion(vk::PoolLoan bullet) {
    if (!bullet || !bullet->ActiveInHierarchy()) co_return;
    TransformUtils::SetChildActive(*bullet, ModelName::PBulletSelf, false);
    TransformUtils::SetChildActive(*bullet, ModelName::PBulletFX_Hit, true);
    co_await vk::WaitForSeconds(kHitEffectSeconds);
    ReturnBullet(bullet);
}

void EnemyManagerBaseHuman::ReturnBullet(const vk::PoolLoan& bullet) {
    if (!bullet) return;
    ShotPool::ResetLook(*bullet);   // it waits in the pool as authored
    std::erase_if(bullets_, [&](const vk::PoolLoan& b) { return !b || b == bullet; });
    ShotPool::Return(bullet);
}

void EnemyManagerBaseHuman::ReturnBulletsInFlight() {
    std::vector<vk::PoolLoan> flying;
    // ReturnBullet erases from bullets_, so looping over that list itself would invalidate both
    // the loop and the reference handed over. The loans are therefore moved out first.
    flying.swap(bullets_);
    for (const vk::PoolLoan& b : flying) ReturnBullet(b);
}

// --- damage and death ------------------------------------------------------------------------

void EnemyManagerBaseHuman::GetDamage(int damage) {
    if (IsDead()) return;
    state->SetHealth(state->Health() - damage);
    // Death is tested as exactly 0, so this relies on SetHealth stopping there: 3 health less 5
    // has to end as 0, not -2.
    if (state->Health() == 0) SetEnemyDead();
}

void EnemyManagerBaseHuman::GetDamage(int damage, const glm::vec3& dir) {
    if (IsDead()) return;
    state->SetHealth(state->Health() - damage);
    if (state->Health() == 0) SetEnemyDead(dir);
}

void EnemyManagerBaseHuman::SetEnemyDead() {
    if (IsDead()) return;
    PlayAnimation(std::string(ModelName::HAnime_Death) + std::to_string(vk::Random::Global().Range(1, 5)));
    Die();
}

void EnemyManagerBaseHuman::SetEnemyDead(const glm::vec3& dir) {
    if (IsDead()) return;
    state->distanceToPlayer = kDeadDistance;
    // A zero dir gives no facing to set; the soldier then keeps its own and still plays the
    // fly-back.
    if (glm::dot(dir, dir) > 1e-12f) transform().SetForward(dir);
    PlayAnimation(ModelName::HAnime_FlyBack);
    Die();
}

void EnemyManagerBaseHuman::Die() {
    if (EnemySpawnManager* spawner = EnemySpawnManager::Instance()) spawner->NoteGap(transform().Position());
    if (rbSelf) rbSelf->SetConstraints(vk::RigidbodyConstraints::FreezeAll);
    if (selfCollider_) selfCollider_->SetEnabled(false);
    // Recycle marks the record dead before its first wait, and that mark is what turns away
    // further damage and a second death.
    StartRoutine(Recycle());
    DeadAndDropExp();
}

vk::Routine EnemyManagerBaseHuman::Recycle() {
    // Stopped first, so that no later step moves the corpse or writes a live distance over
    // kDeadDistance.
    StopRoutine(behavior_);
    gameObject().SetTag(ModelTag::Untagged);
    state->SetEnemyToDead();
    state->distanceToPlayer = kDeadDistance;
    co_await vk::WaitForSeconds(1.0f);
    vk::tween::MoveY(transform(), -3.0f, 3.0f);
    // Matches the 3 seconds of sinking, so the soldier goes back about 4 seconds after death, once
    // it is down.
    co_await vk::WaitForSeconds(3.0f);
    // A shot fired just before death can last about 5 seconds, 3 flying and 2 showing its hit,
    // which is longer than those 4, so some may still be out.
    ReturnBulletsInFlight();
    gameObject().SetActive(false);
    if (vk::PoolManager* pool = vk::PoolManager::Instance()) pool->Return(&gameObject());
}

}  // namespace game
