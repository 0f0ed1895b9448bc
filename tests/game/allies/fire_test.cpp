// An allied unit in a fight: its volleys and muzzles, its bullets' hits and blasts, the damage it
// takes from enemies, and its death back to the pool.
#include "content/templates/tanks.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "tests/game/allies/AllyWorld.h"

namespace ally_test {
namespace {

using game::ModelGamePlay;
using game::ModelTag;
using game::SupportingForceFSMState;

// A rifleman whose hit test and blast can be called directly.
class OpenRifle : public game::SFHuman_Rifle {
public:
    using SupportingForceBase::DamageInRadius;
    using SupportingForceBase::HitObject;
};
// Registered under its own name, so tests that take kRifle still get the plain class.
inline constexpr const char* kOpenRifle = "Test SF Open Rifle";

class Fire : public World {
protected:
    // The field is already loaded by World's constructor. Adding a template this late works
    // because it is looked up by name when a unit is taken.
    Fire() { RegisterSoldier<OpenRifle>(kOpenRifle, game::SupportingForceType::HumanRifle); }

    // A unit of the named kind off to the side of the mecha, an enemy straight ahead of it, and
    // the unit's choice made.
    game::SupportingForceBase* Engage(const char* kind, float enemyAhead) {
        // At x = 6 the mecha, which stands at the origin, is out of the line of fire. The two
        // frames let both sides finish starting before the signal. No frame follows it, so the
        // unit returns with a target chosen and no shot fired.
        game::SupportingForceBase* u = TakeUnit(kind, {6.0f, 0.0f, 0.0f});
        enemy = Enemy({6.0f, 0.0f, enemyAhead});
        Frames(2);
        Signal();
        return u;
    }
    // Needs enemy to be set and started, which Engage takes care of; other tests assign it
    // themselves and run frames.
    int EnemyHealth() const { return enemy->state->Health(); }

