// The rocket pod: rockets loaded on the pod, launched one at a time whatever the aim, the boost,
// turn and arc of a rocket and its damaging blast, the reload of an empty pod, the ultimate's
// homing arcs, the revive's fresh load and the recovery from a vanished rocket.
#include "WeaponKindWorld.h"
#include "content/templates/tanks.h"
#include "game/enemies/EnemyManagerBaseTank.h"
#include "game/core/EventChannels.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWRocketManager.h"

using namespace mecha_test;
using game::ModelName;

namespace {

// Republishes the base's flight routine, blast routine and claimed target under public access, so
// a test can drive a single rocket by hand.
class Pod : public game::PWRocketManager {
public:
    using PWRocketManager::BulletFlightPath;
    using PWRocketManager::Explosion;
    using PWRocketManager::target;
    // Starts the flight directly, with no wait for an aim check or a cooldown. The routine runs to
    // its first wait inside this call, so the rocket is already off the pod when Launch returns,
    // as BoostTest checks before running another frame.
    void Launch(const std::shared_ptr<game::EnemyState>& at) { StartRoutine(BulletFlightPath(at)); }
};

struct RocketTest : KindWorld {
    // A pod at the origin holding `rockets`, made at (0.3 i, 0, 0) and resting at (0.3 i, 0.5, 0);
    // they leave from (0, 1, 0) along +z.
    Pod& MakePod(float fireInterval = 3.0f, int rockets = 4, float damage = 60.0f, float radius = 3.0f) {
        game::WeaponDataBase d = Record();
        d.InitialFireInterval = fireInterval;
        // The cast drops any fraction, so tests pass whole numbers: 7.0 becomes 7.
        d.InitialDamage = int(damage);
        d.InitialDamageRadius = radius;
        d.InitialBulletFlightTime = 1.0f;
        Pod& p = MakeWeapon<Pod>(d, game::MechaNames::RocketTemplate);
        p.WeaponType = game::PlayerWeaponType::Rocket;
        p.FirePoint[0]->SetLocalPosition({0.0f, 1.0f, 0.0f});
        for (int i = 0; i < rockets; ++i) {
            vk::GameObject& store = vk::GameObject::Create("Storage", &p.transform());
            store.transform().SetLocalPosition({0.3f * float(i), 0.0f, 0.0f});
            vk::GameObject& rest = vk::GameObject::Create("Rest", &p.transform());
            rest.transform().SetLocalPosition({0.3f * float(i), 0.5f, 0.0f});
            // Storage and rest points go in as pairs under one index. The tests compare rocket i
            // with point i of either list, so the two lists must keep the same length and order.
            p.RocketStoragePoints.emplace_back(store.transform());
            p.RocketShowPoints.emplace_back(rest.transform());
        }
        // Set-up has to come after the points are filled, because it loads the rockets onto them:
        // four are present before the first frame.
        p.InitAtStart();
        return p;
    }

