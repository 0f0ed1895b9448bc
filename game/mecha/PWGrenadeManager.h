#pragma once
// The grenade launcher: lobs grenades on an arc 10 units high to the centre of its target, where
// they explode and kill every enemy within the damage radius. Its guns tilt up towards the top
// of the lob. With more than one grenade per volley or per shot, each lands at a small random
// offset around the target. Its ultimate widens the blast by 15 and makes it the big one.
#include "game/mecha/PlayerWeaponBase.h"

namespace game {

class PWGrenadeManager : public PlayerWeaponBase {
public:
    static constexpr float kArcHeight = 10.0f;

    // Pitch, in degrees within the limits, at which a gun at gunPosition points at the top of
    // the lob towards targetCenter (positive pitches up).
    float LobPitch(const glm::vec3& gunPosition, const glm::vec3& targetCenter) const;

    // Once: blast radius + 15 and the big blast.
    void UpgradeWeaponToUltimate() override;

protected:
    void RotateGunBarrel() override;
    vk::Routine BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) override;
    vk::Routine Explosion(vk::PoolLoan bullet) override;

private:
    vk::Routine LaunchWithParabola(glm::vec3 start, glm::vec3 end, vk::PoolLoan bullet);
};

}  // namespace game