    game::EnemyManagerBaseHuman* enemy = nullptr;
};

TEST_F(Fire, AVolleyLeavesFromOneMuzzleAndTheNextVolleyFromTheNext) {
    // Tuning is changed before Engage, because units copy it when they are built.
    tuning.muzzles = 2;
    tuning.record.BulletNumPerAttack = 3;
    tuning.record.IntervalPerBullet = 0.1f;
    tuning.record.AttackInterval = 2.0f;
    game::SupportingForceBase* u = Engage(kRifle, 4.0f);
    Run(0.5f);
    ASSERT_EQ(Record::shots.size(), 3u);
    // Shots can leave on frame boundaries alone, so a gap may be off by up to one frame.
    EXPECT_NEAR(Record::shots[1] - Record::shots[0], 0.1, kDt);
    EXPECT_NEAR(Record::shots[2] - Record::shots[1], 0.1, kDt);
    // The index moves on before the volley: from 0 to 1 for the first, then round to 0 for the
    // second.
    EXPECT_EQ(u->FireFlag(), 1) << "the first volley of a unit with two muzzles uses muzzle 1";
    EXPECT_FALSE(u->CanFire());

    Run(2.0f);
    ASSERT_EQ(Record::shots.size(), 6u);
    // Volleys start 2.0 s apart. Counted from the last bullet, 0.2 s into the volley, the second
    // would come about 2.2 s after the first, well outside the two frames allowed.
    EXPECT_NEAR(Record::shots[3] - Record::shots[0], 2.0, 2 * kDt) << "the interval runs from the volley's start";
    EXPECT_EQ(u->FireFlag(), 0);
}

// The lost points follow from Damage = 3: a direct hit costs 3, and with a blast radius the same
// hit costs 3 + 3 = 6.
struct BlastCase {
    const char* name;
    float damageRadius;
    int lost;
};

class HitDamage : public Fire, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(HitDamage, AHitDealsTheDamageAndItsBlastDealsItAgain) {
    tuning.record.Damage = 3;
    tuning.record.DamageRadius = GetParam().damageRadius;
    // Longer than the whole test, so one shot accounts for all the damage.
    tuning.record.AttackInterval = 5.0f;
    Engage(kRifle, 4.0f);
    Run(0.5f);
    ASSERT_EQ(Record::shots.size(), 1u);
    EXPECT_EQ(EnemyHealth(), tuning.enemyHitPoint - GetParam().lost);
    // The spark lasts half a second, so 0.6 s more is enough for the bullet to go back.
    Run(0.6f);
    EXPECT_EQ(ActiveBullets(), 0) << "back in the pool after its spark";
}

INSTANTIATE_TEST_SUITE_P(Radius, HitDamage,
                         ::testing::Values(BlastCase{"NoBlast", 0.0f, 3}, BlastCase{"Blast", 2.0f, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fire, ABulletFliesThroughTheMechaAndOtherAlliesToItsTarget) {
    // The enemy is 16 away, beyond the default radius of 10. The flight takes about 16 / 40 = 0.4
    // s, well inside the second that is run.
    tuning.record.AttackRadius = 40.0f;
    tuning.record.AttackInterval = 5.0f;
    game::SupportingForceBase* u = TakeUnit(kRifle, {0.0f, 0.0f, -8.0f});
    // A box tagged as an ally stands across the line of fire ahead of the mecha, so the bullet has
    // to pass both.
    Box(ModelTag::SupportingForce, {0.0f, 1.0f, -4.0f}, {1.0f, 2.0f, 0.4f});
    enemy = Enemy({0.0f, 0.0f, 8.0f});   // the mecha stands half-way
    Frames(2);
    Signal();
    ASSERT_EQ(u->target, enemy->state);
    Run(1.0f);
    ASSERT_EQ(Record::shots.size(), 1u);
    EXPECT_EQ(EnemyHealth(), tuning.enemyHitPoint - 3);
}

TEST_F(Fire, AFastBulletHitsWhatLiesWithinItsStep) {
    // From the muzzle at z 0.6 the bullet stands at 3.1 and then 5.6, either side of the enemy at
    // 4.5. Checking its position alone would miss; the stretch between two positions has to be
    // tested.
    tuning.record.BulletSpeed = 160.0f;   // 2.5 a frame: one step short of the enemy, the next past it
    tuning.record.AttackInterval = 10.0f;
    Engage(kSniper, 4.5f);
    Run(0.5f);
    ASSERT_EQ(Record::shots.size(), 1u);
    EXPECT_EQ(EnemyHealth(), tuning.enemyHitPoint - 3);
}

TEST_F(Fire, ABulletThatHitsNothingEndsAfterFourSeconds) {
    tuning.record.AttackInterval = 10.0f;
    // Slow enough that in three frames the bullet covers less than a quarter of a unit, so the
    // enemy can be moved before it arrives.
    tuning.record.BulletSpeed = 5.0f;
    Engage(kRifle, 4.0f);
    Frames(3);
    ASSERT_EQ(Record::shots.size(), 1u);
    enemy->transform().SetPosition({30.0f, 0.0f, 4.0f});   // steps aside as the shot leaves
    // With the three frames before, this stops at about 3.85 s. The next run ends at about 4.75 s,
    // past the 4.5 s at which the spark is over.
    Run(3.8f);
    EXPECT_EQ(ActiveBullets(), 1);
    Run(0.9f);   // its four seconds and the half-second spark
    EXPECT_EQ(ActiveBullets(), 0);
    EXPECT_EQ(EnemyHealth(), tuning.enemyHitPoint);
}

TEST_F(Fire, AUnitWhoseTargetDiedBeforeItsVolleyRunsAndFiresNothing) {
    game::SupportingForceBase* u = Engage(kRifle, 4.0f);
    // Engage ran no frame after the signal, so the target dies before the volley can begin.
    enemy->GetDamage(1000);
    Frames(6);   // it keeps the dead target until the next signal, and every volley turns it back
    EXPECT_TRUE(Record::shots.empty());
    EXPECT_TRUE(u->CanFire()) << "no cooldown without a volley";
    Signal();
    EXPECT_EQ(u->target, nullptr);
    Frames(2);
    EXPECT_EQ(u->currFSMState, SupportingForceFSMState::Move);
}

TEST_F(Fire, ADyingUnitRecallsItsOwnBulletsOnly) {
    tuning.record.BulletNumPerAttack = 3;
    tuning.record.IntervalPerBullet = 0.05f;
    // In half a second the bullets travel half a unit at most, and the enemy is about 7 away, so
    // all six are still flying.
    tuning.record.BulletSpeed = 1.0f;   // they stay in flight
    tuning.record.AttackInterval = 10.0f;
    tuning.record.AttackRadius = 20.0f;
    game::SupportingForceBase* a = TakeUnit(kRifle, {6.0f, 0.0f, 0.0f});
    game::SupportingForceBase* b = TakeUnit(kRifle, {-6.0f, 0.0f, 0.0f});
    enemy = Enemy({0.0f, 0.0f, 4.0f});
    Frames(2);
    Signal();
    Run(0.5f);
    ASSERT_EQ(Record::shots.size(), 6u);
    ASSERT_EQ(ActiveBullets(), 6);
    a->GetDamage(1000);
    // No frame runs after the damage, so the recall has to happen within GetDamage itself.
    EXPECT_EQ(ActiveBullets(), 3);
    EXPECT_TRUE(a->BulletsInActive.empty());
    EXPECT_EQ(b->BulletsInActive.size(), 3u);
}

TEST_F(Fire, ADeadUnitReportsItsTypeSinksAndIsBackInThePoolThreeSecondsLater) {
    game::GameStartEvent::Trigger();   // the manager's counts exist from the run's start
    // TakeUnit bypasses the manager, which therefore has not counted this unit. The count is set
    // to 2 by hand so that one death visibly takes it to 1.
    manager->IncreaseOneTypeSFCurrAliveNum(game::SupportingForceType::HumanSniping, 2);
    game::SupportingForceBase* u = TakeUnit(kSniper, {6.0f, 0.0f, 0.0f});
    Frames(2);
    u->GetDamage(4);
    EXPECT_EQ(u->Health, 6);
    EXPECT_FALSE(u->IsDead());
    // Health goes from 10 to 6 and then to exactly 0, and zero already means dead.
    u->GetDamage(6);
    EXPECT_EQ(u->Health, 0);
    EXPECT_TRUE(u->IsDead());
    EXPECT_EQ(manager->GetCurrAliveSFNumByType(game::SupportingForceType::HumanSniping), 1);
    // Stops at about 2.9 s, just before the return to the pool; the next 0.2 s carries it past 3
    // s.
    Run(2.9f);
    EXPECT_TRUE(u->gameObject().ActiveSelf());
    EXPECT_LT(u->transform().Position().y, 0.0f) << "sinking from the second second";
    Run(0.2f);
    EXPECT_FALSE(u->gameObject().ActiveSelf());
}

// --- the hit test and the blast -----------------------------------------------------------------

struct TagCase {
    // The name labels the test instance, tag goes on the box, and hit is the result expected of
    // HitObject.
    const char* name;
    const char* tag;
    bool hit;
};

class HitByTag : public Fire, public ::testing::WithParamInterface<TagCase> {};

TEST_P(HitByTag, ActsOnTheFirstColliderMet) {
    // The unit stands far away so that its own collider cannot meet the ray.
    auto* u = TakeUnit<OpenRifle>(kOpenRifle, {-20.0f, 0.0f, -20.0f});
    // The near face is at z 10.25, and the ray runs from 10.0 to 10.5. The box is therefore within
    // reach in all the cases, and the tag alone decides the result.
    Box(GetParam().tag, {0.0f, 1.0f, 10.35f}, {1.0f, 1.0f, 0.2f});
    EXPECT_EQ(u->HitObject({0.0f, 1.0f, 10.0f}, {0.0f, 0.0f, 1.0f}, 0.5f), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(Tags, HitByTag,
                         ::testing::Values(TagCase{"Enemy", ModelTag::Enemy, true},
                                           TagCase{"EnemyTank", ModelTag::EnemyTank, true},
                                           TagCase{"Ground", ModelTag::Ground, true},
                                           TagCase{"Fragment", ModelTag::HouseFrag, true},
                                           TagCase{"Mecha", ModelTag::Player, false},
                                           TagCase{"Ally", ModelTag::SupportingForce, false},
                                           TagCase{"Untagged", ModelTag::Untagged, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fire, BelowTheGroundHeightIsAHitWithoutDamage) {
    auto* u = TakeUnit<OpenRifle>(kOpenRifle, {-20.0f, 0.0f, -20.0f});
    // Nothing stands at this spot, so height alone decides. The limit lies between -0.22, which is
    // still a miss, and -0.3.
    EXPECT_TRUE(u->HitObject({30.0f, -0.3f, 30.0f}, {0.0f, -1.0f, 0.0f}, 0.5f));
    EXPECT_FALSE(u->HitObject({30.0f, -0.22f, 30.0f}, {0.0f, -1.0f, 0.0f}, 0.5f));
}

TEST_F(Fire, HitsAndBlastsHurtEnemySoldiersAndTanks) {
    auto* u = TakeUnit<OpenRifle>(kOpenRifle, {-20.0f, 0.0f, -20.0f});
    Frames(2);
    enemy = Enemy({0.0f, 0.0f, 10.0f});
    vk::GameObject* tankObject = vk::PoolManager::Instance()->Take(content::TankTemplates::MG, {10.0f, 0.0f, 10.0f},
                                                                  glm::quat(1, 0, 0, 0));
    ASSERT_NE(tankObject, nullptr);
    auto* tank = tankObject->GetComponent<game::EnemyManagerBaseTank>();
    Frames(2);
    ASSERT_TRUE(tank && tank->state);
    const int tankHealth = tank->state->Health();

    // The length is the last argument: this ray runs from z 8 to 11 and meets the soldier at 10.
    // The one for the tank runs from 5 to 10.
    EXPECT_TRUE(u->HitObject({0.0f, 1.0f, 8.0f}, {0.0f, 0.0f, 1.0f}, 3.0f));
    EXPECT_EQ(EnemyHealth(), tuning.enemyHitPoint - 3);
    EXPECT_TRUE(u->HitObject({10.0f, 0.8f, 5.0f}, {0.0f, 0.0f, 1.0f}, 5.0f));
    EXPECT_EQ(tank->state->Health(), tankHealth - 3) << "the tank in the hull collider's parents";

    // Halfway between the soldier at x 0 and the tank at x 10, each about 5 away, so a radius of 7
    // reaches both.
    vk::GameObject& frag = Box(ModelTag::HouseFrag, {5.0f, 0.5f, 10.0f});
    auto& body = frag.AddComponent<vk::Rigidbody>();
    // Held still as kinematic; the blast is expected to release it, which makes the flag a sign of
    // whether the blast reached it.
    body.SetKinematic(true);
    // Set on the unit itself, because tuning no longer affects one that is already built.
    u->DamageRadius = 0.0f;
    u->DamageInRadius({5.0f, 0.5f, 10.0f});
    EXPECT_TRUE(body.IsKinematic()) << "no radius, no blast";
    u->DamageRadius = 7.0f;
    u->DamageInRadius({5.0f, 0.5f, 10.0f});
    EXPECT_FALSE(body.IsKinematic()) << "the fragment falls";
    // The total is the 3 from the direct hit plus 3 from the blast; the call with no radius added
    // nothing.
    EXPECT_EQ(EnemyHealth(), tuning.enemyHitPoint - 6);
    EXPECT_EQ(tank->state->Health(), tankHealth - 6);
}

// --- what enemies do to allies ------------------------------------------------------------------

TEST_F(Fire, EnemyBulletsAndBlastsHurtTheUnitTheyMeet) {
    game::SupportingForceBase* u = TakeUnit(kRifle, {6.0f, 0.0f, 10.0f});
    // Placed far off because its position plays no part: the hit test and blast below are given
    // their own coordinates.
    game::EnemyManagerBaseHuman* shooter = Enemy({-30.0f, 0.0f, -30.0f});
    Frames(2);
    shooter->Damage = 4;
    EXPECT_TRUE(shooter->HitObject({6.0f, 1.0f, 9.0f}, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_EQ(u->Health, 6);
    // The blast is centred about 1 from the unit, inside the radius of 2, and takes 4 again: 10,
    // then 6, then 2.
    shooter->DamageRadius = 2.0f;
    shooter->DamageInRadius({6.0f, 0.5f, 9.0f});
    EXPECT_EQ(u->Health, 2);

    u->GetDamage(2);
    ASSERT_TRUE(u->IsDead());
    // The same ray hit while the unit lived. Once dead it no longer stops enemy shots, although
    // its object is still there.
    EXPECT_FALSE(shooter->HitObject({6.0f, 1.0f, 9.0f}, {0.0f, 0.0f, 1.0f}, 0.5f)) << "a dead unit is untagged";
}

}  // namespace
}  // namespace ally_test
