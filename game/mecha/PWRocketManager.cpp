/*
 * Keeps a queue of pooled rockets on the pod, launches the front one and refills the queue when it
 * runs out. Aim_Head starts a Fire step whenever _canFire is set; Fire then reloads, skips or
 * launches, and _canFire stays off until that step or the reload is over. A launched rocket leaves
 * the queue and goes its own way through BulletFlightPath, LaunchWithParabola and Explosion, which
 * returns it to the pool. A rocket can be cleared during any wait, so its loan is tested again
 * before it is used.
 */
#include "game/mecha/PWRocketManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Tween.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/Constants.h"
#include "game/core/ShotPool.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/enemies/EnemyState.h"

namespace game {

namespace {
constexpr float kLoadSlide = 0.5f;     // the rockets loaded at mounting slide into place
constexpr float kReloadSlide = 0.2f;   // a reloaded rocket
constexpr float kTurnLift = 3.6f;
constexpr float kBlastHold = 1.0f;
constexpr float kBigBlastHold = 1.5f;
}  // namespace

// --- loading -----------------------------------------------------------------------------------

void PWRocketManager::InitAtStart() {
    LoadRockets();
    InitWeaponData();
    InitState();
    InitData_RecoilAnime();
}

// Adds nothing if the storage point is unset or the pool gives no rocket, so the queue can be
// shorter than the list of points.
void PWRocketManager::MakeRocket(size_t i, float slide) {
    if (!RocketStoragePoints[i]) return;
    // A rocket that flew before came back as a player bullet: untagged again while it is loaded.
    vk::PoolLoan rocket =
        ShotPool::Take(PFBullet, &transform(), [](vk::GameObject& r) { r.SetTag(ModelTag::Untagged); });
    if (!rocket) return;
    vk::Transform& t = rocket->transform();
    // Local positions can be copied as they are because the rocket and the points are all children
    // of the pod.
    t.SetLocalPosition(RocketStoragePoints[i]->LocalPosition());
    t.SetLocalEulerAngles(glm::vec3(0.0f));
    ExistRockets.push_back(rocket);
    if (i < RocketShowPoints.size() && RocketShowPoints[i])
        vk::tween::LocalMove(t, RocketShowPoints[i]->LocalPosition(), slide);
}

void PWRocketManager::LoadRockets() {
    ExistRockets.clear();
    if (RocketShowPoints.size() < RocketStoragePoints.size())
        vk::log::Error(DebugName() + ": " + std::to_string(RocketShowPoints.size()) + " rest points for " +
                       std::to_string(RocketStoragePoints.size()) + " rockets; the others stay where they are made");
    for (size_t i = 0; i < RocketStoragePoints.size(); ++i) MakeRocket(i, kLoadSlide);
}

// The pod must not fire while this runs, as the queue already holds rockets before the last is
// made. With a FireInterval of 3 and four storage points it takes 4 * 1 + 0.3 = 4.3 s; an unset
// point still costs its wait.
vk::Routine PWRocketManager::LoadInGame() {
    _canFire = false;
    for (size_t i = 0; i < RocketStoragePoints.size(); ++i) {
        MakeRocket(i, kReloadSlide);
        co_await vk::WaitForSeconds(FireInterval / 3.0f);
    }
    co_await vk::WaitForSeconds(FireInterval / 10.0f);
    _canFire = true;
}

void PWRocketManager::ReturnLoadedRockets() {
    for (const vk::PoolLoan& rocket : ExistRockets) ShotPool::Return(rocket);
    ExistRockets.clear();
}

// Reloads start here so that reload_ holds the handle Fire asks before it makes the pod ready.
void PWRocketManager::StartReload() { reload_ = StartRoutine(LoadInGame()); }

void PWRocketManager::FixLoadProb() {
    vk::log::Warning("Fix Load Problem");
    // The rockets left must go first: the reload makes one for every storage point and would
    // double them up.
    ReturnLoadedRockets();
    StartReload();
}

void PWRocketManager::OnReviveCalled() {
    ReturnLoadedRockets();
    StartReload();
}

// --- firing ------------------------------------------------------------------------------------

void PWRocketManager::Aim_Head() {
    // Fire clears _canFire before its first wait, which keeps the next frames from starting a
    // second step.
    if (_canFire) StartRoutine(Fire());
}

vk::Routine PWRocketManager::Fire() {
    vk::log::Info("Fire Rocket");
    _canFire = false;
    if (ExistRockets.empty()) {
        // _canFire stays off here; LoadInGame sets it once the pod is full.
        StartReload();
        co_return;
    }
    if (!target) {
        // Ready again at once, so the next call looks for a target anew.
        _canFire = true;
        co_return;
    }
    // Not awaited, since the flight outlasts the pause between launches: that pause is
    // FireInterval / 3, or 1 s for an interval of 3.
    StartRoutine(BulletFlightPath(target));
    co_await vk::WaitForSeconds(FireInterval / 3.0f);
    // A launch that found its rocket gone started a reload, which says when the pod is ready.
    if (!reload_.IsRunning()) _canFire = true;
}

vk::Routine PWRocketManager::BulletFlightPath(std::shared_ptr<EnemyState> bulletTarget) {
    if (ExistRockets.empty() || !bulletTarget) co_return;
    if (!ExistRockets.front()) {
        FixLoadProb();
        co_return;
    }
    if (_firePointFlag >= int(FirePoint.size()) || !FirePoint[_firePointFlag]) co_return;   // logged at set-up
    // A copy of the loan, because the queue's own entry is erased below.
    vk::PoolLoan rocket = ExistRockets.front();
    vk::Transform& muzzle = *FirePoint[_firePointFlag];
    rocket->transform().SetPositionAndRotation(muzzle.Position(), muzzle.Rotation());
    // Used only by a homing arc, as the point to fall back on. The target the pod has now goes
    // before the one passed in.
    const glm::vec3 fixPos = (target ? target : bulletTarget)->enemyCenterPosInWorld;

    // Done before the first wait, so that the next firing step finds the next rocket in front.
    ExistRockets.erase(ExistRockets.begin());
    BarrelFlagMove();
    vk::tween::KillTweensOf(*rocket);   // a rocket still sliding into place leaves from the muzzle
    // Off the pod, or the mecha's movement would drag the rocket along.
    rocket->transform().SetParent(nullptr, true);
    rocket->SetTag(ModelTag::BulletPlayer);   // from now on cleared with the other bullets
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get()) sounds->PlayAudio(AudioIndex::MissileFire);
    SetChildActive(*rocket, ModelName::PBulletFX_Flame, true);

