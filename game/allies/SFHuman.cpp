/*
 * Supplies what foot soldiers do differently from the shared allied unit: they look up an animator
 * and a rigidbody, die with a random clip, and pick how a shot sounds and flies. The rocket and
 * sniper routines borrow a pooled bullet, place it at the current muzzle and wait on a flight
 * routine, which normally ends in an explosion that hands the bullet back.
 */
#include "game/allies/SFHuman.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Random.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/Constants.h"
#include "game/enemies/EnemyState.h"

namespace game {

void SFHumanBase::InitComponent() {
    Anime = GetComponent<vk::Animator>();
    RbSelf = GetComponent<vk::Rigidbody>();
}

void SFHumanBase::SetState() { SetStateCommon(); }

void SFHumanBase::Dead() {
    if (Anime)
        Anime->Play(std::string(ModelName::HAnime_Death) + std::to_string(vk::Random::Global().Range(1, 5)));
    DeadFallDown();
}

void SFHuman_Rifle::PlayFireAudio(vk::Transform& bullet) { Play(AudioIndex::Shoot, bullet.Position()); }

// --- rocket soldier ----------------------------------------------------------------------------

void SFHuman_Rocket::PlayFireAudio(vk::Transform& bullet) { Play(AudioIndex::MissileFire, bullet.Position()); }

vk::Routine SFHuman_Rocket::FireABullet() {
    if (!target) co_return;
    if (Anime) Anime->Play(ModelName::HAnime_Attack);
    vk::PoolLoan taken = TakeBullet();
    if (!taken) co_return;
    const glm::vec3 start = CurrentMuzzle().Position();
    taken->transform().SetPosition(start);
    PlayFireAudio(CurrentMuzzle());
    // The end point is copied here, so a target that moves after launch is not followed.
    co_await StartRoutine(LaunchWithParabola(start, target->enemyCenterPosInWorld, taken));
}

vk::Routine SFHuman_Rocket::BulletExplode(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    // Read before the blast, because the damage may send this bullet back to the pool; the sound
    // still needs the spot.
    const glm::vec3 at = bullet->transform().Position();
    DamageInRadius(at);
    Play(AudioIndex::Explode, at);
    if (!bullet) co_return;
    ShowExplosion(*bullet, ModelName::PBulletFX_Explosion);
    co_await vk::WaitForSeconds(kExplosionSeconds);
    ReturnBullet(bullet);
}

// --- sniper ------------------------------------------------------------------------------------

vk::Routine SFHuman_Sniping::FireABullet() {
    if (!target) co_return;
    if (Anime) Anime->Play(ModelName::HAnime_Attack);
    vk::PoolLoan taken = TakeBullet();
    if (!taken) co_return;
    vk::Transform& t = taken->transform();
    t.SetPosition(CurrentMuzzle().Position());
    const glm::vec3 d = target->enemyCenterPosInWorld - t.Position();
    // A target practically at the muzzle gives no direction to look along, so the rotation is left
    // alone.
    if (glm::dot(d, d) > 1e-12f) t.LookAt(target->enemyCenterPosInWorld);
    Play(AudioIndex::Shoot, t.Position());
    // True makes the flight re-aim at the unit's target as it goes; no Accuracy scatter is
    // applied.
    co_await StartRoutine(FlyStraight(taken, true));
}

}  // namespace game
