#pragma once
// The allied tanks: no animator; the turret turns to the target at once (the whole tank while it
// drives), every bullet leaves with a muzzle flash, and a dead tank shows its wreck while it sinks.
// On its first life a tank that fires several bullets a volley counts the volley's length into its
// attack interval.
#include <vector>

#include "engine/services/Ease.h"
#include "game/allies/SupportingForceBase.h"

namespace vk {
class ParticleSystem;
}

namespace game {

class SFTankBase : public SupportingForceBase {
public:
    // Authored.
    float RotateWeaponSupportSpeed = 0.0f;   // the turret turns at once; kept for the templates
    TransformRef WeaponSupport;              // the turret
    TransformRef Body;
    std::vector<vk::Ref<vk::ParticleSystem>> FireFX;   // one flash per muzzle, same order
    vk::Ref<vk::GameObject> AliveGO;         // the intact model
    vk::Ref<vk::GameObject> DeadGO;          // the wreck

protected:
    void InitComponent() override;
    void SetState() override;
    void SetParams() override;
    void BeforeShot(int shot) override;   // and a muzzle flash at every shot
    void LookAtTarget() override;
    void Dead() override;

    void PlayMuzzleFlash();
};

class SFTank_Gatlin : public SFTankBase {
protected:
    void PlayFireAudio(vk::Transform& bullet) override;
};

class SFTank_Shoot : public SFTankBase {
protected:
    void PlayFireAudio(vk::Transform& bullet) override;
};

// The main-gun tank: silent shots whose shells burst with a blast that stays 1.5 seconds.
class SFTank_MainTank : public SFTankBase {
public:
    static constexpr float kExplosionHold = 1.5f;

protected:
    void PlayFireAudio(vk::Transform&) override {}
    vk::Routine BulletExplode(vk::PoolLoan bullet) override;
};

// The rocket tank: each rocket of a volley leaves from the next muzzle and flies a lob of
// RockeFlightTime seconds to where the target's centre was at launch.
class SFTank_Rocket : public SFTankBase {
public:
    float RockeFlightTime = 1.0f;
    vk::Ease FlightType = vk::Ease::InCubic;

protected:
    void BeforeShot(int) override { AdvanceMuzzle(); }   // every rocket from the next muzzle, no flash
    vk::Routine FireABullet() override;
    vk::Routine LaunchWithParabola(glm::vec3 start, glm::vec3 end, vk::PoolLoan bullet) override;
    vk::Routine BulletExplode(vk::PoolLoan bullet) override;
};

}  // namespace game
