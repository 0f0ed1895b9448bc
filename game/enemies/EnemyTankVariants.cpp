#include "game/enemies/EnemyTankVariants.h"

#include "engine/core/Time.h"
#include "game/core/Constants.h"
#include "game/core/ShotPool.h"
#include "game/core/TransformUtils.h"

namespace game {

namespace {

constexpr float kEffectSeconds = 2.0f;
constexpr float kFlightMargin = 0.1f;   // the rocket explodes this long after its flight time


// A straight bullet's end: its body gives way to the hit sparks, which show for two seconds.
vk::Routine HitSpark(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    TransformUtils::SetChildActive(*bullet, ModelName::EBulletSelf, false);
    TransformUtils::SetChildActive(*bullet, ModelName::PBulletFX_Hit, true);
    co_await vk::WaitForSeconds(kEffectSeconds);
    ShotPool::Return(bullet);
}

}  // namespace

vk::Routine EnemyManagerGatlin::FireOneBullet() { return StraightShot(BulletArea.Get(), false, AudioIndex::Shoots); }
vk::Routine EnemyManagerGatlin::Explosion(vk::PoolLoan bullet) { return HitSpark(bullet); }

vk::Routine EnemyManagerMG::FireOneBullet() { return StraightShot(BulletArea.Get(), false, AudioIndex::Shoots); }
vk::Routine EnemyManagerMG::Explosion(vk::PoolLoan bullet) { return HitSpark(bullet); }

vk::Routine EnemyManagerRifle::FireOneBullet() { return StraightShot(BulletArea.Get(), false, AudioIndex::Shoot); }
vk::Routine EnemyManagerRifle::Explosion(vk::PoolLoan bullet) { return HitSpark(bullet); }

// --- the heavy twin gun --------------------------------------------------------------------------

vk::Routine EnemyManagerApocalypse::FireOneBullet() { return StraightShot(nullptr, true, AudioIndex::Shoot); }

vk::Routine EnemyManagerApocalypse::Explosion(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    // An ally hit straight on is hurt by the hit and again by the blast.
    DamageInRadius(bullet->transform().Position());
    if (!bullet) co_return;   // the blast may have ended the run, which clears the bullets
    TransformUtils::SetChildActive(*bullet, ModelName::EBulletSelf, false);
    TransformUtils::SetChildActive(*bullet, ModelName::EBulletFX_Explosion, true);
    co_await vk::WaitForSeconds(kEffectSeconds);
    ShotPool::Return(bullet);
}

// --- the rocket launcher -------------------------------------------------------------------------

vk::Routine EnemyManagerRocket::FireOneBullet() {
    if (vk::PoolLoan rocket = MakeShot(BulletArea.Get())) {
        TransformUtils::SetChildActive(*rocket, ModelName::EBulletFX_Flame, true);
        const glm::vec3 end = target ? target->Position() : rocket->transform().Position();
        StartRoutine(LaunchWithParabola(rocket->transform().Position(), end, rocket));
        PlaySound(AudioIndex::MissileFire, rocket->transform().Position());
        FlagAdd();
    }
    co_await vk::NextFrame();
}

vk::Routine EnemyManagerRocket::LaunchWithParabola(glm::vec3 start, glm::vec3 end, vk::PoolLoan bullet) {
    if (!bullet) co_return;
    // The rocket flies to where the target stood at launch, through anything on its way.
    vk::tween::To<float>([] { return 0.0f; },
                         [bullet, start, end](const float& v) {
                             if (!bullet) return;
                             vk::Transform& t = bullet->transform();
                             const glm::vec3 p = Parabola(start, end, kArcHeight, v);
                             const glm::vec3 d = p - t.Position();
                             if (glm::dot(d, d) > 1e-12f) t.LookAt(p);
                             t.SetPosition(p);
                         },
                         1.0f, BulletFlightTime)
        .SetEase(vk::Ease::InSine)
        .SetTarget(*bullet);
    co_await vk::WaitForSeconds(BulletFlightTime + kFlightMargin);
    co_await StartRoutine(Explosion(bullet));
    co_await vk::NextFrame();
}

vk::Routine EnemyManagerRocket::Explosion(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    DamageInRadius(bullet->transform().Position());
    if (!bullet) co_return;   // the blast may have ended the run, which clears the bullets
    TransformUtils::SetChildActive(*bullet, ModelName::EBulletFX_Explosion, true);
    TransformUtils::SetChildActive(*bullet, ModelName::EBulletFX_Flame, false);
    TransformUtils::SetChildActive(*bullet, ModelName::EBulletSelf, false);
    co_await vk::WaitForSeconds(kEffectSeconds);
    ShotPool::Return(bullet);
}

void EnemyManagerRocket::Aim_GunBarrel() {
    PitchBarrels([this](const vk::Transform& barrel) {
        return Parabola(barrel.Position(), target->Position(), kArcHeight, 0.5f);
    });
}

}  // namespace game
