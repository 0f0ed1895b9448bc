/*
 * Drives one enemy through a member-function pointer: RunStep settles the target, then calls the
 * step that the current state stored, and that step may switch state for the next pass. Move leads
 * to Attack in reach; Attack starts a volley and a cooldown as routines of their own and drops
 * back to Idle in the same step; Idle waits for _canFire or for the target to leave reach. Taking
 * a new target starts Move again.
 */
#include "game/enemies/EnemyManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/allies/SupportingForceBase.h"
#include "game/core/GeometryUtils.h"
#include "game/core/Commands.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/run/ExperienceManager.h"

namespace game {

namespace {
constexpr vk::RigidbodyConstraints kMoveConstraints =
    vk::RigidbodyConstraints::FreezePositionY | vk::RigidbodyConstraints::FreezeRotation;
constexpr vk::RigidbodyConstraints kIdleConstraints = vk::RigidbodyConstraints::FreezeAll;
}  // namespace

void EnemyManager::SetMoveConstraints() {
    if (rbSelf) rbSelf->SetConstraints(kMoveConstraints);
}
void EnemyManager::SetStandConstraints() {
    if (rbSelf) rbSelf->SetConstraints(kIdleConstraints);
}

// Registered for the object's whole life, not per activation; OnDestroy has to name the same
// pairs. An override must call this one, or the end of a run no longer stops the enemy.
void EnemyManager::Awake() {
    GameWinEvent::Register({this, &EnemyManager::StopActions});
    GameFailEvent::Register({this, &EnemyManager::StopActions});
}

void EnemyManager::OnDestroy() {
    GameWinEvent::UnRegister({this, &EnemyManager::StopActions});
    GameFailEvent::UnRegister({this, &EnemyManager::StopActions});
}

// --- state machine ---------------------------------------------------------------------------

bool EnemyManager::targetReachAttackRadius() const {
    if (!target) return false;
    return Calculate2D::Distance2D(transform().Position(), target->Position()) <= AttackRadius;
}

float EnemyManager::distanceToPlayer() const {
    return Calculate2D::Distance2D(transform().Position(), ModelGamePlay::PlayerCenterPos());
}

void EnemyManager::RunStep() {
    SeachTargetFixed();
    if (OnAliveBehaviourUpdate) (this->*OnAliveBehaviourUpdate)();
}

vk::Routine EnemyManager::AliveBehavior() { co_await vk::NextFrame(); }

void EnemyManager::StateSwitchToMove() {
    currFSMState = EnemyFSMState::Move;
    OnAliveBehaviourUpdate = &EnemyManager::RT_MoveToTarget;
    SetMoveConstraints();
}

void EnemyManager::StateSwitchToIdle() {
    currFSMState = EnemyFSMState::Idle;
    OnAliveBehaviourUpdate = &EnemyManager::IT_IdleAroundTarget;
    SetStandConstraints();
}

// Constraints stay as the previous state left them: an enemy arriving from Move is frozen only
// when Attack hands over to Idle.
void EnemyManager::StateSwitchToAttack() {
    currFSMState = EnemyFSMState::Attack;
    OnAliveBehaviourUpdate = &EnemyManager::AT_AttackTarget;
}

void EnemyManager::LookAtTarget() {
    if (!target) return;
    vk::Transform& self = transform();
    const glm::vec3 t = target->Position();
    // The same point seen from the same pose turns it the same way again: a standing enemy whose
    // target stands still has nothing to do.
    if (lookedVersion_ != 0 && self.WorldVersion() == lookedVersion_ && std::memcmp(&t, &lookedAt_, sizeof t) == 0)
        return;
    const glm::vec3 own = self.Position();
    // Aiming at its own height keeps the enemy upright. A target straight above or below gives no
    // ground direction, so the turn is skipped.
    if (!(std::abs(t.x - own.x) < 1e-6f && std::abs(t.z - own.z) < 1e-6f)) self.LookAt(glm::vec3(t.x, own.y, t.z));
    lookedAt_ = t;
    // Read after the turn, since the turn itself may change the version and the next step would
    // then not match.
    lookedVersion_ = self.WorldVersion();
}

void EnemyManager::RT_MoveToTarget() {
    LookAtTarget();
    if (targetReachAttackRadius()) StateSwitchToAttack();
}

void EnemyManager::IT_IdleAroundTarget() {
    if (_canFire) StateSwitchToAttack();
    if (!targetReachAttackRadius()) StateSwitchToMove();
}

void EnemyManager::AT_AttackTarget() {
    if (_canFire) {
        // The cooldown runs from the start of the volley, not from its last shot: with
        // AttackInterval 3 the next volley may start 3 seconds after this one began.
        coCoolDown = StartRoutine(CoolDown());
        coolDownStarted_ = true;
        coFire = StartRoutine(Fire());
    }
    if (targetReachAttackRadius()) {
        StateSwitchToIdle();
        return;
    }
    // Out of reach, the rest of the volley is dropped and half an interval from now replaces the
    // cooldown, 1.5 seconds for 3. The old cooldown must be stopped, or it would set _canFire on
    // its own time.
    StopRoutine(coFire);
    if (coolDownStarted_) {
        StopRoutine(coCoolDown);
        coCoolDown = StartRoutine(CoolDown(AttackInterval * 0.5f));
    }
    vk::log::Info("Is switch State to Move From Attack State");
    StateSwitchToMove();
}

// --- target choice ---------------------------------------------------------------------------

void EnemyManager::SeachTargetFixed() {
    // An ally is kept while it is active and tagged, even if the mecha comes nearer. With
    // LockPlayer set the search runs every step, so an ally that comes close can draw the enemy
    // off the mecha.
    if (!LockPlayer && target && target->gameObject().ActiveInHierarchy() &&
        !target->gameObject().CompareTag(ModelTag::Untagged))
        return;
    SearchNewTarget();
}

void EnemyManager::SearchNewTarget() {
    // With no ally on the field the choice is the mecha, which it may hold already.
    if (ModelGamePlay::SFTransforms.empty()) {
        LockedPlayer();
        return;
    }
    const float d = distanceToPlayer();
    const glm::vec3 own = transform().Position();
    // Takes the first ally in list order that is no farther than the mecha, not the nearest: with
    // the mecha at 10 and allies at 9 and 3 in that order, the one at 9 is chosen.
    for (const TransformRef& ally : ModelGamePlay::SFTransforms) {
        if (!ally) continue;
        if (Calculate2D::Distance2D(ally->Position(), own) <= d) {
            LockPlayer = false;
            target = ally;
            StateSwitchToMove();
            return;
        }
    }
    LockedPlayer();
}

void EnemyManager::LockedPlayer() {
    // The search repeats each step while locked on the mecha. Without this return it would switch
    // to Move every time, and the enemy could not stay in Attack or Idle.
    if (target == ModelGamePlay::PlayerBodyTrans) return;
    LockPlayer = true;
    target = ModelGamePlay::PlayerBodyTrans;
    StateSwitchToMove();
}

void EnemyManager::LockedSupportingForce() {
    LockPlayer = false;
    StateSwitchToMove();
}

// --- volleys ---------------------------------------------------------------------------------

vk::Routine EnemyManager::CoolDown() { return CoolDown(AttackInterval); }

vk::Routine EnemyManager::CoolDown(float cd) {
    // If the routine is stopped before the wait ends, _canFire stays false; whoever stops it has
    // to start another or set the flag.
    _canFire = false;
    co_await vk::WaitForSeconds(cd);
    _canFire = true;
}

vk::Routine EnemyManager::Fire() {
    // The count is a float: 3.0 gives three shots, 2.5 also three (0, 1 and 2 are below it), and 0
    // gives none.
    for (int i = 0; float(i) < AttackNumPerFire; ++i) {
        if (!state || state->EnemyIsDead()) co_return;
        StartRoutine(FireOneBullet());
        co_await vk::WaitForSeconds(IntervalPerFire);
    }
}

vk::Routine EnemyManager::FireOneBullet() { co_await vk::NextFrame(); }

vk::Routine EnemyManager::Explosion(vk::PoolLoan) { co_await vk::NextFrame(); }

// --- hits ------------------------------------------------------------------------------------

bool EnemyManager::HitObject(const glm::vec3& start, const glm::vec3& dir, float length) {
    if (start.y < ModelGamePlay::GroundPosY) return true;
    vk::RaycastHit hit;
    if (!vk::Physics::Raycast(start, dir, hit, length, vk::Physics::kAllLayers)) return false;
    const vk::GameObject& other = hit.collider->gameObject();
    if (other.CompareTag(ModelTag::Player)) {
        DamageCommand().Execute(Damage);
        return true;
    }
    if (other.CompareTag(ModelTag::SupportingForce)) {
        if (auto* ally = other.GetComponent<SupportingForceBase>()) ally->GetDamage(Damage);
        return true;
    }
    return other.CompareTag(ModelTag::Ground) || other.CompareTag(ModelTag::HouseFrag);
}

void EnemyManager::DamageInRadius(const glm::vec3& bulletPos) {
    if (DamageRadius == 0.0f) return;
    // The sphere reports colliders, not objects: a mecha with three colliders inside and Damage 5
    // is dealt 5, not 15.
    bool mechaHit = false;
    for (vk::Collider* c : vk::Physics::OverlapSphere(bulletPos, DamageRadius, vk::Physics::kAllLayers)) {
        vk::GameObject& other = c->gameObject();
        // An ally takes the blast once per collider of it inside the sphere.
        if (other.CompareTag(ModelTag::SupportingForce))
            if (auto* ally = other.GetComponent<SupportingForceBase>()) ally->GetDamage(Damage);
        // The mecha takes a blast's damage once, through its armour like a bullet.
        if (other.CompareTag(ModelTag::Player) && !mechaHit) {
            mechaHit = true;
            DamageCommand().Execute(Damage);
        }
        if (other.CompareTag(ModelTag::HouseFrag))
            if (auto* rb = other.GetComponent<vk::Rigidbody>()) rb->SetKinematic(false);
    }
}

glm::vec3 EnemyManager::Parabola(const glm::vec3& start, const glm::vec3& end, float height, float t) {
    // Only the straight part is clamped; the arch uses the raw t. With height 2 it adds 1.5 at t =
    // 0.25, 2 at 0.5 and -2.5 at 1.25, so a lob past its end drops straight down below it.
    const float c = std::clamp(t, 0.0f, 1.0f);
    return start + (end - start) * c + glm::vec3(0.0f, 4.0f * height * t * (1.0f - t), 0.0f);
}

// --- death and the end of a run --------------------------------------------------------------

void EnemyManager::DeadAndDropExp() {
    if (ExperienceManager* exp = ExperienceManager::Instance()) exp->ExpDrop(Exp, transform().Position());
    else vk::log::Warning(DebugName() + ": no experience manager, no orb dropped");
}

void EnemyManager::StopActions() {
    // StopAllRoutines also ends the step routine, so no later step can switch state and undo this
    // freeze.
    SetStandConstraints();
    StopAllRoutines();
}

}  // namespace game
