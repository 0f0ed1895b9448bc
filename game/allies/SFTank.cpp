/*
 * Adapts the shared allied unit to tanks: it turns turret and hull separately, swaps the intact
 * model for the wreck and back, and plays flashes by muzzle index. The base class still runs the
 * state machine and the volleys and calls these overrides. The rocket tank also replaces the
 * flight, moving its bullet with a tween while a routine waits beside it and then sets off the
 * explosion.
 */
#include "game/allies/SFTank.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Tween.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/Constants.h"
#include "game/core/TransformUtils.h"
#include "game/enemies/EnemyState.h"

namespace game {

namespace {

// Turns t about the vertical to face the point, at t's own height.
void FaceFlat(vk::Transform& t, const glm::vec3& point) {
    const glm::vec3 own = t.Position();
    const glm::vec3 level(point.x, own.y, point.z);
    const glm::vec3 d = level - own;
    // A point straight above or below t leaves no heading once levelled, so t keeps its rotation.
    if (glm::dot(d, d) > 1e-12f) t.LookAt(level);
}
}  // namespace

void SFTankBase::InitComponent() {
    Anime = nullptr;
    RbSelf = GetComponent<vk::Rigidbody>();
}

void SFTankBase::SetState() {
    SetStateCommon();
    // The cooldown runs from the start of a volley, so 5 bullets at 0.2 s add 1 s to the interval.
    // SetParams assigns AttackInterval afresh from the record, which keeps this addition from
    // piling up over several lives.
    if (BulletNumPerAttack > 1.0f) AttackInterval += BulletNumPerAttack * IntervalPerBullet;
}

void SFTankBase::SetParams() {
    SupportingForceBase::SetParams();
    if (AliveGO) AliveGO->SetActive(true);
    if (DeadGO) DeadGO->SetActive(false);
}

void SFTankBase::LookAtTarget() {
    if (!target) return;
    const glm::vec3 c = target->enemyCenterPosInWorld;
    if (WeaponSupport) FaceFlat(*WeaponSupport, c);
    // The hull must face the target while driving because the run step moves along its forward
    // axis; in the other states the turret alone turns.
    if (currFSMState == SupportingForceFSMState::Move) FaceFlat(transform(), c);
}

void SFTankBase::PlayMuzzleFlash() {
    // FireFX may be shorter than the muzzle list or hold empty entries; such a muzzle simply has
    // no flash.
    if (_fireFlag >= 0 && _fireFlag < int(FireFX.size()) && FireFX[size_t(_fireFlag)])
        FireFX[size_t(_fireFlag)]->Play();
}

void SFTankBase::BeforeShot(int shot) {
    // The base step goes first, so the flash uses the muzzle index it leaves behind.
    SupportingForceBase::BeforeShot(shot);
    PlayMuzzleFlash();
}

void SFTankBase::Dead() {
    // SetParams undoes this swap when the pooled tank starts its next life.
    if (AliveGO) AliveGO->SetActive(false);
    if (DeadGO) DeadGO->SetActive(true);
    gameObject().SetTag(ModelTag::Untagged);
    DeadFallDown();
}

void SFTank_Gatlin::PlayFireAudio(vk::Transform& bullet) { Play(AudioIndex::Shoots, bullet.Position()); }

void SFTank_Shoot::PlayFireAudio(vk::Transform& bullet) { Play(AudioIndex::Shoots, bullet.Position()); }

vk::Routine SFTank_MainTank::BulletExplode(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    DamageInRadius(bullet->transform().Position());
    if (!bullet) co_return;
    ShowExplosion(*bullet, ModelName::PBulletFX_Explosion);
    co_await vk::WaitForSeconds(kExplosionHold);
    ReturnBullet(bullet);
}

// --- rocket tank -------------------------------------------------------------------------------

vk::Routine SFTank_Rocket::FireABullet() {
    if (!target) co_return;
    vk::PoolLoan taken = TakeBullet();
    if (!taken) co_return;
    const glm::vec3 start = CurrentMuzzle().Position();
    taken->transform().SetPosition(start);
    TransformUtils::SetChildActive(*taken, ModelName::PBulletFX_Flame, true);
    co_await StartRoutine(LaunchWithParabola(start, target->enemyCenterPosInWorld, taken));
}

vk::Routine SFTank_Rocket::LaunchWithParabola(glm::vec3 start, glm::vec3 end, vk::PoolLoan bullet) {
    if (!bullet) co_return;
    // The tween runs v from 0 to 1 and Parabola turns it into a point. With InCubic, half the
    // flight time gives v = 0.125: an eighth of the way along and 0.4375 units above the straight
    // line.
    vk::tween::To<float>([] { return 0.0f; },
                         [bullet, start, end](const float& v) {
                             if (!bullet) return;
                             vk::Transform& t = bullet->transform();
                             const glm::vec3 p = Parabola(start, end, 1.0f, v);
                             const glm::vec3 d = p - t.Position();
                             // Turned before it is moved, so the nose points along the step about
                             // to be taken.
                             if (glm::dot(d, d) > 1e-12f) t.LookAt(p);
                             t.SetPosition(p);
                         },
                         1.0f, RockeFlightTime)
        .SetEase(FlightType)
        .SetTarget(*bullet);
    // The extra 0.1 s lets the tween reach the end point before the explosion reads the bullet's
    // position.
    co_await vk::WaitForSeconds(RockeFlightTime + 0.1f);
    if (bullet && bullet->ActiveInHierarchy()) co_await StartRoutine(BulletExplode(bullet));
    co_await vk::NextFrame();
}

vk::Routine SFTank_Rocket::BulletExplode(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    const glm::vec3 at = bullet->transform().Position();
    DamageInRadius(at);
    Play(AudioIndex::Explode, at);
    if (!bullet) co_return;
    TransformUtils::SetChildActive(*bullet, ModelName::PBulletFX_Flame, false);
    ShowExplosion(*bullet, ModelName::PBulletFX_Explosion);
    co_await vk::WaitForSeconds(kExplosionSeconds);
    ReturnBullet(bullet);
}

}  // namespace game
