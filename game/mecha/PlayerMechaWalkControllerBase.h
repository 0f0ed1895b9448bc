#pragma once
// The player's mecha: turns the joystick into the walk in every physics step, takes its health,
// armour, regeneration and walking speed from its stat record and the saved permanent bonuses
// when a run starts, regenerates once a second, raises the defeat when its health runs out,
// comes back on a revive, mounts the weapons that add-weapon cards grant and knocks loose the
// house fragments it walks into.
//
// It is driven through the typed channels and ModelGamePlay; only the permanent-upgrade panels
// (total health and speed) and enemy blasts (GetDamage) call it directly.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"
#include "game/core/StatRecords.h"
#include "game/core/TransformRef.h"

namespace vk {
class Rigidbody;
class BoxCollider;
class Animator;
class Collider;
struct Collision;
}  // namespace vk

namespace game {

class PlayerMechaWalkControllerBase : public vk::Component {
public:
    // Authored.
    TransformRef MainWeapon;                  // root of the cannon that stands on the mecha from the start
    TransformRef MainWeaponParent;            // mount on the body the cannon goes back to at death
    std::vector<TransformRef> WeaponPoints;   // free mount points for added weapons, taken from the front
    std::string PFRifle, PFGrenade, PFMachineGun;   // weapon templates an add-weapon card mounts
    vk::Ref<vk::GameObject> GORocket;         // the rocket pod, inactive until mounted
    float WalkSpeed = 0.0f;
    float RotateSpeed = 0.0f;                 // copied from the record; nothing turns by it
    vk::Ref<vk::Rigidbody> RbMecha;
    vk::Ref<vk::BoxCollider> CollMecha;       // its centre is the mecha's centre point
    vk::Ref<vk::Animator> BodyAnimator;       // states "Walk", "Idle", "Fall_forward"
    MechaDataBase MechaData;

    int HitPoint() const { return hitPoint_; }
    // Stores 0 when the old value plus the new one is below 0.
    void SetHitPoint(int value) { hitPoint_ = hitPoint_ + value < 0 ? 0 : value; }

    int GetMechaInitHealth() const;
    int GetMechaTotalHealth() const;      // record + saved health bonus
    float GetMechaInitMoveSpeed() const;
    float GetMechaTotalMoveSpeed() const; // record x (1 + saved speed bonus)

    // Health handler, called with the mecha's current health on every write of it (and by enemy
    // blasts): at 0 or less the mecha dies, once per life.
    void GetDamage(int playerCurrentHealth);

    // One walk step from the joystick.
    virtual void WalkControl();

    bool IsDead() const { return dead_; }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const vk::Collision& collision) override;
    void OnTriggerEnter(vk::Collider& other) override;

private:
    void RegisterEvent();
    void UnRegisterEvent();
    void InitParams();
    void ReInitParams();
    void StartWalkControl();
    void StopWalkControl();
    void OnPlayerRevive();
    void AddWeapon(PlayerWeaponType type);
    void MechaDead();
    void PlayAnimation(const char* state);
    void KnockFragment(vk::GameObject& fragment, bool resetTagWithoutBody);
    vk::Routine Regeneration();

    int hitPoint_ = 0;
    std::function<void()> A_WalkControl;   // the walk step while the mecha may walk
    float audioCounter_ = 0.0f;            // seconds since the last walking sound
    vk::RoutineHandle regeneration_;
    bool dead_ = false;
};

// The component on the battle scene's mecha.
class PlayerMechaRobotWalkController : public PlayerMechaWalkControllerBase {};

}  // namespace game
