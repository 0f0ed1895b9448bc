// An allied unit's life: its values at each spawn, its tags and aim point, its states and its
// choice of target from the enemy registry.
#include "tests/game/allies/AllyWorld.h"

namespace ally_test {
namespace {

using game::ModelGamePlay;
using game::SupportingForceFSMState;
using K = game::PrefsStorage::PrefsName;

class Unit : public World {};

// --- values of a life --------------------------------------------------------------------------

struct ValueCase {
    // Inputs come first, then the values wanted at spawn. The test fixes the record's interval at
    // 2.0 and its accuracy at 0.8, so a row gives just their ratios.
    const char* name;
    int doubleHealth, doubleShootSpeed, doubleDamage;   // saved multipliers; -1 leaves the key unset
    float healthRatio, intervalRatio, damageRatio, accuracyRatio;
    int maxHealth, damage;
    int wantHealth;
    float wantInterval;
    int wantDamage;
    float wantAccuracy;
};

class UnitValues : public World, public ::testing::WithParamInterface<ValueCase> {};

// A value is the record's figure times the manager's ratio and the saved multiplier, except that
// shoot speed divides the interval and accuracy has no multiplier. Health and damage are rounded
// to whole numbers. Everything is set before TakeUnit, since a unit takes its values when it
// spawns.
TEST_P(UnitValues, ComeFromTheRecordTheRatiosAndTheSavedMultipliers) {
    const ValueCase& c = GetParam();
    if (c.doubleHealth >= 0) SetSetting(K::iSFDoubleHealth, c.doubleHealth);
    if (c.doubleShootSpeed >= 0) SetSetting(K::iSFDoubleShootSpeed, c.doubleShootSpeed);
    if (c.doubleDamage >= 0) SetSetting(K::iSFDoubleDamage, c.doubleDamage);
    manager->healthRatio = c.healthRatio;
    manager->attackIntervalRadio = c.intervalRatio;
    manager->damageRatio = c.damageRatio;
    manager->accuracyRatio = c.accuracyRatio;
    tuning.record.MaxHealth = c.maxHealth;
    tuning.record.Damage = c.damage;
    tuning.record.AttackInterval = 2.0f;
    tuning.record.Accuracy = 0.8f;

    game::SupportingForceBase* u = TakeUnit(kRifle, glm::vec3(0.0f));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Health, c.wantHealth);
    EXPECT_FLOAT_EQ(u->AttackInterval, c.wantInterval);
    EXPECT_EQ(u->Damage, c.wantDamage);
    EXPECT_FLOAT_EQ(u->Accuracy, c.wantAccuracy);
}

// The rounding rows use 1.25, which is exact in binary, to get true ties: health 10 gives 12.5 and
// becomes 12, 14 gives 17.5 and becomes 18; damage 2 gives 2.5 and becomes 2, 6 gives 7.5 and
// becomes 8. A saved 0 acts as 1, an interval ratio of 0 yields an interval of 0, and accuracy is
// not capped at 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitValues,
    ::testing::Values(
        ValueCase{"NothingBought", -1, -1, -1, 1.0f, 1.0f, 1.0f, 1.0f, 10, 3, 10, 2.0f, 3, 0.8f},
        ValueCase{"ZeroCountsAsOne", 0, 0, 0, 1.0f, 1.0f, 1.0f, 1.0f, 10, 3, 10, 2.0f, 3, 0.8f},
        ValueCase{"DoubleHealth", 2, -1, -1, 1.0f, 1.0f, 1.0f, 1.0f, 10, 3, 20, 2.0f, 3, 0.8f},
        ValueCase{"QuadrupleHealth", 4, -1, -1, 1.0f, 1.0f, 1.0f, 1.0f, 10, 3, 40, 2.0f, 3, 0.8f},
        ValueCase{"DoubleShootSpeedHalvesTheInterval", -1, 2, -1, 1.0f, 1.0f, 1.0f, 1.0f, 10, 3, 10, 1.0f, 3, 0.8f},
        ValueCase{"DoubleDamage", -1, -1, 2, 1.0f, 1.0f, 1.0f, 1.0f, 10, 3, 10, 2.0f, 6, 0.8f},
        ValueCase{"HalfGoesToEven", -1, -1, -1, 1.25f, 1.0f, 1.25f, 1.0f, 10, 2, 12, 2.0f, 2, 0.8f},
        ValueCase{"HalfGoesToEvenUpwards", -1, -1, -1, 1.25f, 1.0f, 1.25f, 1.0f, 14, 6, 18, 2.0f, 8, 0.8f},
        ValueCase{"ThreeIntervalCards", -1, -1, -1, 1.0f, 0.25f, 1.0f, 1.0f, 10, 3, 10, 0.5f, 3, 0.8f},
        ValueCase{"FourIntervalCardsLeaveNoInterval", -1, -1, -1, 1.0f, 0.0f, 1.0f, 1.0f, 10, 3, 10, 0.0f, 3, 0.8f},
        ValueCase{"AccuracyRatio", -1, -1, -1, 1.0f, 1.0f, 1.0f, 1.5f, 10, 3, 10, 2.0f, 3, 1.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Unit, ACardChangesOnlyUnitsSpawnedAfterIt) {
    game::SupportingForceBase* before = TakeUnit(kRifle, glm::vec3(0.0f));
    manager->healthRatio += 0.25f;
    manager->damageRatio += 0.25f;
    // The frames give the living unit time to react to the new ratios, so its unchanged 10 and 3
    // mean something. The new unit gets 10 times 1.25 = 12.5, a tie that rounds to 12.
    Frames(3);
    game::SupportingForceBase* after = TakeUnit(kRifle, {3.0f, 0.0f, 0.0f});
    EXPECT_EQ(before->Health, 10);
    EXPECT_EQ(before->Damage, 3);
    EXPECT_EQ(after->Health, 12);
    EXPECT_EQ(after->Damage, 4);   // 3.75
}

TEST_F(Unit, IsTaggedAndItsAimPointListedOnceInEveryLife) {
    game::SupportingForceBase* u = TakeUnit(kRifle, glm::vec3(0.0f));
    Frames(2);
    const game::TransformRef aim = u->HitTransform();
    ASSERT_TRUE(aim);
    EXPECT_TRUE(u->gameObject().CompareTag(game::ModelTag::SupportingForce));
    EXPECT_TRUE(aim->gameObject().CompareTag(game::ModelTag::SupportingForce));
    EXPECT_EQ(CountSFTransform(aim), 1);
    EXPECT_EQ(u->currFSMState, SupportingForceFSMState::Move);

    u->GetDamage(1000);
    EXPECT_EQ(CountSFTransform(aim), 0) << "a dying unit leaves the aim points at once";
    EXPECT_TRUE(u->gameObject().CompareTag(game::ModelTag::Untagged));
    Run(3.1f);
    ASSERT_FALSE(u->gameObject().ActiveSelf()) << "back in the pool";

    manager->healthRatio = 2.0f;
    game::SupportingForceBase* again = TakeUnit(kRifle, {5.0f, 0.0f, 0.0f});
    // The rest of the test depends on this: a freshly built unit would pass the checks below
    // without showing that a reused one is reset.
    ASSERT_EQ(again, u) << "the pool hands out the same unit";
    Frames(2);
    EXPECT_EQ(again->Health, 20) << "values are taken anew";
    EXPECT_TRUE(again->CanFire());
    EXPECT_FALSE(again->IsDead());
    EXPECT_TRUE(again->gameObject().CompareTag(game::ModelTag::SupportingForce));
    EXPECT_TRUE(aim->gameObject().CompareTag(game::ModelTag::SupportingForce));
    EXPECT_EQ(CountSFTransform(aim), 1);
    EXPECT_EQ(again->currFSMState, SupportingForceFSMState::Move) << "a new life starts running";
    EXPECT_NEAR(again->transform().Position().y, 0.0f, 1e-4f) << "risen again from its sinking";
}

// --- target choice -------------------------------------------------------------------------------

TEST_F(Unit, TakesTheFirstLivingEnemyOfTheRegistryAndKeepsItWhileItLives) {
    game::SupportingForceBase* u = TakeUnit(kRifle, {0.0f, 0.0f, -5.0f});
    game::EnemyManagerBaseHuman* near = Enemy({0.0f, 0.0f, 8.0f});
    game::EnemyManagerBaseHuman* far = Enemy({0.0f, 0.0f, 20.0f});
    Frames(2);
    Signal();
    ASSERT_EQ(u->target, near->state) << "the registry is sorted nearest the mecha first";

    // A nearer enemy arriving does not take the place of a living target.
    game::EnemyManagerBaseHuman* nearer = Enemy({0.0f, 0.0f, 3.0f});
    // The newcomer at 3 now sorts ahead of the one at 8, so an unchanged target shows the unit's
    // hold on it and not the registry's order.
    Frames(2);
    Signal();
    EXPECT_EQ(u->target, near->state);

    near->GetDamage(1000);
    nearer->GetDamage(1000);
    // No frame runs between the deaths and the signal, so the choice has to look at whether an
    // entry lives, not just at its place.
    Signal();
    EXPECT_EQ(u->target, far->state) << "dead entries are passed over";

    far->GetDamage(1000);
    Signal();
    // Here the registry holds entries but none alive, which clears the target; an empty registry
    // is a different case and leaves the target alone.
    EXPECT_EQ(u->target, nullptr) << "no living enemy: no target";
}

TEST_F(Unit, AnEmptyRegistryLeavesTheTargetAsItIs) {
    game::SupportingForceBase* u = TakeUnit(kRifle, glm::vec3(0.0f));
    Frames(2);
    // This state belongs to no enemy in the scene, so the target stays equal to it only if the
    // signal leaves the field untouched.
    auto kept = std::make_shared<game::EnemyState>();
    u->target = kept;
    Signal();
    EXPECT_EQ(u->target, kept);
}

TEST_F(Unit, AUnitInThePoolStillFollowsTheRegistry) {
    game::SupportingForceBase* u = TakeUnit(kRifle, glm::vec3(0.0f));
    Frames(2);
    u->GetDamage(1000);
    Run(3.1f);
    ASSERT_FALSE(u->gameObject().ActiveSelf());
    game::EnemyManagerBaseHuman* e = Enemy({0.0f, 0.0f, 8.0f});
    Frames(2);
    Signal();
    // A pooled unit is inactive but must still hear the signal; otherwise it would come back
    // holding the target of its former life until the next signal.
    EXPECT_EQ(u->target, e->state) << "handed out again, it already holds the latest choice";
}

// --- states ----------------------------------------------------------------------------------------

TEST_F(Unit, RunsToHalfItsRangeAttacksWaitsAndRunsAgainWhenTheTargetWalksOff) {
    // The attack starts at half the range, 5. From an enemy 9 ahead the unit has 4 units to cover
    // at 4 a second, so it arrives after about 1 second; at 0.5 seconds it is near z = 2 and still
    // 7 away. The interval of 5 keeps the test to one shot.
    tuning.record.AttackRadius = 10.0f;
    tuning.record.MoveSpeed = 4.0f;
    tuning.record.AttackInterval = 5.0f;
    // Off to the side of the mecha, whose body would push the unit back.
    game::SupportingForceBase* u = TakeUnit(kRifle, {6.0f, 0.0f, 0.0f});
    game::EnemyManagerBaseHuman* e = Enemy({6.0f, 0.0f, 9.0f});
    Frames(2);
    Signal();
    ASSERT_EQ(u->target, e->state);
    // The enemy's centre is 1 above its feet; ground distance counts x and z only.
    Run(0.5f);
    EXPECT_EQ(u->currFSMState, SupportingForceFSMState::Move) << "still beyond half the range";
    EXPECT_GT(u->transform().Position().z, 1.0f) << "it runs towards its target";
    Run(0.6f);   // 4 units a second: at 5 from the target after 1 s
    EXPECT_EQ(u->currFSMState, SupportingForceFSMState::Idle) << "attacked, now waiting for the cooldown";
    EXPECT_EQ(Record::shots.size(), 1u);
    const float stoppedAt = u->transform().Position().z;
    EXPECT_NEAR(stoppedAt, 4.0f, 0.15f);
    EXPECT_NEAR(u->transform().Position().y, 0.0f, 1e-4f);

    // Beyond the full range: it runs again.
    e->transform().SetPosition({6.0f, 0.0f, stoppedAt + 11.0f});
    // Stopping and starting use different distances: the attack begins within 5, running resumes
    // beyond 10. The enemy was moved to 11 from where the unit really stopped, so a small
    // overshoot does not matter.
    Frames(3);
    EXPECT_EQ(u->currFSMState, SupportingForceFSMState::Move);
}

TEST_F(Unit, KeepsFiringWhileTheTargetStaysWithinItsFullRange) {
    tuning.record.AttackRadius = 10.0f;
    tuning.record.AttackInterval = 1.0f;
    game::SupportingForceBase* u = TakeUnit(kRifle, {6.0f, 0.0f, 0.0f});
    // At 4 the enemy is already inside half the range, so the first shot comes without an
    // approach, and 2.1 more seconds at an interval of 1 add two.
    Enemy({6.0f, 0.0f, 4.0f});
    Frames(2);
    Signal();
    Run(0.5f);
    ASSERT_EQ(Record::shots.size(), 1u);
    Run(2.1f);
    EXPECT_EQ(Record::shots.size(), 3u) << "a volley a second";
    EXPECT_NE(u->currFSMState, SupportingForceFSMState::Move);
}

TEST_F(Unit, WithoutATargetAUnitStandsWhereItIs) {
    game::SupportingForceBase* u = TakeUnit(kRifle, {1.0f, 0.0f, 2.0f});
    Run(1.0f);
    // Move is the state a life begins in; without a target the unit stays in it but takes no step.
    EXPECT_EQ(u->currFSMState, SupportingForceFSMState::Move);
    EXPECT_NEAR(u->transform().Position().z, 2.0f, 1e-4f);
    EXPECT_TRUE(Record::shots.empty());
}

}  // namespace
}  // namespace ally_test
