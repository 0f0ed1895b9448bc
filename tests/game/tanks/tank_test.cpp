// The tank base: set-up from the record, driving, aiming, death with its coin, the wreck, and the
// mecha's weapons hitting tanks.
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "game/core/EventChannels.h"
#include "game/core/GeometryUtils.h"
#include "game/mecha/PlayerWeaponBase.h"
#include "tests/game/tanks/TankWorld.h"

namespace tank_test {
namespace {

using game::EnemyManagerGatlin;
using game::ModelGamePlay;
using game::ModelTag;

constexpr float kRad2Deg = 57.29578f;

// Elevation in degrees of a transform's forward.
float Elevation(const vk::Transform& t) { return std::asin(glm::clamp(t.Forward().y, -1.0f, 1.0f)) * kRad2Deg; }

// Values are written into the record before the tank is made, because the template copies the
// record as it stands when the tank is built. What follows the first frame can then be traced back
// to these lines.
TEST_F(World, FirstFrameCopiesTheRecordAndRegistersOneRecord) {
    record.HitPoint = 40;
    record.AttackInterval = 2.5f;
    record.AttackNumPerFire = 3;
    record.IntervalPerFire = 0.25f;
    record.Damage = 20;
    record.DamageRadius = 6.0f;
    record.Accuracy = 0.7f;
    record.AttackRadius = 12.0f;
    record.AttackPos = 4.0f;
    record.IsFireWhileMove = true;
    record.MoveSpeed = 2.0f;
    record.WeaponSupportRotateSpeed = 90.0f;
    record.BulletSpeed = 33.0f;
    record.BulletFlightTime = 1.5f;
    record.ExpCarry = 7;
    // About 60 units away, far outside the attack radius of 12, so the first frame leaves the tank
    // in its Move state.
    PlaceMecha({0.0f, 0.0f, 60.0f});
    shape.muzzles = 3;
    auto& tank = Tank<EnemyManagerGatlin>({5.0f, 0.0f, 0.0f});
    // Taking the tank from the pool is not enough: its state record is made, and entered with the
    // spawner, in its first frame. Code that reads the state earlier finds it empty.
    EXPECT_FALSE(tank.state) << "no record before the first frame";
    EXPECT_TRUE(spawner->enemies.empty());
    engine.Frame(kDt);

    EXPECT_EQ(tank.HitPoint, 40);
    EXPECT_EQ(tank.AttackInterval, 2.5f);
    EXPECT_EQ(tank.AttackNumPerFire, 3.0f);
    EXPECT_EQ(tank.IntervalPerFire, 0.25f);
    EXPECT_EQ(tank.Damage, 20);
    EXPECT_EQ(tank.DamageRadius, 6.0f);
    EXPECT_EQ(tank.Accuracy, 0.7f);
    EXPECT_EQ(tank.AttackRadius, 12.0f);
    EXPECT_EQ(tank.AttackPos, 4.0f);
    EXPECT_TRUE(tank.IsFireWhileMove);
    EXPECT_EQ(tank.MoveSpeed, 2.0f);
    EXPECT_EQ(tank.WeaponSupportRotateSpeed, 90.0f);
    EXPECT_EQ(tank.BulletSpeed, 33.0f);
    EXPECT_EQ(tank.BulletFlightTime, 1.5f);
    EXPECT_EQ(tank.Exp, 7);
    EXPECT_EQ(tank.FireFlagMaxValue(), 3);

    ASSERT_EQ(spawner->enemies.size(), 1u);
    const auto& entry = spawner->enemies[0];
    // The registry and the tank share one record object, so damage taken through the tank shows in
    // the spawner's list without copying.
    EXPECT_EQ(entry, tank.state);
    EXPECT_EQ(entry->EManager.Get(), &tank);
    // The record follows the body, not the root, because the body is the part that drives.
    EXPECT_EQ(entry->enemyTrans.Get(), tank.Body.Get());
    EXPECT_EQ(entry->Health(), 40);
    EXPECT_FALSE(entry->EnemyIsDead());
    EXPECT_FALSE(entry->EnemyIsLocked());

    EXPECT_TRUE(tank.CompareTag(ModelTag::EnemyTank));
    EXPECT_TRUE(tank.Body->gameObject().CompareTag(ModelTag::EnemyTank));
    EXPECT_FALSE(tank.Body->gameObject().GetComponent<vk::Rigidbody>()->UseGravity());
    EXPECT_TRUE(tank.AliveTank->gameObject().ActiveSelf());
    EXPECT_FALSE(tank.DeadTank->gameObject().ActiveSelf());
    EXPECT_EQ(tank.currFSMState, game::EnemyFSMState::Move);
    EXPECT_TRUE(tank.ReSpawn);
}

// The record asks for shots 0.5 s apart, so the 0 read back shows that the tank replaces the
// interval when it has no barrel to fire from. The mecha stands 10 away, inside the radius of 30,
// so a volley really is attempted and logged rather than never started.
TEST_F(World, WithoutAMuzzleTheVolleyHasNoIntervalAndItsShotsAreSkipped) {
    record.AttackRadius = 30.0f;
    record.AttackInterval = 1.0f;
    PlaceMecha({0.0f, 0.0f, 10.0f});
    shape.muzzles = 0;
    auto& tank = Tank<EnemyManagerGatlin>({0.0f, 0.0f, 0.0f});
    Run(0.5f);
    EXPECT_EQ(tank.IntervalPerFire, 0.0f);
    EXPECT_EQ(tank.FireFlagMaxValue(), 0);
    EXPECT_TRUE(Shots::made.empty());
    EXPECT_GE(log.Count("no muzzle 0"), 1);
}

// At 4 units a second for 2 s the body covers 8 units on the diagonal, so about 5.66 on x and on
// z. The target is some 42 units off, which keeps the tank outside its attack radius of 1 and
// driving throughout.
TEST_F(World, DrivesAtItsTargetKeepingItsStartHeightWhileTheRootStays) {
    record.MoveSpeed = 4.0f;
    PlaceMecha({30.0f, 0.0f, 30.0f});
    // Spawned on a rise: the body keeps the height it started at.
    auto& tank = Tank<EnemyManagerGatlin>({0.0f, 1.5f, 0.0f});
    Run(2.0f);
    const glm::vec3 p = tank.Body->Position();
    EXPECT_EQ(p.y, 1.5f);
    EXPECT_NEAR(p.x, 8.0f / std::sqrt(2.0f), 0.15f);
    EXPECT_NEAR(p.z, 8.0f / std::sqrt(2.0f), 0.15f);
    // Only the body moves; the root stays at the spawn point. Anything that wants the tank's place
    // in the world has to read the body.
    EXPECT_EQ(tank.transform().Position(), glm::vec3(0.0f, 1.5f, 0.0f));

    // The record is refreshed at the start of each pass, before that pass's move.
    const glm::vec3 before = p - tank.Body->Forward() * (4.0f * kDt);
    EXPECT_NEAR(tank.state->enemyPivotPos.x, before.x, 1e-3f);
    EXPECT_NEAR(tank.state->enemyPivotPos.z, before.z, 1e-3f);
    EXPECT_NEAR(tank.state->distanceToPlayer, game::Calculate2D::Distance2D(before, {30.0f, 0.0f, 30.0f}), 1e-3f);
    // The centre is the start height of 1.5 plus the 0.75 at which the body's box, and so the aim
    // point, is centred.
    EXPECT_NEAR(tank.state->enemyCenterPosInWorld.y, 1.5f + 0.75f, 1e-4f);
}

TEST_F(World, TurretStandsOnItsMountAndFacesTheTargetAtOnce) {
    PlaceMecha({-12.0f, 0.0f, 5.0f});
    auto& tank = Tank<EnemyManagerGatlin>({0.0f, 0.0f, 0.0f});
    engine.Frame(kDt);
    // The turret is a sibling of the body under "Alive", not its child, so the hierarchy does not
    // carry it along. The tank has to place it on the mount, 1.25 up, itself.
    const glm::vec3 turret = tank.WeaponSupport->Position();
    EXPECT_NEAR(glm::distance(turret, tank.WeaponSupportPoint->Position()), 0.0f, 1e-5f);
    // The wanted direction is flat: the turret takes the heading only, and height is left to the
    // barrels.
    const glm::vec3 want = glm::normalize(glm::vec3(-12.0f - turret.x, 0.0f, 5.0f - turret.z));
    EXPECT_NEAR(glm::dot(tank.WeaponSupport->Forward(), want), 1.0f, 1e-5f);
}

// Barrels pitch towards the target (the rocket launcher's towards the top of its lob) within
// their limits; the turret and the barrels stand 1.25 above the ground, 0.5 ahead of the root.
struct BarrelCase {
    const char* name;
    Kind kind;
    float targetRise;      // the target's aim point above the barrel
    // Lowest pitch in x and highest in y, in degrees; positive is up.
    glm::vec2 limits;
    float elevation;       // degrees the barrel settles at
};

class BarrelPitch : public World, public ::testing::WithParamInterface<BarrelCase> {};

TEST_P(BarrelPitch, SettlesAtTheElevationWithinItsLimits) {
    const BarrelCase& c = GetParam();
    shape.barrelLimits = c.limits;
    // The aim point is 1 above the mecha's feet and 19.5 ahead of the barrel.
    PlaceMecha({0.0f, 1.25f + c.targetRise - 1.0f, 20.0f});
    // The limits must already be in the shape here, since the parts are built from it while the
    // tank is made.
    auto& tank = Make(c.kind, {0.0f, 0.0f, 0.0f});
    Run(12.0f);
    // The mecha is 20 away and the attack radius is 1, so this also shows that barrels aim while
    // the tank is not attacking.
    ASSERT_EQ(tank.currFSMState, game::EnemyFSMState::Move);
    EXPECT_NEAR(Elevation(*tank.GunBarrel[0]), c.elevation, 0.05f);
    EXPECT_NEAR(tank.GunBarrel[0]->Forward().x, 0.0f, 1e-4f) << "the barrel keeps the turret's heading";
}

// The direct-fire angles are the arctangent of rise over 19.5: a rise of 3 gives 8.746 degrees, 30
// would give about 57 and stops at 30, and -5 would give about -14.4 and stops at -10. The two
// launcher cases differ only in the upper limit, which leaves 45.72 alone at 60 and cuts it at 30.
INSTANTIATE_TEST_SUITE_P(
    Tanks, BarrelPitch,
    ::testing::Values(BarrelCase{"Level", Kind::Gatlin, 0.0f, {-10.0f, 30.0f}, 0.0f},
                      BarrelCase{"Above", Kind::Gatlin, 3.0f, {-10.0f, 30.0f}, 8.746f},
                      BarrelCase{"FarAboveStopsAtTheHighest", Kind::Gatlin, 30.0f, {-10.0f, 30.0f}, 30.0f},
                      BarrelCase{"BelowStopsAtTheLowest", Kind::Apocalypse, -5.0f, {-10.0f, 30.0f}, -10.0f},
                      BarrelCase{"LauncherRisesToTheTopOfItsLob", Kind::Rocket, 0.0f, {0.0f, 60.0f}, 45.72f},
                      BarrelCase{"LauncherWithinItsLimits", Kind::Rocket, 0.0f, {0.0f, 30.0f}, 30.0f}),
    [](const ::testing::TestParamInfo<BarrelCase>& info) { return std::string(info.param.name); });

TEST_F(World, DamageKillsOnceWithOneCoinAndExperienceAtTheBody) {
    record.HitPoint = 30;
    record.MoveSpeed = 3.0f;
    PlaceMecha({0.0f, 0.0f, 40.0f});
    auto& tank = Tank<EnemyManagerGatlin>({4.0f, 0.0f, 0.0f});
    // A second of driving takes the body away from the root, so the later checks can tell an orb
    // dropped at the body from one dropped at the spawn point.
    Run(1.0f);
    const auto entry = tank.state;
    // Locked on purpose, so that the unlocking on death can be seen.
    entry->LockEnemy();
    const int coins = ModelGamePlay::CoinNum.Value();

    tank.GetDamage(10);
    EXPECT_EQ(entry->Health(), 20);
    EXPECT_FALSE(entry->EnemyIsDead());
    const float distance = entry->distanceToPlayer;
    const glm::vec3 at = tank.Body->Position();
    // 25 is more than the 20 left, and health stops at 0 instead of going negative.
    tank.GetDamage(25);
    EXPECT_EQ(entry->Health(), 0);
    EXPECT_TRUE(entry->EnemyIsDead());
    EXPECT_FALSE(entry->EnemyIsLocked());
    EXPECT_EQ(entry->distanceToPlayer, distance) << "a dead tank keeps its last distance";
    EXPECT_FALSE(tank.AliveTank->gameObject().ActiveSelf());
    EXPECT_TRUE(tank.DeadTank->gameObject().ActiveSelf());
    // Death clears the tag on the root only. The body keeps its tag, but it sits under the "Alive"
    // part, which is now switched off.
    EXPECT_TRUE(tank.CompareTag(ModelTag::Untagged));
    EXPECT_TRUE(tank.Body->gameObject().CompareTag(ModelTag::EnemyTank));
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins + 1);
    ASSERT_EQ(experience->ExpList().size(), 1u);
    EXPECT_EQ(experience->ExpList()[0].expValue, 6);
    EXPECT_EQ(experience->ExpList()[0].expTrans->Position(), at);

