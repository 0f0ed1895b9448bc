#pragma once
// The machine gun: straight bullets at the target's centre with a sideways spread, made at the
// top level of the scene; each lives at most 5 s of game time, and while bullets fly the muzzle
// flashes pass from barrel to barrel once per frame. A bullet that hits shows its hit effect and
// applies the blast rule. The gun has no ultimate upgrade.
#include "game/mecha/PlayerWeaponBase.h"

namespace game {

class PWMachineGunManager : public PlayerWeaponBase {
public:
    static constexpr float kBulletLife = 5.0f;

    void UpgradeWeaponToUltimate() override {}

protected:
    vk::Routine BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) override;
    vk::Routine Explosion(vk::PoolLoan bullet) override { return BulletHit(std::move(bullet)); }
};

}  // namespace game
