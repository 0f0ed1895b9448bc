/*
 * Flies the cannon's shells, blows them up and remembers the pose of the weapon's parts. Each
 * shell has its own routine, which takes it from the pool, moves it frame by frame and hands it to
 * Explosion on a hit; Explosion gives it back to the pool. RecordChildrenRotation must run before
 * RestoreRotation has a pose to put back.
 */
#include "game/mecha/PWCannonManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/Constants.h"
#include "game/core/ShotPool.h"
#include "game/enemies/EnemyState.h"

namespace game {

vk::Routine PWCannonManager::BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) {
    if (!bulletTarget) co_return;
    if (_firePointFlag >= int(FirePoint.size()) || !FirePoint[_firePointFlag]) co_return;   // logged at set-up
    PlayFireVFX();

    vk::PoolLoan shell = TakeProjectile(*FirePoint[_firePointFlag], BulletArea.Get());
    if (!shell) co_return;
    // The aim is taken once, from the target's centre at launch; the shell does not follow a
    // target that moves afterwards.
    AimStraightProjectile(shell->transform(), bulletTarget->enemyCenterPosInWorld);

    // One step at once, then one at the end of every frame, until the hit test succeeds. A shell
    // that never meets anything flies on.
    while (shell) {
        BarrelFlagMove();
        vk::Transform& t = shell->transform();
        // Scaled by frame time, so speed doesn't depend on frame rate: at speed 50 and a frame of
        // 0.02 s the shell advances 1 unit.
        t.SetPosition(t.Position() + t.Forward() * (BulletSpeed * vk::Time::DeltaTime()));
        if (HitObject(t.Position(), t.Forward(), StraightHitReach())) {
            co_await StartRoutine(Explosion(shell));
            co_return;
        }
        co_await vk::WaitForEndOfFrame();
    }
}

vk::Routine PWCannonManager::Explosion(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    DamageInRadius(bullet->transform().Position());
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get())
        sounds->PlayAudio(AudioIndex::Explode, bullet->transform().Position());
    vk::Transform& t = bullet->transform();
    for (vk::Transform* child : t.Children()) {
        if (child->gameObject().Name() == ModelName::PBulletSelf) child->gameObject().SetActive(false);
        else if (child->gameObject().Name() == ModelName::PBulletFX_Explosion) child->gameObject().SetActive(true);
    }
    // The shell stays on loan while its explosion shows; returning it sooner would cut the effect
    // short.
    co_await vk::WaitForSeconds(2.0f);
    ShotPool::Return(bullet);
}

void PWCannonManager::UpgradeWeaponToUltimate() {
    if (IsUltimateWeapon) return;
    // The flag is only read here, so calls add up: 1 shell becomes 3, then 5. The interval is set,
    // not reduced, and stays at 0.2.
    NumberPerFire += 2;
    IntervalPerFire = 0.2f;
}

namespace {
// Lists parents before their children. An inactive child is left out together with everything
// below it.
void CollectActive(vk::Transform& t, std::vector<TransformRef>& out) {
    for (vk::Transform* child : t.Children()) {
        if (!child->gameObject().ActiveSelf()) continue;
        out.emplace_back(child);
        CollectActive(*child, out);
    }
}
}  // namespace

void PWCannonManager::RecordChildrenRotation() {
    childrenTrans.clear();
    childrenTrans.emplace_back(&transform());
    CollectActive(transform(), childrenTrans);
    recordWeaponChildRot.clear();
    for (auto& t : childrenTrans) recordWeaponChildRot.push_back(t->Rotation());
}

void PWCannonManager::RestoreRotation() {
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    vk::log::Info("记录的Child Rotation数量：" + std::to_string(recordWeaponChildRot.size()) + "现在的Child数量：" +
                  std::to_string(childrenTrans.size()));
    // Goes in recorded order, parents first, because turning a parent afterwards would turn its
    // restored children too. Entry 0 is the weapon itself, so its recorded rotation replaces the
    // reset above; with nothing recorded, only the reset remains.
    for (size_t i = 0; i < recordWeaponChildRot.size() && i < childrenTrans.size(); ++i)
        if (childrenTrans[i]) childrenTrans[i]->SetRotation(recordWeaponChildRot[i]);
}

}  // namespace game