    // Boost, then the turn: each move is speed * dt * dt along the rocket's forward axis, one at
    // once and then one at the end of every frame.
    auto move = [&rocket] {
        // At 60 frames a second a move is 1300 / 3600, about 0.36 units, so the boost covers some
        // 22. The loops add up the same dt that moved the rocket, and test the rocket before each
        // call because nothing here does.
        const float dt = vk::Time::DeltaTime();
        vk::Transform& t = rocket->transform();
        t.SetPosition(t.Position() + t.Forward() * (kBoostSpeed * dt * dt));
        return dt;
    };
    for (float timer = 0.0f; timer < kBoostSeconds;) {
        if (!rocket) co_return;
        timer += move();
        co_await vk::WaitForEndOfFrame();
    }
    if (!rocket) co_return;
    {
        const glm::vec3 r = rocket->transform().Position();
        const glm::vec3 c = bulletTarget->enemyCenterPosInWorld;
        // Looks at a point a tenth of the way to the target and 3.6 higher. For a target 50 ahead
        // at the same height that is 5 ahead and 3.6 up, so the nose rises by about 36 degrees
        // into the arc.
        vk::tween::LookAt(rocket->transform(), r + (c - r) * 0.1f + glm::vec3(0.0f, kTurnLift, 0.0f), kTurnSeconds);
    }
    for (float timer = 0.0f; timer < kTurnSeconds;) {
        if (!rocket) co_return;
        timer += move();
        co_await vk::WaitForEndOfFrame();
    }
    if (!rocket) co_return;
    // The target's centre is read afresh here, so a plain arc ends where the target stands after
    // the turn, not where it stood at launch.
    StartRoutine(LaunchWithParabola(rocket->transform().Position(), bulletTarget->enemyCenterPosInWorld, fixPos, rocket));
}