    // Frames until the rocket's blast shows; the game time that took.
    float RunUntilBlast(vk::GameObject& rocket, float limit = 5.0f) {
        // Counts only the frames run here, so a caller that has already let the rocket fly adds
        // that time itself. If no blast shows, the result is about the limit, which misses the
        // times the callers expect.
        float t = 0.0f;
        while (t < limit && !ChildOn(rocket, ModelName::PBulletFX_Explosion) &&
               !ChildOn(rocket, ModelName::PBulletFX_UltraExplosion)) {
            engine.Frame(0.02f);
            t += 0.02f;
        }
        return t;
    }
};

TEST_F(RocketTest, MountingLoadsEveryRocketOnThePodAndSlidesItIntoPlace) {
    Pod& pod = MakePod();
    ASSERT_EQ(pod.ExistRockets.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        vk::Transform& t = pod.ExistRockets[i]->transform();
        EXPECT_EQ(t.Parent(), &pod.transform());
        // No frame has passed since set-up, so each rocket is still at its storage point, 0.5
        // below its rest point.
        EXPECT_LT(glm::distance(t.LocalPosition(), pod.RocketStoragePoints[i]->LocalPosition()), 1e-4f);
    }
    Run(0.52f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_LT(glm::distance(pod.ExistRockets[i]->transform().LocalPosition(),
                                pod.RocketShowPoints[i]->LocalPosition()), 1e-4f);
}

TEST_F(RocketTest, WithoutATargetThePodStaysReadyAndLaunchesOnceItHasOne) {
    Pod& pod = MakePod();
    Run(1.2f);
    // Between 1 s and 1.2 s the 0.04 s ticks allow five or six attempts. Each one logs, yet
    // without a target no rocket leaves and no cooldown starts.
    EXPECT_GE(log.Count("Fire Rocket"), 5);   // every 0.04 s tick from 1 s on
    EXPECT_EQ(pod.ExistRockets.size(), 4u);
    EXPECT_TRUE(pod.CanFire());

    pod.target = AddEnemy(5.0f, {0.0f, 1.0f, 40.0f});
    // Longer than one 0.04 s tick, so the next attempt falls inside it. That launch starts the
    // cooldown, which keeps a second rocket from following.
    Run(0.06f);
    EXPECT_EQ(pod.ExistRockets.size(), 3u);
    EXPECT_FALSE(pod.CanFire());
}

class BoostTest : public RocketTest, public ::testing::WithParamInterface<float> {};

TEST_P(BoostTest, EachBoostMoveIsSpeedTimesDtSquared) {
    const float dt = GetParam();
    Pod& pod = MakePod();
    engine.Frame(dt);
    // The loan is copied before the launch, because launching takes the rocket out of
    // ExistRockets.
    vk::PoolLoan rocket = pod.ExistRockets[0];
    pod.Launch(AddEnemy(5.0f, {0.0f, 1.0f, 100.0f}));
    EXPECT_EQ(rocket->transform().Parent(), nullptr);
    EXPECT_TRUE(ChildOn(*rocket, ModelName::PBulletFX_Flame));
    // One boost frame passes before the measurement, so the difference below covers exactly one
    // move.
    engine.Frame(dt);
    const float z = rocket->transform().Position().z;
    engine.Frame(dt);
    // With a 0.02 s frame the move is 1300 * 0.0004 = 0.52. A change to the boost has to keep the
    // squared step, or this fails.
    EXPECT_NEAR(rocket->transform().Position().z - z, 1300.0f * dt * dt, 1e-3f);
    EXPECT_NEAR(rocket->transform().Position().x, 0.0f, 1e-4f);
}

// The expected moves are 0.52, about 1.444 and about 0.361, so a move that ignored the frame time
// would fail in at least two of the cases.
INSTANTIATE_TEST_SUITE_P(FrameRates, BoostTest, ::testing::Values(0.02f, 1.0f / 30.0f, 1.0f / 60.0f));

TEST_F(RocketTest, RocketArcsToTheTargetWhereItsBlastDealsItsDamage) {
    game::EnemyManagerBaseHuman& soldier = Soldier({4.0f, 0.0f, 20.0f}, 100);
    // Stands 8 from the first soldier, well outside the blast radius of 3.
    game::EnemyManagerBaseHuman& beyond = Soldier({12.0f, 0.0f, 20.0f}, 100);
    Pod& pod = MakePod();
    engine.Frame(0.02f);
    vk::PoolLoan rocket = pod.ExistRockets[0];
    pod.Launch(soldier.state);

    const float t = RunUntilBlast(*rocket);
    // The sum is 2.22 s, with 0.1 s of slack for whole frames.
    EXPECT_NEAR(t, 1.02f + 0.1f + 1.0f + 0.1f, 0.1f);   // boost, turn, arc, rest
    EXPECT_LT(glm::distance(rocket->transform().Position(), soldier.state->enemyCenterPosInWorld), 1e-3f);
    // 100 health less the pod's 60 damage.
    EXPECT_EQ(soldier.state->Health(), 40);   // damage, not a kill
    EXPECT_FALSE(soldier.IsDead());
    EXPECT_EQ(beyond.state->Health(), 100);
    // The blast strips the shell and the flame but keeps the rocket object, which carries the
    // explosion effect until it goes back to the pool.
    EXPECT_FALSE(ChildOn(*rocket, ModelName::PBulletSelf));
    EXPECT_FALSE(ChildOn(*rocket, ModelName::PBulletFX_Flame));
    Run(0.96f);
    EXPECT_TRUE(rocket);
    Run(0.06f);
    EXPECT_FALSE(rocket);   // held 1 s
}

TEST_F(RocketTest, BlastDamagesATankOnceWhateverItsCollidersInReachAndLoosensFragments) {
    vk::GameObject* tankObject = engine.Instantiate(content::TankTemplates::MG, {0.0f, 0.0f, 10.0f}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(tankObject, nullptr);
    auto* tank = tankObject->GetComponent<game::EnemyManagerBaseTank>();
    ASSERT_NE(tank, nullptr);
    // About 1.12 from the blast centre at (0, 1, 10), so within the radius of 3. It starts
    // kinematic, and only the blast can explain the change checked at the end.
    vk::GameObject& frag = Box("Fragment", game::ModelTag::HouseFrag, {1.0f, 0.5f, 10.0f});
    auto& fragBody = frag.AddComponent<vk::Rigidbody>();
    fragBody.SetKinematic(true);
    // With 7 damage, a tank hit once per collider would lose 14 or more, which the health check
    // would show.
    Pod& pod = MakePod(3.0f, 4, 7.0f, 3.0f);
    engine.Frame(0.02f);
    const int before = tank->state->Health();
    int colliders = 0;
    for (vk::Collider* c : vk::Physics::OverlapSphere({0.0f, 1.0f, 10.0f}, 3.0f))
        if (c->gameObject().CompareTag(game::ModelTag::EnemyTank)) ++colliders;
    // Makes sure the blast can reach the tank at all before its health is judged.
    ASSERT_GE(colliders, 1);

    vk::PoolLoan rocket =
        vk::PoolManager::Instance()->Lend(game::MechaNames::RocketTemplate, {0.0f, 1.0f, 10.0f}, glm::quat(1, 0, 0, 0));
    // The blast deals its damage before the routine's first wait, so the checks follow without a
    // frame. The rocket is lent at the spot, which leaves flight and aim out of the test.
    pod.StartRoutine(pod.Explosion(rocket));
    // Health stops at zero, which matters if the tank starts with less than 7.
    EXPECT_EQ(tank->state->Health(), std::max(0, before - 7));
    EXPECT_FALSE(fragBody.IsKinematic());
}

TEST_F(RocketTest, EmptyPodReloadsOneRocketAtATimeAndIsReadyAgain) {
    Pod& pod = MakePod(3.0f);
    pod.target = AddEnemy(5.0f, {0.0f, 1.0f, 200.0f});
    // Launches at about 1, 2, 3 and 4 s; the empty pod starts its reload at about 5 s, a rocket
    // a second, and is ready 0.3 s after the last.
    struct Check {
        // Seconds since set-up, not since the previous check; the loop runs only the difference.
        float at;
        size_t loaded;
    };
    float now = 0.0f;
    // The samples fall about 0.6 s after each expected step, so a few frames of drift do not
    // change the counts.
    for (const Check& c : {Check{4.6f, 0}, Check{5.6f, 1}, Check{6.6f, 2}, Check{7.6f, 3}, Check{8.6f, 4}}) {
        Run(c.at - now);
        now = c.at;
        EXPECT_EQ(pod.ExistRockets.size(), c.loaded) << c.at;
        EXPECT_FALSE(pod.CanFire()) << c.at;
    }
    Run(1.2f);
    EXPECT_EQ(pod.ExistRockets.size(), 3u);   // ready, and the next rocket is away
}

struct HomingCase {
    const char* name;
    bool ultimate;
    // Expected length of the arc in seconds: the record's flight time of 1 s, or half of it for
    // the ultimate.
    float arc;
};

class HomingTest : public RocketTest, public ::testing::WithParamInterface<HomingCase> {};

TEST_P(HomingTest, OnlyTheUltimateArcFollowsTheTargetAndInHalfTheTime) {
    const HomingCase& c = GetParam();
    Pod& pod = MakePod();
    // Raised before the launch, so the whole flight runs under the ultimate's rules.
    if (c.ultimate) game::UltimateUpgradeRocketEvent::Trigger();
    auto enemy = AddEnemy(5.0f, {0.0f, 1.0f, 30.0f});
    pod.target = enemy;
    engine.Frame(0.02f);
    vk::PoolLoan rocket = pod.ExistRockets[0];
    pod.Launch(enemy);
    // Boost and turn take about 1.12 s, so the target moves roughly 0.08 s into the arc, after an
    // ordinary rocket has fixed its landing point.
    Run(1.2f);   // boost and turn done, the arc is on its way
    // A copy of the position, because the next line overwrites the enemy's own.
    const glm::vec3 before = enemy->enemyCenterPosInWorld;
    enemy->enemyCenterPosInWorld = {6.0f, 1.0f, 30.0f};
    const float t = 1.2f + RunUntilBlast(*rocket);
    // About 2.22 s for an ordinary rocket and 1.72 s for the ultimate.
    EXPECT_NEAR(t, 1.02f + 0.1f + c.arc + 0.1f, 0.1f);
    const glm::vec3 want = c.ultimate ? enemy->enemyCenterPosInWorld : before;
    EXPECT_LT(glm::distance(rocket->transform().Position(), want), 1e-3f);
    EXPECT_EQ(ChildOn(*rocket, ModelName::PBulletFX_UltraExplosion), c.ultimate);
}

INSTANTIATE_TEST_SUITE_P(Cases, HomingTest,
                         ::testing::Values(HomingCase{"Ordinary", false, 1.0f}, HomingCase{"Ultimate", true, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RocketTest, UltimateSetsTheDamageTo250OnceWhateverTheCardsDid) {
    Pod& pod = MakePod();
    pod.Damage = 300;
    const int number = pod.NumberPerFire;
    game::UltimateUpgradeRocketEvent::Trigger();
    pod.Damage = 400;
    // The pod is already ultimate, so it ignores this event: the damage stays at 400 and the two
    // extra rockets are not added twice.
    game::UltimateUpgradeRocketEvent::Trigger();
    EXPECT_TRUE(pod.IsUltimateWeapon);
    EXPECT_EQ(pod.Damage, 400);   // the second raise changed nothing
    EXPECT_EQ(pod.NumberPerFire, number + 2);
    EXPECT_FLOAT_EQ(pod.IntervalPerFire, 0.5f);

    Pod& other = MakePod();
    other.Damage = 300;
    game::UltimateUpgradeRocketEvent::Trigger();
    // The event sets the damage rather than raising it, so 300 drops to 250.
    EXPECT_EQ(other.Damage, 250);
}

TEST_F(RocketTest, ReviveSendsTheLoadedRocketsBackAndReloadsFromTheFirst) {
    Pod& pod = MakePod(3.0f);
    Run(0.6f);
    // Copies of the loans, kept so they can still be tested after the pod has let them go.
    const std::vector<vk::PoolLoan> old = pod.ExistRockets;
    game::GameFailEvent::Trigger();
    game::ReviveEvent::Trigger();
    for (const auto& r : old) EXPECT_FALSE(r);
    // The first rocket is loaded within the revive event itself; the others follow a second apart.
    ASSERT_EQ(pod.ExistRockets.size(), 1u);
    EXPECT_LT(glm::distance(pod.ExistRockets[0]->transform().LocalPosition(), pod.RocketStoragePoints[0]->LocalPosition()),
              1e-4f);
    EXPECT_FALSE(pod.CanFire());
    // All four are loaded by about 3 s, but the pod is not ready until 4.3 s, so a full pod does
    // not yet mean CanFire.
    Run(3.5f);   // a rocket a second, ready 4.3 s after the revive
    EXPECT_EQ(pod.ExistRockets.size(), 4u);
    EXPECT_FALSE(pod.CanFire());
    Run(1.0f);
    EXPECT_TRUE(pod.CanFire());
}

TEST_F(RocketTest, OnlyLaunchedRocketsAreClearedWithTheBulletsOfARevive) {
    Pod& pod = MakePod(3.0f);
    engine.Frame(0.02f);
    vk::PoolLoan flying = pod.ExistRockets[0];
    pod.Launch(AddEnemy(5.0f, {0.0f, 1.0f, 200.0f}));
    // Still in the boost, which lasts about 1 s, so the rocket is in flight when the game fails.
    Run(0.3f);
    game::GameFailEvent::Trigger();
    // The revive restarts the pod, then the run clears every player bullet.
    game::ReviveEvent::Trigger();
    ASSERT_EQ(pod.ExistRockets.size(), 1u);
    vk::PoolLoan reloaded = pod.ExistRockets[0];
    // Stands in for the run's clearing. The freshly loaded rocket already exists here, so it
    // survives only if Bullets leaves out rockets that are still on the pod.
    for (vk::GameObject* b : Bullets()) vk::Destroy(b);
    EXPECT_FALSE(flying);
    EXPECT_TRUE(reloaded);
}

TEST_F(RocketTest, VanishedRocketIsReportedAndThePodReloads) {
    Pod& pod = MakePod();
    // Destroys the object behind the pod's back: the list still holds four loans, but the first
    // one is now empty.
    vk::Destroy(pod.ExistRockets[0].Get());
    pod.target = AddEnemy(5.0f, {0.0f, 1.0f, 40.0f});
    // Just past the first launch attempt at 1 s, which is when the pod meets the empty loan.
    Run(1.02f);
    EXPECT_EQ(log.Count("Fix Load Problem"), 1);
    ASSERT_EQ(pod.ExistRockets.size(), 1u);   // the others are gone, the reload has begun
    EXPECT_FALSE(pod.CanFire());
}

}  // namespace
