#pragma once
// The cannon, the mecha's main weapon: straight shells at the target's centre with a sideways
// spread that shrinks as accuracy grows; a shell that hits explodes and kills every enemy within
// the damage radius. It records the rotations of its parts on its first frame and puts them back
// on a revive.
#include "game/mecha/PlayerWeaponBase.h"

namespace game {

class PWCannonManager : public PlayerWeaponBase {
public:
    // Two more shells per volley, 0.2 s apart, at every raise (unless authored as ultimate).
    void UpgradeWeaponToUltimate() override;

protected:
    vk::Routine BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) override;
    vk::Routine Explosion(vk::PoolLoan bullet) override;
    void RecordChildrenRotation() override;
    void RestoreRotation() override;
};

}  // namespace game