    // A dead tank takes no more damage and dies no second time.
    tank.GetDamage(5);
    // Calling the death directly is guarded as well, so neither way in pays a second coin or drops
    // a second orb.
    tank.TankDead();
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins + 1);
    EXPECT_EQ(experience->ExpList().size(), 1u);

    Run(0.5f);
    EXPECT_EQ(tank.Body->Position(), at) << "a wreck does not drive";
    // The wreck shows where the body was when the tank died.
    EXPECT_LE(glm::distance(tank.DeadTank->Position(), at), 1e-4f);
}

TEST_F(World, CoinOfAKillHoldsAtTheTopOfTheIntRange) {
    record.HitPoint = 10;
    PlaceMecha({0.0f, 0.0f, 40.0f});
    auto& tank = Tank<EnemyManagerGatlin>({4.0f, 0.0f, 0.0f});
    Run(1.0f);
    // Set just before the kill: one more coin would overflow a signed int, which is undefined
    // behaviour in C++, so the count has to stay where it is.
    ModelGamePlay::CoinNum.SetValue(std::numeric_limits<int>::max());
    tank.GetDamage(20);
    EXPECT_TRUE(tank.state->EnemyIsDead());
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), std::numeric_limits<int>::max());
}

TEST_F(World, WreckSinksAfterThreeSecondsAndIsGoneAfterFiveAndAHalf) {
    PlaceMecha({0.0f, 0.0f, 40.0f});
    auto& tank = Tank<EnemyManagerGatlin>({0.0f, 0.0f, 0.0f});
    engine.Frame(kDt);
    vk::Ref<vk::GameObject> object = &tank.gameObject();
    // The record is held separately because the tank reference dangles once the object has been
    // destroyed; after that only this copy and the registry may be read.
    const auto entry = tank.state;
    tank.TankDead();
    // The runs add up to 2.95, 5.05, 5.35 and 5.55 s after death, which brackets the start of
    // sinking, its end 3 units down, and the removal. The root itself sinks.
    Run(2.95f);
    EXPECT_EQ(object->transform().Position().y, 0.0f);
    Run(2.1f);
    ASSERT_TRUE(object);
    EXPECT_NEAR(object->transform().Position().y, -3.0f, 1e-4f);
    Run(0.3f);
    ASSERT_TRUE(object);
    Run(0.2f);
    EXPECT_FALSE(object) << "destroyed 5.5 s after death";
    ASSERT_EQ(spawner->enemies.size(), 1u) << "the registry keeps the record";
    EXPECT_EQ(spawner->enemies[0], entry);
    // The tank was killed without any damage, so being dead is a flag of its own and does not
    // follow from the health.
    EXPECT_TRUE(entry->EnemyIsDead());
}

