#include "game/mecha/PWMachineGunManager.h"

#include "engine/core/Time.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/ShotPool.h"
#include "game/enemies/EnemyState.h"

namespace game {

vk::Routine PWMachineGunManager::BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) {
    if (!bulletTarget) co_return;
    if (_firePointFlag >= int(FirePoint.size()) || !FirePoint[_firePointFlag]) co_return;   // logged at set-up
    // Made at the top level of the scene, not under "Area Bullets".
    vk::PoolLoan bullet = TakeProjectile(*FirePoint[_firePointFlag], nullptr);
    if (!bullet) co_return;
    AimStraightProjectile(bullet->transform(), bulletTarget->enemyCenterPosInWorld);
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get())
        sounds->PlayAudio(AudioIndex::Shoots, bullet->transform().Position());

    // One step at once, then one at the end of every frame.
    float life = 0.0f;
    for (bool first = true;; first = false) {
        if (!first) {
            life += vk::Time::DeltaTime();
            if (life > kBulletLife) {
                ShotPool::Return(bullet);
                co_return;
            }
        }
        if (!bullet) co_return;
        vk::Transform& t = bullet->transform();
        if (HitObject(t.Position(), t.Forward(), StraightHitReach())) {
            co_await StartRoutine(Explosion(bullet));
            co_return;
        }
        BarrelFlagMove();
        PlayFireVFX();
        t.SetPosition(t.Position() + t.Forward() * (BulletSpeed * vk::Time::DeltaTime()));
        co_await vk::WaitForEndOfFrame();
    }
}

}  // namespace game
