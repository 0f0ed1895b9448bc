#pragma once
// The six kinds of enemy tank. They differ only in what one shot is and what happens where it
// ends; everything else (stats, driving, the state machine, volleys, death, the coin) is the tank
// base's.
//
//   Gatlin, MG, Rifle  straight bullets from muzzle 0 under "Area Bullets"; a spark where they hit
//   Apocalypse         straight shells from muzzle to muzzle, made at the scene's top level; a blast
//   Rocket             rockets lobbed from muzzle to muzzle onto where the target stood; a blast
//   Mortar             goes through the volleys but fires nothing
#include "game/enemies/EnemyManagerBaseTank.h"

namespace game {

class EnemyManagerGatlin : public EnemyManagerBaseTank {
protected:
    vk::Routine FireOneBullet() override;
    vk::Routine Explosion(vk::PoolLoan bullet) override;
};

class EnemyManagerMG : public EnemyManagerBaseTank {
protected:
    vk::Routine FireOneBullet() override;
    vk::Routine Explosion(vk::PoolLoan bullet) override;
};

class EnemyManagerRifle : public EnemyManagerBaseTank {
protected:
    vk::Routine FireOneBullet() override;
    vk::Routine Explosion(vk::PoolLoan bullet) override;
};

class EnemyManagerApocalypse : public EnemyManagerBaseTank {
protected:
    vk::Routine FireOneBullet() override;
    vk::Routine Explosion(vk::PoolLoan bullet) override;
};

class EnemyManagerRocket : public EnemyManagerBaseTank {
public:
    static constexpr float kArcHeight = 10.0f;   // the lob's top above the middle of its path

    // The turret turns as the base's; the barrels rise towards the top of the lob.
    void Aim_GunBarrel() override;

protected:
    vk::Routine FireOneBullet() override;
    vk::Routine Explosion(vk::PoolLoan bullet) override;

private:
    vk::Routine LaunchWithParabola(glm::vec3 start, glm::vec3 end, vk::PoolLoan bullet);
};

class EnemyManagerMortar : public EnemyManagerBaseTank {};

}  // namespace game