TEST_F(World, KilledMidVolleyFiresNoMoreWhileItsBulletFliesOn) {
    record.AttackRadius = 30.0f;
    record.AttackNumPerFire = 3;
    record.IntervalPerFire = 0.5f;
    record.BulletSpeed = 2.0f;
    PlaceMecha({0.0f, 0.0f, 25.0f});
    auto& tank = Tank<EnemyManagerGatlin>({0.0f, 0.0f, 0.0f});
    // The target is in range from the start, so the first shot is out by now and the second, 0.5 s
    // after it, is not.
    Run(0.25f);
    ASSERT_EQ(Shots::made.size(), 1u);
    tank.TankDead();
    // Long enough for both remaining shots to have come due. The interval of 100 s between volleys
    // rules out a new one, so the count can only grow if the dead tank goes on firing.
    Run(1.5f);
    EXPECT_EQ(Shots::made.size(), 1u);
    ASSERT_EQ(Bullets().size(), 1u);
    // At 2 units a second, 1.5 s adds 3 units to what the bullet had already flown before the
    // kill.
    EXPECT_GT(Bullets()[0]->transform().Position().z, Shots::made[0].position.z + 3.0f) << "it flies on";
}

TEST_F(World, EndOfRunFreezesTheTankAndItsShotsGoWithIt) {
    record.AttackRadius = 30.0f;
    record.BulletSpeed = 2.0f;
    PlaceMecha({0.0f, 0.0f, 25.0f});
    auto& tank = Tank<EnemyManagerGatlin>({0.0f, 0.0f, 0.0f});
    Run(0.5f);
    ASSERT_EQ(Bullets().size(), 1u);
    vk::Ref<vk::GameObject> object = &tank.gameObject();
    vk::Ref<vk::GameObject> bullet = Bullets()[0];
    // Fetched while the tank exists; the pointer may be used only until the next frame, in which
    // the tank is destroyed.
    vk::Rigidbody* body = tank.Body->gameObject().GetComponent<vk::Rigidbody>();

    game::GameFailEvent::Trigger();
    // The freeze happens inside the trigger call, before any frame runs.
    EXPECT_EQ(body->Constraints(), vk::RigidbodyConstraints::FreezeAll);
    engine.Frame(kDt);
    EXPECT_FALSE(object) << "the spawner destroys every enemy at the end of a run";
    EXPECT_TRUE(Ended(bullet));
}

