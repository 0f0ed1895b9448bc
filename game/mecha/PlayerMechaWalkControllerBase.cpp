/*
 * Turns run events into the mecha's state and physics steps into movement. A_WalkControl is the
 * switch: a start or revive fills it, a defeat or win empties it, and FixedUpdate does nothing
 * while it is empty. The current health lives in ModelGamePlay::PlayerHealth; a write of it comes
 * back through GetDamage, which raises the defeat at 0 or less. Regeneration writes the same
 * value, so it is started and stopped together with walking. Added weapons take their mounts from
 * the front of WeaponPoints.
 */
#include "game/mecha/PlayerMechaWalkControllerBase.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PlayerWeaponBase.h"
#include "game/run/GameProcessManager.h"

namespace game {

namespace {
using Prefs = PrefsStorage;
using Keys = PrefsStorage::PrefsName;
}  // namespace

int PlayerMechaWalkControllerBase::GetMechaInitHealth() const { return MechaData.MechaInitialHitPoint; }

// Not clamped: with a bad saved bonus this can read 0 or less, while InitParams still starts the
// run with 1.
int PlayerMechaWalkControllerBase::GetMechaTotalHealth() const {
    return MechaData.MechaInitialHitPoint + Prefs::LoadPrefsData_Int(Keys::iAddPlayerHealth);
}

float PlayerMechaWalkControllerBase::GetMechaInitMoveSpeed() const { return MechaData.MechaInitialWalkSpeed; }

// A saved bonus of 0.2 turns a base speed of 5 into 6.
float PlayerMechaWalkControllerBase::GetMechaTotalMoveSpeed() const {
    return MechaData.MechaInitialWalkSpeed * (1.0f + Prefs::LoadPrefsData_Float(Keys::fAddPlayerMoveSpeed));
}

// --- registration ----------------------------------------------------------------------------

void PlayerMechaWalkControllerBase::Awake() { RegisterEvent(); }

// After a win the handlers have already been removed through the after-win channel, so this second
// removal has to tolerate missing ones.
void PlayerMechaWalkControllerBase::OnDestroy() { UnRegisterEvent(); }

void PlayerMechaWalkControllerBase::RegisterEvent() {
    GameStartEvent::Register({this, &PlayerMechaWalkControllerBase::InitParams});
    GameStartEvent::Register({this, &PlayerMechaWalkControllerBase::StartWalkControl});
    GameFailEvent::Register({this, &PlayerMechaWalkControllerBase::StopWalkControl});
    GameWinEvent::Register({this, &PlayerMechaWalkControllerBase::StopWalkControl});
    AddWeaponEvent::Register({this, &PlayerMechaWalkControllerBase::AddWeapon});
    ReviveEvent::Register({this, &PlayerMechaWalkControllerBase::OnPlayerRevive});
    ModelGamePlay::PlayerHealth.OnValueChanged += {this, &PlayerMechaWalkControllerBase::GetDamage};
    GameWinEvent::RegisterAfter({this, &PlayerMechaWalkControllerBase::UnRegisterEvent});
}

// Mirror of RegisterEvent: a subscription added there needs its line here, or the channel keeps a
// handler to a destroyed mecha.
void PlayerMechaWalkControllerBase::UnRegisterEvent() {
    GameStartEvent::UnRegister({this, &PlayerMechaWalkControllerBase::InitParams});
    GameStartEvent::UnRegister({this, &PlayerMechaWalkControllerBase::StartWalkControl});
    GameFailEvent::UnRegister({this, &PlayerMechaWalkControllerBase::StopWalkControl});
    GameWinEvent::UnRegister({this, &PlayerMechaWalkControllerBase::StopWalkControl});
    AddWeaponEvent::UnRegister({this, &PlayerMechaWalkControllerBase::AddWeapon});
    ReviveEvent::UnRegister({this, &PlayerMechaWalkControllerBase::OnPlayerRevive});
    ModelGamePlay::PlayerHealth.OnValueChanged -= {this, &PlayerMechaWalkControllerBase::GetDamage};
    GameWinEvent::UnRegisterAfter({this, &PlayerMechaWalkControllerBase::UnRegisterEvent});
}

// --- run start, stop and revive ------------------------------------------------------------------

void PlayerMechaWalkControllerBase::InitParams() {
    SetHitPoint(MechaData.MechaInitialHitPoint);
    WalkSpeed = GetMechaTotalMoveSpeed();
    RotateSpeed = MechaData.MechaInitialRotateSpeed;

    // A run never starts dead: bad content or a bad saved bonus gives the mecha 1 health point.
    const int bonus = Prefs::LoadPrefsData_Int(Keys::iAddPlayerHealth);
    // Summed in 64 bits because two large ints could overflow before the clamp. With 100 from the
    // stats and a bonus of -150 the sum is -50, and the maximum becomes 1.
    const long long health = (long long)HitPoint() + bonus;
    if (health <= 0)
        vk::log::Error("The mecha would start with " + std::to_string(health) + " health (" +
                       std::to_string(HitPoint()) + " from its stats, " + std::to_string(bonus) +
                       " saved bonus); it starts with 1");
    // The maximum is written before the current health, since the health write notifies listeners
    // that may read the maximum.
    ModelGamePlay::PlayerMaxHealht = int(std::clamp<long long>(health, 1, INT_MAX));
    dead_ = false;
    ModelGamePlay::PlayerHealth.SetValue(ModelGamePlay::PlayerMaxHealht);
    vk::log::Info(std::to_string(ModelGamePlay::PlayerMaxHealht));

    ModelGamePlay::PlayerParentTrans = transform().Parent();
    ModelGamePlay::PlayerBodyTrans = transform().Find(MechaNames::HitTransform);

    // Added on top of what ModelGamePlay already holds, so a second pass without a reset would
    // count the saved bonuses twice; the revive path, ReInitParams, has no such step.
    ModelGamePlay::HealthIncreasePerSecond += Prefs::LoadPrefsData_Int(Keys::iHealthRecoverBySecond);
    ModelGamePlay::ConstantResitant += Prefs::LoadPrefsData_Int(Keys::iMechaArmor);
}

// Refills the health to the maximum already held in ModelGamePlay instead of working it out again,
// so any change made to it during the run survives a revive.
void PlayerMechaWalkControllerBase::ReInitParams() {
    SetHitPoint(MechaData.MechaInitialHitPoint);
    WalkSpeed = GetMechaTotalMoveSpeed();
    RotateSpeed = MechaData.MechaInitialRotateSpeed;
    dead_ = false;
    ModelGamePlay::PlayerHealth.SetValue(ModelGamePlay::PlayerMaxHealht);
    ModelGamePlay::PlayerParentTrans = transform().Parent();
    ModelGamePlay::PlayerBodyTrans = transform().Find(MechaNames::HitTransform);
}

void PlayerMechaWalkControllerBase::StartWalkControl() {
    A_WalkControl = [this] { WalkControl(); };
    ModelGamePlay::PMController = this;
    // A loop that is still running is ended first; two loops would heal twice a second.
    StopRoutine(regeneration_);
    regeneration_ = StartRoutine(Regeneration());
    // The cannon leaves the body so that it does not turn with it; it follows its mount by
    // position only.
    if (MainWeapon) MainWeapon->SetParent(transform().Parent(), true);
}

void PlayerMechaWalkControllerBase::StopWalkControl() {
    // Leaves the velocity alone; after a defeat MechaDead sets it to zero itself.
    A_WalkControl = nullptr;
    StopRoutine(regeneration_);
}

void PlayerMechaWalkControllerBase::OnPlayerRevive() {
    StartWalkControl();
    ReInitParams();
}

vk::Routine PlayerMechaWalkControllerBase::Regeneration() {
    for (;;) {
        co_await vk::WaitForSeconds(1.0f);
        // Capped at the maximum: 95 of 100 with 10 per second becomes 100. The first write comes a
        // full second after the start, by which time a revive has refilled the health.
        ModelGamePlay::PlayerHealth.SetValue(std::min(
            ModelGamePlay::PlayerMaxHealht, ModelGamePlay::PlayerHealth.Value() + ModelGamePlay::HealthIncreasePerSecond));
    }
}

// --- walking -----------------------------------------------------------------------------------

void PlayerMechaWalkControllerBase::FixedUpdate() {
    if (A_WalkControl) A_WalkControl();
}

void PlayerMechaWalkControllerBase::PlayAnimation(const char* state) {
    if (BodyAnimator && !BodyAnimator->GetCurrentAnimatorStateInfo(0).IsName(state)) BodyAnimator->Play(state);
}

void PlayerMechaWalkControllerBase::WalkControl() {
    const float v = GameProcessManager::SteeringAxis("Vertical");
    const float h = GameProcessManager::SteeringAxis("Horizontal");
    const glm::vec3 dir = glm::vec3(0, 0, 1) * v + glm::vec3(1, 0, 0) * h;
    // With the stick released dir is zero, so the mecha stops at once instead of coasting.
    if (RbMecha) RbMecha->SetVelocity(dir * (WalkSpeed + float(ModelGamePlay::MoveSpeedAddition)));

    // Squared length against 1e-10, which is a deflection of 0.00001; it also keeps a zero
    // direction away from SetForward.
    const bool walking = glm::dot(dir, dir) >= 1e-10f;
    const bool inWalk = BodyAnimator && BodyAnimator->GetCurrentAnimatorStateInfo(0).IsName(ModelName::Anime_MechaWalk);
    const bool inIdle = BodyAnimator && BodyAnimator->GetCurrentAnimatorStateInfo(0).IsName(ModelName::Anime_MechaIdle);
    if (!walking) {
        if (!inIdle) {
            if (BodyAnimator) BodyAnimator->Play(ModelName::Anime_MechaIdle);
            audioCounter_ = 0.0f;
        }
    } else {
        // The sound plays on entering the walk, then again whenever the counter reaches a second,
        // about every 50 steps of 0.02 s; entering idle resets the counter.
        if (!inWalk) {
            if (GameAudioManager* sounds = GameAudioManager::Instance.Get())
                sounds->PlayAudio(AudioIndex::MechaMove, transform().Position());
            if (BodyAnimator) BodyAnimator->Play(ModelName::Anime_MechaWalk);
        }
        transform().SetForward(dir);
        audioCounter_ += vk::Time::DeltaTime();
        if (audioCounter_ >= 1.0f) {
            if (GameAudioManager* sounds = GameAudioManager::Instance.Get())
                sounds->PlayAudio(AudioIndex::MechaMove, transform().Position());
            audioCounter_ = 0.0f;
        }
    }
    ModelGamePlay::SetPlayerPosition(transform().Position());
    if (CollMecha) ModelGamePlay::SetPlayerCenterPos(CollMecha->transform().TransformPoint(CollMecha->Center()));
}

// --- health and death --------------------------------------------------------------------------

void PlayerMechaWalkControllerBase::GetDamage(int playerCurrentHealth) {
    // Every write of the health notifies, and regeneration writes once a second: the defeat is
    // raised by the first write at 0 or below only, until a revive brings the mecha back.
    if (playerCurrentHealth > 0 || dead_) return;
    vk::log::Info("Player dead, Game Over");
    MechaDead();
}

void PlayerMechaWalkControllerBase::MechaDead() {
    // Set before the event, so a defeat handler that writes the health cannot raise a second
    // defeat through GetDamage.
    dead_ = true;
    // This runs StopWalkControl, so no later walk step undoes the zero velocity set below.
    GameFailEvent::Trigger();
    if (MainWeapon && MainWeaponParent) MainWeapon->SetParent(MainWeaponParent.Get(), true);
    if (RbMecha) RbMecha->SetVelocity(glm::vec3(0.0f));
    PlayAnimation(ModelName::Anime_MechaDead);
}

// --- weapon mounting ---------------------------------------------------------------------------

void PlayerMechaWalkControllerBase::AddWeapon(PlayerWeaponType type) {
    // Stays null for the rocket, whose pod is already part of the mecha, and for the cannon, so
    // neither takes a mount point.
    const std::string* templateName = nullptr;
    switch (type) {
        case PlayerWeaponType::Grenade: templateName = &PFGrenade; break;
        case PlayerWeaponType::MachineGun: templateName = &PFMachineGun; break;
        case PlayerWeaponType::Rifle: templateName = &PFRifle; break;
        case PlayerWeaponType::Rocket:
            if (!ModelGamePlay::WeaponRocketFilled) {
                if (GORocket) {
                    GORocket->SetActive(true);
                    if (auto* pod = GORocket->GetComponent<PlayerWeaponBase>()) pod->InitAtStart();
                    else vk::log::Error("The rocket pod object has no weapon component");
                } else {
                    vk::log::Error("The mecha has no rocket pod object");
                }
                // Set even when the pod is absent, so that error is logged once and not on each
                // further request.
                ModelGamePlay::WeaponRocketFilled = true;
            }
            break;
        case PlayerWeaponType::Cannon: break;
    }

    if (templateName) {
        // Only the extra-weapon menus at the start of a run can ask once every point is taken.
        if (WeaponPoints.empty()) {
            vk::log::Error("No free weapon mount point: weapon " + std::to_string(int(type)) + " not mounted");
        } else if (vk::GameObject* weapon =
                       vk::Engine::Current().Instantiate(*templateName, transform().Parent())) {
            if (auto* w = weapon->GetComponent<PlayerWeaponBase>()) {
                w->ThisWeaponParent = WeaponPoints.front();
                // Called directly because the game-start event that otherwise triggers it may
                // already have passed when the weapon is granted.
                w->InitAtStart();
                // Taken only after the weapon has proved usable; a bad template leaves the point
                // free for the next request.
                WeaponPoints.erase(WeaponPoints.begin());
            } else {
                vk::log::Error("Weapon template \"" + *templateName + "\" has no weapon component");
                vk::Destroy(weapon);
            }
        }
    }
    if (WeaponPoints.empty()) ModelGamePlay::WeaponFilled = true;
}

// --- house fragments ---------------------------------------------------------------------------

void PlayerMechaWalkControllerBase::KnockFragment(vk::GameObject& fragment, bool resetTagWithoutBody) {
    // Releases the fragment before pushing it, as a kinematic body ignores impulses. Removing the
    // tag makes this happen once per fragment. Without a rigidbody the tag goes only if the caller
    // asks: a trigger contact does, a collision does not.
    auto* body = fragment.GetComponent<vk::Rigidbody>();
    if (body) {
        body->SetKinematic(false);
        body->AddForce(transform().Position() - fragment.transform().Position(), vk::ForceMode::Impulse);
    }
    if (body || resetTagWithoutBody) fragment.SetTag(ModelTag::Untagged);
}

void PlayerMechaWalkControllerBase::OnCollisionEnter(const vk::Collision& collision) {
    vk::GameObject& other = collision.gameObject();
    if (other.CompareTag(ModelTag::HouseFrag)) KnockFragment(other, false);
}

void PlayerMechaWalkControllerBase::OnTriggerEnter(vk::Collider& other) {
    vk::GameObject& o = other.gameObject();
    if (o.CompareTag(ModelTag::HouseFrag)) KnockFragment(o, true);
}

}  // namespace game
