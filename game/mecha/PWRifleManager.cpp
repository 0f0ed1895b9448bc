#include "game/mecha/PWRifleManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/GameAudioManager.h"
#include "game/enemies/EnemyState.h"

namespace game {

vk::Routine PWRifleManager::BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) {
    if (!bulletTarget) co_return;
    if (_firePointFlag >= int(FirePoint.size()) || !FirePoint[_firePointFlag]) co_return;   // logged at set-up
    PlayFireVFX();
    vk::PoolLoan bullet = TakeProjectile(*FirePoint[_firePointFlag], BulletArea.Get());
    if (!bullet) co_return;
    AimStraightProjectile(bullet->transform(), bulletTarget->enemyCenterPosInWorld);
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get())
        sounds->PlayAudio(AudioIndex::Shoot, bullet->transform().Position());

    // One step at once, then one after every wait of kStep. The life counts steps, not time:
    // it first passes kBulletLife at its 500th addition, so a bullet moves at most 500 times.
    float life = 0.0f;
    for (bool first = true;; first = false) {
        if (!first) {
            life += kStep;
            if (life > kBulletLife) {
                StartRoutine(Explosion(bullet));
                co_return;
            }
        }
        if (!bullet) co_return;
        BarrelFlagMove();
        vk::Transform& t = bullet->transform();
        if (HitObject(t.Position(), t.Forward(), StraightHitReach())) {
            co_await StartRoutine(Explosion(bullet));
            co_return;
        }
        t.SetPosition(t.Position() + t.Forward() * (BulletSpeed * vk::Time::DeltaTime()));
        co_await vk::WaitForSeconds(kStep);
    }
}

void PWRifleManager::UpgradeWeaponToUltimate() {
    // Handing over a second time would set the ultimate weapon up again: it would lose its card
    // upgrades and join the channels twice.
    if (IsUltimateWeapon || Retired()) return;
    if (!UltimateWeapon) {
        vk::log::Error(DebugName() + ": no ultimate weapon to hand over to; the rifle stays");
        return;
    }
    vk::GameObject& heavy = UltimateWeapon->gameObject();
    PlayerWeaponBase* weapon = heavy.GetComponent<PlayerWeaponBase>();
    if (!weapon) {
        vk::log::Error(DebugName() + ": the ultimate weapon \"" + heavy.Name() + "\" has no weapon component");
        return;
    }
    heavy.SetActive(true);
    weapon->ThisWeaponParent = ThisWeaponParent;
    weapon->InitAtStart();

    Retire();
    SetEnabled(false);
    if (WeaponSupport) WeaponSupport->gameObject().SetActive(false);
}

}  // namespace game
