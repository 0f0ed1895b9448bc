/*
 * Lobs grenades at the weapon's target and blasts the area where they land. RotateGunBarrel tilts
 * the guns by the angle LobPitch works out, while BulletFlightPath launches one grenade from the
 * current muzzle. From there the grenade runs on its own: LaunchWithParabola flies it and waits,
 * then Explosion deals the damage and gives the object back to the pool. The landing point is
 * fixed at launch, so a target that walks on is not followed.
 */
#include "game/mecha/PWGrenadeManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/services/Random.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/Constants.h"
#include "game/core/ShotPool.h"
#include "game/enemies/EnemyState.h"

namespace game {

namespace {
constexpr float kRestOnLanding = 0.1f;   // the grenade lies on its landing point before it goes off
constexpr float kUltimateRadiusGain = 15.0f;
constexpr float kBlastHold = 0.5f;
constexpr float kBigBlastHold = 1.5f;
}  // namespace

float PWGrenadeManager::LobPitch(const glm::vec3& gunPosition, const glm::vec3& targetCenter) const {
    const glm::vec3& g = gunPosition;
    const glm::vec3& t = targetCenter;
    const float apexY = g.y + (t.y - g.y) * 0.5f + kArcHeight;
    const float apexZ = g.z + (t.z - g.z) * 0.5f;
    // Looking from the top of the lob back at the gun: its pitch is the gun's elevation.
    const glm::vec3 d(0.0f, g.y - apexY, g.z - apexZ);
    // The hint (1, 0, 0) is at a right angle to d, so the two cannot be parallel even if d points
    // straight down. With gun and target level and 20 apart in z, d is (0, -10, -10) and p is 45.
    float p = vk::EulerPitch(vk::LookRotation(d, glm::vec3(1, 0, 0)));
    // A lob top below the gun, as with a target more than 20 lower, can read as 315; it has to
    // become -45 before the clamp.
    if (p > 180.0f) p -= 360.0f;
    return std::clamp(p, WeaponGunAngleMinMax.x, WeaponGunAngleMinMax.y);
}

void PWGrenadeManager::RotateGunBarrel() {
    if (!target) return;
    const float dt = vk::Time::DeltaTime();
    for (auto& gun : Guns) {
        if (!gun) continue;
        const glm::quat now = gun->Rotation();
        const glm::vec2 yawRoll = vk::EulerYawRoll(now);
        // The sign flips because LobPitch counts upwards as positive and the engine's pitch counts
        // downwards. Yaw and roll stay as they are.
        const glm::quat goal =
            vk::EulerToQuat({-LobPitch(gun->Position(), target->enemyCenterPosInWorld), yawRoll.x, yawRoll.y});
        // Each frame closes a share dt of the angle left, 2% at 0.02 s, so the guns ease in.
        gun->SetRotation(glm::slerp(now, goal, dt));
    }
}

vk::Routine PWGrenadeManager::BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) {
    if (!bulletTarget) co_return;
    if (_firePointFlag >= int(FirePoint.size()) || !FirePoint[_firePointFlag]) co_return;   // logged at set-up
    vk::PoolLoan grenade = TakeProjectile(*FirePoint[_firePointFlag], BulletArea.Get());
    if (!grenade) co_return;
    PlayFireVFX();
    BarrelFlagMove();
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get()) sounds->PlayAudio(AudioIndex::GrenadeFire);

    // Several grenades at once scatter on a grid of whole units around the target.
    glm::vec3 landing = bulletTarget->enemyCenterPosInWorld;
    if (NumberPerFire > 1 || SimultaneousFireNum > 1.0f) {
        landing.x += float(vk::Random::Global().Range(-2, 2));
        landing.z += float(vk::Random::Global().Range(-2, 2));
    }
    StartRoutine(LaunchWithParabola(grenade->transform().Position(), landing, grenade));
    co_await vk::NextFrame();
}

vk::Routine PWGrenadeManager::LaunchWithParabola(glm::vec3 start, glm::vec3 end, vk::PoolLoan bullet) {
    // No hit test on the way: the grenade passes through everything and goes off where it lands.
    const float flight = BulletFlightTime;
    StartArc(bullet, start, [end] { return end; }, kArcHeight, flight);
    co_await vk::WaitForSeconds(flight + kRestOnLanding);
    co_await StartRoutine(Explosion(bullet));
    co_await vk::NextFrame();
}

vk::Routine PWGrenadeManager::Explosion(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    SetChildActive(*bullet, ModelName::PBulletSelf, false);
    const bool big = IsUltimateWeapon;
    SetChildActive(*bullet, big ? ModelName::PBulletFX_UltraExplosion : ModelName::PBulletFX_Explosion, true);
    // Read before the damage, so that the sound needs no live grenade afterwards.
    const glm::vec3 at = bullet->transform().Position();
    DamageInRadius(at);
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get()) sounds->PlayAudio(AudioIndex::Explode, at);
    co_await vk::WaitForSeconds(big ? kBigBlastHold : kBlastHold);
    ShotPool::Return(bullet);
}

void PWGrenadeManager::UpgradeWeaponToUltimate() {
    // Without this test each further raise would add another 15 to the radius.
    if (IsUltimateWeapon) return;
    IsUltimateWeapon = true;
    DamageRadius += kUltimateRadiusGain;
}

}  // namespace game