// Reaches the mecha's weapon base's hit test and blast.
class WeaponProbe : public game::PlayerWeaponBase {
public:
    using PlayerWeaponBase::DamageInRadius;
    using PlayerWeaponBase::HitObject;
};

TEST_F(World, MechaBulletsDamageTanksAndBlastsKillThemOutright) {
    record.HitPoint = 30;
    PlaceMecha({0.0f, 0.0f, -40.0f});
    auto& shot = Tank<EnemyManagerGatlin>({0.0f, 0.0f, 10.0f});
    auto& blasted = Tank<EnemyManagerGatlin>({20.0f, 0.0f, 10.0f});
    engine.Frame(kDt);
    auto& weapon = vk::GameObject::Create("Weapon").AddComponent<WeaponProbe>();
    weapon.Damage = 12;
    const int coins = ModelGamePlay::CoinNum.Value();

    // The body's box reaches from z 8.5 to 11.5 once the tank has turned to the mecha.
    const glm::vec3 start = shot.Body->Position() + glm::vec3(0.0f, 0.75f, -1.8f);
    // The start lies at z 8.2, 0.3 short of the box's near face, so a reach of 0.5 touches it.
    // Three hits of 12 take the health from 30 to 18, to 6, and then to 0.
    EXPECT_TRUE(weapon.HitObject(start, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_EQ(shot.state->Health(), 18);
    EXPECT_TRUE(weapon.HitObject(start, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_TRUE(weapon.HitObject(start, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_TRUE(shot.IsDead());
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins + 1);
    engine.Frame(kDt);
    EXPECT_FALSE(weapon.HitObject(start, {0.0f, 0.0f, 1.0f}, 0.5f)) << "the wreck is not hit";

    weapon.DamageRadius = 2.0f;
    weapon.DamageInRadius(blasted.Body->Position() + glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_TRUE(blasted.IsDead());
    // Code that asks whether a tank is dead must therefore not go by its health.
    EXPECT_EQ(blasted.state->Health(), 30) << "a blast kills whatever the health";
    weapon.DamageInRadius(blasted.Body->Position() + glm::vec3(0.0f, 0.5f, 0.0f));
    // One coin for each of the two tanks: the second blast on the same wreck adds nothing.
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins + 2);

    Box(ModelTag::EnemyTank, {0.0f, 1.0f, -20.0f});
    // An object that carries the tag but no tank still counts as a hit, so the call returns true;
    // it is logged and nothing is damaged.
    EXPECT_TRUE(weapon.HitObject({0.0f, 1.0f, -20.8f}, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_EQ(log.Count("has no tank component"), 1);
}

}  // namespace
}  // namespace tank_test
