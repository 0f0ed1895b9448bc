#pragma once
// The allied foot soldiers: an animated figure with one or more muzzles. The rifleman fires
// straight bullets, the rocket soldier lobs rockets that burst where the target stood, the sniper
// fires a bullet that keeps turning to its target.
#include "game/allies/SupportingForceBase.h"

namespace game {

class SFHumanBase : public SupportingForceBase {
protected:
    void InitComponent() override;
    void SetState() override;
    // One of the four death animations, then the shared death.
    void Dead() override;
};

class SFHuman_Rifle : public SFHumanBase {
protected:
    void PlayFireAudio(vk::Transform& bullet) override;
};

class SFHuman_Rocket : public SFHumanBase {
protected:
    vk::Routine FireABullet() override;
    void PlayFireAudio(vk::Transform& bullet) override;
    vk::Routine BulletExplode(vk::PoolLoan bullet) override;
};

class SFHuman_Sniping : public SFHumanBase {
protected:
    vk::Routine FireABullet() override;
};

}  // namespace game
