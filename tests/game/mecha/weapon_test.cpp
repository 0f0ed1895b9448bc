// The weapon base: set-up from the record and the saved bonuses, target claims on the enemy
// registry, turret and barrel aiming, volleys and cooldowns, spread.
#include <cmath>
#include <set>

#include "MechaTestWorld.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "game/core/EventChannels.h"

using namespace mecha_test;
using game::EnemyState;

namespace {

// Shared set-up for the weapon tests. A test changes WeaponData between MakeWeapon and
// InitAtStart, because set-up reads the record; a field that set-up writes is overridden only
// afterwards.
struct WeaponTest : World {
    // A weapon with a turret, one pitching gun and one muzzle, at the origin facing +z.
    ProbeWeapon& MakeWeapon(const std::string& name = "Weapon") {
        vk::GameObject& root = vk::GameObject::Create(name);
        auto& w = root.AddComponent<ProbeWeapon>();
        vk::GameObject& turret = vk::GameObject::Create("Turret", &root.transform());
        vk::GameObject& gun = vk::GameObject::Create("Gun", &turret.transform());
        // The pitch cases measure from this height.
        gun.transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
        vk::GameObject& muzzle = vk::GameObject::Create("Muzzle", &gun.transform());
        auto& flash = vk::GameObject::Create("Flash", &muzzle.transform()).AddComponent<vk::ParticleSystem>();
        // Keeps the flash idle until something plays it.
        flash.playOnAwake = false;
        w.WeaponSupport = turret.transform();
        w.Guns = {gun.transform()};
        w.FirePoint = {muzzle.transform()};
        w.FireVFX = {&flash};
        w.WeaponData = Record();
        return w;
    }
    // Plain numbers that make results easy to work out: accuracy 1 gives no spread, and 90 degrees
    // per second turns 1.8 degrees in a 0.02 s frame.
    static game::WeaponDataBase Record() {
        game::WeaponDataBase d;
        d.InitialAttackRadius = 20.0f;
        d.InitialFireInterval = 1.0f;
        d.InitialNumberPerFire = 1;
        d.InitialSimultaneousFireNum = 1;
        d.InitialDamage = 10;
        d.InitialAccuracy = 1.0f;
        d.InitialWeaponSupportRotateSpeed = 90.0f;
        d.InitialWeaponGunAngleMinMax = {-25.0f, 25.0f};
        return d;
    }
};

// --- set-up ------------------------------------------------------------------------------------

struct SetupCase {
    const char* name;
    float fireInterval, intervalPerFire;
    int numberPerFire;
    // A fraction taken off the whole interval: 0.25 leaves three quarters of it.
    float savedAttackSpeed;
    float wantFireInterval, wantIntervalPerFire;
};

class WeaponSetupTest : public WeaponTest, public ::testing::WithParamInterface<SetupCase> {};

// The interval is the record's plus one IntervalPerFire for each shot of the volley, then cut by
// the saved attack speed: (1.0 + 3 * 0.1) * (1 - 0.25) = 0.975. A single shot still gets its own
// interval added, 1.0 + 0.2 = 1.2, before IntervalPerFire drops to zero.
TEST_P(WeaponSetupTest, FireIntervalCountsTheVolleyAndTheSavedAttackSpeed) {
    const SetupCase& c = GetParam();
    // The bonus has to be stored before InitAtStart, which is when the weapon reads it.
    vk::Settings::Instance().SetFloat("AddPlayerAttackSpeed", c.savedAttackSpeed);
    ProbeWeapon& w = MakeWeapon();
    w.WeaponData.InitialFireInterval = c.fireInterval;
    w.WeaponData.InitialIntervalPerFire = c.intervalPerFire;
    w.WeaponData.InitialNumberPerFire = c.numberPerFire;
    w.InitAtStart();
    EXPECT_NEAR(w.FireInterval, c.wantFireInterval, 1e-5f);
    EXPECT_FLOAT_EQ(w.IntervalPerFire, c.wantIntervalPerFire);
    EXPECT_EQ(w.IsBarrage, c.numberPerFire > 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeaponSetupTest,
                         ::testing::Values(SetupCase{"Volley", 1.0f, 0.1f, 3, 0.0f, 1.3f, 0.1f},
                                           SetupCase{"VolleyWithAttackSpeed", 1.0f, 0.1f, 3, 0.25f, 0.975f, 0.1f},
                                           SetupCase{"SingleShotDropsItsInterval", 1.0f, 0.2f, 1, 0.0f, 1.2f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, SetUpAddsSavedBonusesAndCountsTheWeapon) {
    vk::Settings::Instance().SetInt("AddPlayerWeaponDamage", 5);
    vk::Settings::Instance().SetFloat("fAddPlayerWeaponAccu", 0.05f);
    vk::Settings::Instance().SetFloat("AddPlayerWeaponRotateSpeed", 0.5f);
    ProbeWeapon& w = MakeWeapon();
    w.WeaponData.InitialAccuracy = 0.9f;
    w.InitAtStart();
    // Damage and accuracy bonuses are added, 10 + 5 and 0.9 + 0.05, while the turning bonus is a
    // share of the base: 90 * 1.5 = 135.
    EXPECT_EQ(w.Damage, 15);
    EXPECT_NEAR(w.Accuracy, 0.95f, 1e-6f);
    EXPECT_FLOAT_EQ(w.WeaponSupportRotateSpeed, 135.0f);
    EXPECT_EQ(game::ModelGamePlay::WeaponMountedNum, 1);
    ASSERT_EQ(game::ModelGamePlay::Weapons.size(), 1u);
    EXPECT_EQ(game::ModelGamePlay::Weapons[0].Get(), &w);
    // One listener only. A second subscription would make the weapon choose a target twice for
    // each update.
    EXPECT_EQ(spawner->OnEnemyListUpdate.Count(), 1u);
}

// --- target choice -----------------------------------------------------------------------------

struct Entry {
    float distance;
    bool dead;
    // Marks an enemy that another weapon has already claimed.
    bool locked;
};
struct ClaimCase {
    const char* name;
    std::vector<Entry> entries;   // sorted by distance, as the spawner leaves them
    int want;                     // index of the claimed entry, -1 for none
};

class ClaimTest : public WeaponTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTest, ClaimsTheNearestFreeLivingEnemyInRange) {
    ProbeWeapon& w = MakeWeapon();
    w.InitAtStart();   // AttackRadius 20
    std::vector<std::shared_ptr<EnemyState>> states;
    // The entries are added in the order written, and the claim is called without a refresh, so
    // the list keeps that order.
    for (const Entry& e : GetParam().entries) {
        auto s = AddEnemy(e.distance);
        if (e.dead) s->SetEnemyToDead();
        if (e.locked) s->LockEnemy();
        states.push_back(s);
    }
    w.UpdateTarget_ClosestEnemy();
    if (GetParam().want < 0) {
        EXPECT_EQ(w.Target(), nullptr);
    } else {
        EXPECT_EQ(w.Target(), states[size_t(GetParam().want)]);
        // A claim also locks the enemy, which is how other weapons know to pass over it.
        EXPECT_TRUE(states[size_t(GetParam().want)]->EnemyIsLocked());
    }
}

// The range limit is inclusive: an enemy at 20 is claimed with a radius of 20, one at 21 is not. A
// locked or dead enemy is passed over, and the search goes on to the next entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClaimTest,
    ::testing::Values(ClaimCase{"Nearest", {{5, false, false}, {8, false, false}}, 0},
                      ClaimCase{"SkipsClaimedByAnother", {{3, false, true}, {6, false, false}}, 1},
                      ClaimCase{"SkipsDead", {{4, true, false}, {6, false, false}}, 1},
                      ClaimCase{"OnlyDead", {{4, true, false}}, -1},
                      ClaimCase{"BeyondRange", {{25, false, false}}, -1},
                      ClaimCase{"StopsAtTheFirstBeyondRange", {{3, false, true}, {21, false, false}}, -1},
                      ClaimCase{"AtTheRangeExactly", {{20, false, false}}, 0},
                      ClaimCase{"EmptyRegistry", {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, TwoWeaponsOneEnemyOnlyTheFirstToHearClaimsIt) {
    ProbeWeapon& first = MakeWeapon("First");
    ProbeWeapon& second = MakeWeapon("Second");
    first.InitAtStart();
    second.InitAtStart();
    auto enemy = AddEnemy(5.0f);
    // The refresh notifies the weapons in the order they were set up. The first locks the enemy
    // while handling the event, so the second finds nothing free.
    spawner->RefreshAndSortEnemyList();
    EXPECT_EQ(first.Target(), enemy);
    EXPECT_EQ(second.Target(), nullptr);
}

TEST_F(WeaponTest, HeldTargetStaysBeyondRangeUntilItDies) {
    ProbeWeapon& w = MakeWeapon();
    w.InitAtStart();
    auto enemy = AddEnemy(5.0f);
    auto other = AddEnemy(6.0f);
    w.UpdateTarget_ClosestEnemy();
    ASSERT_EQ(w.Target(), enemy);

    // Range counts when a target is claimed, not while it is held. At 50 the enemy is far outside
    // the radius of 20, and the weapon still keeps it.
    enemy->distanceToPlayer = 50.0f;   // walked away, still alive
    spawner->RefreshAndSortEnemyList();
    EXPECT_EQ(w.Target(), enemy);

    // Death releases the target, and the same refresh lets the weapon claim the next free enemy.
    enemy->SetEnemyToDead();
    spawner->RefreshAndSortEnemyList();
    EXPECT_EQ(w.Target(), other);
}

// --- aiming ------------------------------------------------------------------------------------

struct PitchCase {
    const char* name;
    glm::vec3 target;   // the gun sits at (0, 3, 0)
    // Degrees, positive when the barrel points down.
    float want;
};

class PitchTest : public WeaponTest, public ::testing::WithParamInterface<PitchCase> {};

// The pitch comes from the height difference over the depth: 2 down and 10 ahead gives atan(0.2) =
// 11.31 degrees. A target 10 down and 10 ahead would need 45, which the record's limits cut to 25.
TEST_P(PitchTest, BarrelPitchTowardsTheTargetWithinTheLimits) {
    ProbeWeapon& w = MakeWeapon();
    w.InitAtStart();
    EXPECT_NEAR(w.BarrelPitch({0.0f, 3.0f, 0.0f}, GetParam().target), GetParam().want, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PitchTest,
                         ::testing::Values(PitchCase{"TwoBelowTenAhead", {0.0f, 1.0f, 10.0f}, 11.31f},
                                           // Only height and depth count: x is not used.
                                           PitchCase{"SidewaysIgnored", {7.0f, 1.0f, 10.0f}, 11.31f},
                                           PitchCase{"SteepBelowClampsDown", {0.0f, -7.0f, 10.0f}, 25.0f},
                                           PitchCase{"TwoAboveTenAhead", {0.0f, 5.0f, 10.0f}, -11.31f},
                                           PitchCase{"SteepAboveClampsUp", {0.0f, 13.0f, 10.0f}, -25.0f},
                                           PitchCase{"Level", {0.0f, 3.0f, 10.0f}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, GunSettlesAtTheTargetPitchKeepingItsYaw) {
    ProbeWeapon& w = MakeWeapon();
    w.InitAtStart();
    w.holdAngle = true;   // keep the turret still
    auto enemy = AddEnemy(10.0f, {0.0f, 1.0f, 10.0f});
    w.target = enemy;
    // Long enough for the barrel to finish its gradual move to the pitch.
    Run(6.0f);
    const glm::vec3 e = w.Guns[0]->EulerAngles();
    EXPECT_NEAR(e.x, 11.31f, 0.1f);
    // Maps a yaw of 0 to 360 onto -180 to 180, so a tiny turn to the left, read as 359.9999,
    // counts as almost zero.
    EXPECT_NEAR(std::fmod(e.y + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
}

struct TurnCase {
    const char* name;
    float offDegrees;   // target bearing from the turret's forward, clockwise seen from above
    float speed;        // the record's turning speed, degrees per second
    float dt;
    float wantTurn;     // degrees turned in the frame
};

class TurretTurnTest : public WeaponTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurretTurnTest, TurnsAtFullSpeedOrProportionallyWithinOneDegreeButNeverPastTheTarget) {
    const TurnCase c = GetParam();
    ProbeWeapon& w = MakeWeapon();
    w.WeaponData.InitialWeaponSupportRotateSpeed = c.speed;
    w.InitAtStart();
    const float rad = c.offDegrees * 3.14159265f / 180.0f;
    // Sine on x and cosine on z, so a bearing of 0 lies along +z and a positive one to the right.
    w.target = AddEnemy(10.0f, {10.0f * std::sin(rad), 1.0f, 10.0f * std::cos(rad)});
    engine.Frame(c.dt);
    // Brings the yaw into -180 to 180, so a left turn reads as negative, like the bearings in the
    // cases.
    const float turned = std::fmod(w.WeaponSupport->EulerAngles().y + 180.0f, 360.0f) - 180.0f;
    EXPECT_NEAR(turned, c.wantTurn, 1e-3f);
    // The angle is read after the turn and keeps the sign of the bearing: 90 to the right less 1.8
    // leaves 88.2.
    EXPECT_NEAR(w.AngleToTarget(), c.offDegrees - c.wantTurn, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurretTurnTest,
    ::testing::Values(TurnCase{"NinetyRight", 90.0f, 90.0f, 0.02f, 1.8f},
                      TurnCase{"NinetyLeft", -90.0f, 90.0f, 0.02f, -1.8f},
                      TurnCase{"HalfADegreeTurnsHalfSpeed", 0.5f, 30.0f, 0.02f, 0.3f},
                      TurnCase{"BehindTakesTheShortWay", -170.0f, 90.0f, 0.02f, -1.8f},
                      // A step longer than what is left stops on the target.
                      TurnCase{"HalfADegreeFastStopsOnTarget", 0.5f, 90.0f, 0.02f, 0.5f},
                      TurnCase{"ThreeDegreesAtFourHundredStopsOnTarget", -3.0f, 400.0f, 1.0f / 30.0f, -3.0f},
                      TurnCase{"LongFrameStopsOnTarget", 7.0f, 90.0f, 0.1f, 7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// A still target, any speed and any frame step: the yaw error shrinks frame by frame to nothing
// and never changes side, so the turret settles inside the firing window.
struct SettleCase {
    const char* name;
    float speed;
    float dt;
    // Varies each frame between half and one and a half times dt.
    bool jitter;
};

class TurretSettleTest : public WeaponTest, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(TurretSettleTest, NeverSwingsPastAStillTarget) {
    const SettleCase c = GetParam();
    ProbeWeapon& w = MakeWeapon();
    w.WeaponData.InitialWeaponSupportRotateSpeed = c.speed;
    w.InitAtStart();
    w.target = AddEnemy(10.0f, {-6.0f, 1.0f, 8.0f});   // about 37 degrees to the left
    // A fixed seed makes the jittered frame lengths the same on every run, so a failure can be
    // repeated.
    vk::Random::Global().Seed(7);
    float last = -1000.0f;
    // Enough frames for the slowest turn per frame: 90 degrees per second at 60 Hz covers 1.5
    // degrees a frame, so the 37 degrees take about 25 frames and the rest check that the turret
    // stays put.
    for (int i = 0; i < 120; ++i) {
        engine.Frame(c.jitter ? c.dt * vk::Random::Global().Range(0.5f, 1.5f) : c.dt);
        const float a = w.AngleToTarget();
        // The first frame only supplies a value to compare with. The target is on the left, so the
        // angle starts negative and must climb to zero without passing it.
        if (i > 0) {
            ASSERT_LE(a, 1e-3f) << "frame " << i << ": swung past the target";
            ASSERT_GE(a, last - 1e-3f) << "frame " << i << ": turned away";
        }
        last = a;
    }
    EXPECT_NEAR(last, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Steps, TurretSettleTest,
                         ::testing::Values(SettleCase{"Base60Hz", 90.0f, 1.0f / 60.0f, false},
                                           SettleCase{"Base33Hz", 90.0f, 0.03f, false},
                                           SettleCase{"Base10Hz", 90.0f, 0.1f, false},
                                           SettleCase{"Fast30Hz", 400.0f, 1.0f / 30.0f, false},
                                           SettleCase{"FastJittered", 400.0f, 1.0f / 60.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, NoTargetMeansNoAim) {
    ProbeWeapon& w = MakeWeapon();
    w.InitAtStart();
    Run(1.5f);
    // With no target the angle reads 100, far outside the firing window of 5 degrees, so the aim
    // check at 1 s fires nothing.
    EXPECT_FLOAT_EQ(w.AngleToTarget(), 100.0f);
    EXPECT_TRUE(w.projectiles.empty());
}

// --- volleys and cooldown ----------------------------------------------------------------------

struct VolleyTest : WeaponTest {
    // Set up at time 0 with a target; the first aim check comes 1 s later.
    ProbeWeapon& Armed(int numberPerFire, float simultaneous, float interval) {
        ProbeWeapon& w = MakeWeapon();
        w.WeaponData.InitialNumberPerFire = numberPerFire;
        w.WeaponData.InitialSimultaneousFireNum = 1;
        w.WeaponData.InitialIntervalPerFire = interval;
        w.InitAtStart();
        // Written after set-up so that the record's value of 1 does not replace it; this is how a
        // fraction such as 1.5 reaches the weapon.
        w.SimultaneousFireNum = simultaneous;
        // Pins the reported angle at the centre of the window, so the turret's turning plays no
        // part in the volley times.
        w.holdAngle = true;
        w.heldAngle = 0.0f;
        w.target = AddEnemy(5.0f, {0.0f, 1.0f, 5.0f});
        // Tests measure from here, because the engine clock need not stand at zero.
        start = vk::Time::Elapsed();
        return w;
    }
    std::vector<double> Since(const std::vector<double>& times) const {
        std::vector<double> out;
        for (double t : times) out.push_back(t - start);
        return out;
    }
    double start = 0.0;
};

void ExpectTimes(const std::vector<double>& got, const std::vector<double>& want) {
    // A wrong count ends this helper before the loop can read past the shorter list. The calling
    // test still goes on to its next line.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << "entry " << i;
}

TEST_F(VolleyTest, ShotsOfAVolleyFireAllTheirProjectilesAtOnce) {
    ProbeWeapon& w = Armed(3, 2.0f, 0.1f);
    Run(1.5f);
    // Three shots 0.1 s apart, each with two projectiles at the same moment.
    ExpectTimes(Since(w.projectiles), {1.0, 1.0, 1.1, 1.1, 1.2, 1.2});
}

TEST_F(VolleyTest, FractionalProjectileCountRoundsUpAndZeroFiresNothing) {
    ProbeWeapon& w = Armed(1, 1.5f, 0.0f);
    Run(1.02f);
    EXPECT_EQ(w.projectiles.size(), 2u);
    // The count is read again for each volley. The next one is due at about 2 s, inside the run
    // below, and adds nothing.
    w.SimultaneousFireNum = 0.0f;
    Run(1.5f);
    EXPECT_EQ(w.projectiles.size(), 2u);
}

TEST_F(VolleyTest, LeavingTheWindowEndsTheVolleyAfterOneMoreProjectile) {
    ProbeWeapon& w = Armed(3, 2.0f, 0.1f);
    w.leaveWindowAfter = 3;
    Run(2.0f);
    // Three of the six projectiles leave: both of the first shot and one of the second. The rest
    // of that shot and the whole third shot are dropped.
    ExpectTimes(Since(w.projectiles), {1.0, 1.0, 1.1});
    EXPECT_TRUE(w.sweepShots.empty());
}

TEST_F(VolleyTest, StrafingFinishesTheInterruptedVolleyWithoutProjectiles) {
    ProbeWeapon& w = Armed(3, 2.0f, 0.1f);
    w.IsStrafing = true;
    w.leaveWindowAfter = 3;
    Run(2.0f);
    ExpectTimes(Since(w.projectiles), {1.0, 1.0, 1.1});
    // Strafing keeps the volley's rhythm after the aim is lost: one sweep for the rest of the
    // second shot at 1.1 and one for the third at 1.2.
    ExpectTimes(Since(w.sweepShots), {1.1, 1.2});
}

TEST_F(VolleyTest, FiresOnlyStrictlyInsideTheYawWindow) {
    // The limits themselves are outside the window, so exactly 5 on either side does not fire,
    // while 4.9 below does.
    for (float angle : {5.0f, -5.0f, 7.0f}) {
        ProbeWeapon& w = Armed(1, 1.0f, 0.0f);
        w.heldAngle = angle;
        Run(1.5f);
        EXPECT_TRUE(w.projectiles.empty()) << angle;
        // Removes this round's weapon, so that only one is live in the next round.
        vk::Destroy(&w.gameObject());
    }
    ProbeWeapon& w = Armed(1, 1.0f, 0.0f);
    w.heldAngle = 4.9f;
    Run(1.02f);
    EXPECT_EQ(w.projectiles.size(), 1u);
}

TEST_F(VolleyTest, NextVolleyStartsOneCooldownAfterTheFirstBegan) {
    ProbeWeapon& w = Armed(5, 1.0f, 0.1f);   // a volley of 0.5 s
    // Replaces the 1.5 s that set-up worked out from 1.0 + 5 * 0.1, so the cooldown can be told
    // apart from the volley's length.
    w.FireInterval = 1.0f;
    Run(2.1f);
    // The cooldown runs from the first shot at 1.0, not from the last at 1.4, so the second volley
    // opens at 2.0.
    ExpectTimes(Since(w.projectiles), {1.0, 1.1, 1.2, 1.3, 1.4, 2.0, 2.1});
}

TEST_F(VolleyTest, ReviveAfterADefeatMidCooldownFiresAgainOneSecondLater) {
    ProbeWeapon& w = Armed(1, 1.0f, 0.0f);
    // The shot at 1 s would be ready again at 4 s. The run after the defeat goes on to 4.5 s,
    // which shows that the defeat stopped the cooldown.
    w.FireInterval = 3.0f;
    Run(1.5f);
    ASSERT_EQ(w.projectiles.size(), 1u);
    game::GameFailEvent::Trigger();   // the cooldown is cut short and stays unfinished
    Run(3.0f);
    EXPECT_FALSE(w.CanFire());
    EXPECT_EQ(w.projectiles.size(), 1u);

    game::ReviveEvent::Trigger();
    EXPECT_EQ(w.Target(), nullptr);
    EXPECT_TRUE(w.CanFire());
    // The revive drops the held target, so the weapon needs a new one before it can fire.
    w.target = AddEnemy(5.0f, {0.0f, 1.0f, 5.0f});
    const double revived = vk::Time::Elapsed();
    Run(1.5f);
    ASSERT_EQ(w.projectiles.size(), 2u);
    // The aim checks start over on revive, with the same 1 s delay as after set-up.
    EXPECT_NEAR(w.projectiles[1] - revived, 1.0, 1e-3);
}

TEST_F(VolleyTest, PausedGameFreezesAimChecksAndCooldowns) {
    ProbeWeapon& w = Armed(1, 1.0f, 0.0f);
    vk::Time::SetTimeScale(0.0f);
    // No game time passes here, so the first aim check still lies a full second ahead once the
    // scale is back at 1.
    Run(3.0f);
    EXPECT_TRUE(w.projectiles.empty());
    vk::Time::SetTimeScale(1.0f);
    Run(1.02f);
    EXPECT_EQ(w.projectiles.size(), 1u);
}

// --- spread and muzzles ------------------------------------------------------------------------

struct SpreadCase {
    const char* name;
    float accuracy;
    // The whole-number random draw, passed in by hand so that the result is exact.
    int draw;
    float want;
};

class SpreadTest : public WeaponTest, public ::testing::WithParamInterface<SpreadCase> {};

// The spread is the draw times (1 - accuracy), with that factor held at zero or above: 44 * 0.5 =
// 22. Without the floor, accuracy 1.5 would give 44 * -0.5 = -22 and widen the spread again.
TEST_P(SpreadTest, YawSpreadShrinksWithAccuracyAndNeverWidensPastOne) {
    ProbeWeapon& w = MakeWeapon();
    w.Accuracy = GetParam().accuracy;
    EXPECT_FLOAT_EQ(w.SpreadDegrees(GetParam().draw), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpreadTest,
                         ::testing::Values(SpreadCase{"PerfectLow", 1.0f, -45, 0.0f},
                                           SpreadCase{"PerfectHigh", 1.0f, 44, 0.0f},
                                           SpreadCase{"HalfLow", 0.5f, -45, -22.5f},
                                           SpreadCase{"HalfHigh", 0.5f, 44, 22.0f},
                                           SpreadCase{"NoneLow", 0.0f, -45, -45.0f},
                                           SpreadCase{"AboveOneIsNoSpread", 1.5f, 44, 0.0f},
                                           SpreadCase{"FarAboveOne", 3.0f, -45, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, StraightProjectileYawOffsetsAreHalfDegreeStepsWithinTheSpread) {
    ProbeWeapon& w = MakeWeapon();
    w.Accuracy = 0.5f;
    vk::GameObject& bullet = vk::GameObject::Create("Bullet");
    const glm::vec3 centre(0.0f, 0.0f, 10.0f);
    std::set<int> halfSteps;
    for (int i = 0; i < 400; ++i) {
        // Resets the bullet so that each yaw is measured from the same heading.
        bullet.transform().SetRotation(glm::quat(1, 0, 0, 0));
        w.AimStraightProjectile(bullet.transform(), centre);
        const glm::vec3 f = bullet.transform().Forward();
        // Yaw from +z in degrees, positive towards +x.
        const float yaw = std::atan2(f.x, f.z) * 57.29578f;
        const float steps = yaw / 0.5f;
        // Whole-number draws at accuracy 0.5 can only give multiples of half a degree.
        ASSERT_NEAR(steps, std::round(steps), 1e-2f) << yaw;
        halfSteps.insert(int(std::lround(steps)));
    }
    EXPECT_GE(*halfSteps.begin(), -45);
    EXPECT_LE(*halfSteps.rbegin(), 44);
    // There are 90 possible steps, from -45 to 44. Asking for more than 40 different ones in 400
    // shots shows a real spread without depending on a particular random sequence.
    EXPECT_GT(halfSteps.size(), 40u);

    w.Accuracy = 1.0f;
    bullet.transform().SetPosition({1.0f, 2.0f, 0.0f});
    w.AimStraightProjectile(bullet.transform(), {4.0f, 0.0f, 6.0f});
    // With full accuracy the bullet points straight from its own position to the aim point, height
    // included: (4, 0, 6) - (1, 2, 0) = (3, -2, 6).
    EXPECT_NEAR(glm::dot(bullet.transform().Forward(), glm::normalize(glm::vec3(3.0f, -2.0f, 6.0f))), 1.0f, 1e-5f);
}

TEST_F(WeaponTest, MuzzleIndexCycles) {
    ProbeWeapon& w = MakeWeapon();
    // Set directly, because the index needs only the muzzle count and InitAtStart is not called
    // here.
    w._firePointNum = 3;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        w.BarrelFlagMove();
        seen.push_back(w.FirePointFlag());
    }
    // The index moves before it is read, so the first value is 1, and after the last muzzle it
    // wraps to 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(WeaponTest, FewerFlashesOrBarrelsThanMuzzlesIsReportedAtSetUp) {
    ProbeWeapon& w = MakeWeapon();
    vk::GameObject& second = vk::GameObject::Create("Muzzle 2", w.Guns[0].Get());
    // The second muzzle gets neither a flash nor a barrel, which makes both lists one short.
    w.FirePoint.push_back(second.transform());
    w.GunBarrel = {w.Guns[0]};
    w.InitAtStart();
    EXPECT_TRUE(log.Contains("1 muzzle flashes for 2 muzzles"));
    EXPECT_TRUE(log.Contains("1 barrels for 2 muzzles"));
    // The shortage is only reported: set-up still finishes and treats the weapon as
    // multi-barrelled.
    EXPECT_TRUE(w.IsMultiBarrel);
}

}  // namespace
