#pragma once
// The rocket pod: it does not turn and fires no volleys. It carries a row of loaded rockets,
// visible on the pod, launches them one at a time at the target the base chose, and once empty
// reloads them one at a time. A rocket boosts straight along its launch direction for 1 s, turns
// towards the target for 0.1 s, then flies an arc to the target's centre, where its blast deals
// Damage to every enemy within the damage radius. The pod is an object of the mecha kept switched
// off until the rocket card mounts it.
#include <vector>

#include "game/mecha/PlayerWeaponBase.h"

namespace game {

class PWRocketManager : public PlayerWeaponBase {
public:
    static constexpr float kArcHeight = 10.0f;
    static constexpr float kBoostSpeed = 1300.0f;   // a move is speed * dt * dt
    static constexpr float kBoostSeconds = 1.0f;
    static constexpr float kTurnSeconds = 0.1f;
    static constexpr int kUltimateDamage = 250;

    // Authored: where loaded rockets rest, in load order, and where each is made before it slides
    // there (one per rocket the pod holds). Both are children of the pod, paired by index.
    std::vector<TransformRef> RocketShowPoints;
    std::vector<TransformRef> RocketStoragePoints;
    // The loaded rockets, oldest first; the first goes next. They come from the object pool.
    std::vector<vk::PoolLoan> ExistRockets;

    // Loads every rocket at once, then the base set-up.
    void InitAtStart() override;
    // Once: damage 250, homing arcs in half the flight time, the big blast.
    void UpgradeWeaponToUltimate() override;

protected:
    void RotateWeaponSupport() override {}
    void RotateGunBarrel() override {}
    // Starts a firing step whenever the pod is ready, whatever the aim.
    void Aim_Head() override;
    // One firing step: a launch, nothing (no target), or the reload of an empty pod.
    vk::Routine Fire() override;
    vk::Routine BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) override;
    vk::Routine Explosion(vk::PoolLoan bullet) override;
    // The loaded rockets go back to the pool and the pod reloads.
    void OnReviveCalled() override;

private:
    void LoadRockets();
    vk::Routine LoadInGame();
    void StartReload();
    // A rocket made at storage point i that slides to its rest point in `slide` seconds.
    void MakeRocket(size_t i, float slide);
    vk::Routine LaunchWithParabola(glm::vec3 start, glm::vec3 end, glm::vec3 fixPos, vk::PoolLoan bullet);
    // The next loaded rocket has disappeared: empty the pod and reload it.
    void FixLoadProb();
    void ReturnLoadedRockets();

    vk::RoutineHandle reload_;   // the reload in progress, if any: the pod is not ready during it
};

// Marker component some weapon objects carry; it does nothing.
class PWSearchAndLock : public vk::Component {};

}  // namespace game
