#pragma once
// The rifle: straight bullets at the target's centre with a sideways spread, advancing in timed
// steps of at least 0.01 s and making at most 500 moves. A bullet that hits, or whose life ends,
// shows its hit effect and applies the blast rule. Its ultimate upgrade hands the rifle's mount
// over to the heavier weapon it carries switched off (UltimateWeapon); the rifle then retires.
#include "game/mecha/PlayerWeaponBase.h"

namespace game {

class PWRifleManager : public PlayerWeaponBase {
public:
    static constexpr float kStep = 0.01f;        // seconds between the steps of a bullet
    static constexpr float kBulletLife = 5.0f;   // counted in steps of kStep

    // Hands over to the ultimate weapon once; later raises change nothing.
    void UpgradeWeaponToUltimate() override;

protected:
    vk::Routine BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) override;
    vk::Routine Explosion(vk::PoolLoan bullet) override { return BulletHit(std::move(bullet)); }
};

}  // namespace game