vk::Routine PWRocketManager::LaunchWithParabola(glm::vec3 start, glm::vec3 end, glm::vec3 fixPos,
                                                vk::PoolLoan bullet) {
    // Settled once for the arc: an upgrade in mid-flight changes neither the path nor the time,
    // though Explosion will still use the new damage and the big blast. A BulletFlightTime of 2
    // gives a homing rocket 1 s.
    const bool homing = IsUltimateWeapon;
    const float flight = homing ? BulletFlightTime * 0.5f : BulletFlightTime;
    if (homing) {
        // Homes on whatever the pod is targeting now, or on the point it was launched at.
        vk::Ref<PWRocketManager> pod = this;
        StartArc(bullet, start, [pod, fixPos] {
            const PWRocketManager* p = pod.Get();
            // Asked anew on each call, so the end point can move to another enemy during the
            // flight.
            if (p && p->target && !p->target->EnemyIsDead()) return p->target->enemyCenterPosInWorld;
            return fixPos;
        }, kArcHeight, flight);
    } else {
        StartArc(bullet, start, [end] { return end; }, kArcHeight, flight);
    }
    // The extra 0.1 s lets the arc finish before the blast reads the rocket's position.
    co_await vk::WaitForSeconds(flight + 0.1f);
    co_await StartRoutine(Explosion(bullet));
    co_await vk::NextFrame();
}

vk::Routine PWRocketManager::Explosion(vk::PoolLoan bullet) {
    if (!bullet) co_return;
    SetChildActive(*bullet, ModelName::PBulletSelf, false);
    SetChildActive(*bullet, ModelName::PBulletFX_Flame, false);
    const bool big = IsUltimateWeapon;
    SetChildActive(*bullet, big ? ModelName::PBulletFX_UltraExplosion : ModelName::PBulletFX_Explosion, true);
    const glm::vec3 at = bullet->transform().Position();
    if (GameAudioManager* sounds = GameAudioManager::Instance.Get()) sounds->PlayAudio(AudioIndex::Explode, at);

    // Damage once per tagged collider in reach; a tank whose hull is several colliders, once.
    BlastedTanks blasted;
    for (vk::Collider* c : vk::Physics::OverlapSphere(at, DamageRadius)) {
        // The list was gathered before any damage, and a hit earlier in the loop may have removed
        // a later entry.
        if (!c || !c->IsAlive()) continue;
        vk::GameObject& other = c->gameObject();
        if (other.CompareTag(ModelTag::Enemy)) {
            if (auto* soldier = other.GetComponent<EnemyManagerBaseHuman>())
                soldier->GetDamage(Damage, at - c->transform().Position());
            else
                vk::log::Error("\"" + other.Name() + "\" is tagged Enemy but has no soldier component");
        } else if (other.CompareTag(ModelTag::EnemyTank)) {
            // The tagged collider may sit on a part of the tank, so the component is looked for
            // upwards; a soldier has it on the collider's own object.
            if (auto* tank = other.GetComponentInParent<EnemyManagerBaseTank>()) {
                if (blasted.First(tank)) tank->GetDamage(Damage);
            } else {
                vk::log::Error("\"" + other.Name() + "\" is tagged EnemyTank but has no tank component above it");
            }
        } else if (other.CompareTag(ModelTag::HouseFrag)) {
            // Hands the fragment over to the physics, which can move it from now on.
            if (auto* body = other.GetComponent<vk::Rigidbody>()) body->SetKinematic(false);
        }
    }
    co_await vk::WaitForSeconds(big ? kBigBlastHold : kBlastHold);
    ShotPool::Return(bullet);
}

void PWRocketManager::UpgradeWeaponToUltimate() {
    // NumberPerFire grows by addition, so a second pass would raise it again.
    if (IsUltimateWeapon) return;
    Damage = kUltimateDamage;
    IntervalPerFire = 0.5f;
    IsUltimateWeapon = true;
    NumberPerFire += 2;
}

}  // namespace game
