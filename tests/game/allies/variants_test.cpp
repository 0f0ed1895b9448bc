// What the unit kinds do differently: the sniper's homing bullet, the rockets' lobs, the main
// gun's long blast, the soldiers' death falls, and the tanks' turret, wreck and volley interval.
#include <set>

#include "tests/game/allies/AllyWorld.h"

namespace ally_test {
namespace {

using game::ModelName;
using game::SupportingForceFSMState;

// Fixture for duels between one allied unit and one enemy. Engage sets them up and keeps the enemy
// for EnemyHealth, which is valid only after it; the tests then step frames and watch the shots
// through the other helpers and the launch times in Record::shots.
class Variants : public World {
protected:
    // A unit of the named kind off to the side of the mecha, an enemy ahead of it, and the unit's
    // choice made.
    template <class UnitT = game::SupportingForceBase>
    UnitT* Engage(const char* kind, const glm::vec3& enemyAt) {
        auto* u = TakeUnit<UnitT>(kind, {6.0f, 0.0f, 0.0f});
        enemy = Enemy(enemyAt);
        // The frames let the new enemy enter the registry before Signal makes the unit choose from
        // it; until then the unit has no target and fires nothing.
        Frames(2);
        Signal();
        return u;
    }
    int EnemyHealth() const { return enemy->state->Health(); }

    // The bullet area can also hold spent bullets waiting in the pool, so inactive ones are left
    // out. The area must exist, as the result of Find is used unchecked.
    std::vector<vk::GameObject*> Bullets() const {
        std::vector<vk::GameObject*> out;
        for (vk::Transform* c : vk::GameObject::Find(ModelName::BulletArea)->transform().Children())
            if (c->gameObject().ActiveInHierarchy()) out.push_back(&c->gameObject());
        return out;
    }
    // A bullet without such a child counts as not showing it. ActiveSelf looks at the child alone,
    // so the answer also holds for a bullet that is itself inactive.
    static bool Showing(vk::GameObject& bullet, const char* child) {
        vk::Transform* t = bullet.transform().Find(child);
        return t && t->gameObject().ActiveSelf();
    }
    // Steps frames until some bullet shows the named effect; the game time then, or -1.
    double RunUntilAnyShows(const char* child, float limit, vk::GameObject** which = nullptr) {
        // The limit divided by kDt gives the number of frames to try. On a timeout the output
        // pointer is left unwritten, so callers check the returned time before using it.
        for (int i = 0; i < int(limit / kDt); ++i) {
            Frames(1);
            for (vk::GameObject* b : Bullets())
                if (Showing(*b, child)) {
                    if (which) *which = b;
                    return vk::Time::Elapsed();
                }
        }
        return -1.0;
    }

    game::EnemyManagerBaseHuman* enemy = nullptr;
};

// --- the sniper's homing bullet -----------------------------------------------------------------

struct HomingCase {
    const char* name;
    const char* kind;
    bool hits;
};

class Homing : public Variants, public ::testing::WithParamInterface<HomingCase> {};

TEST_P(Homing, OnlyTheSnipersBulletFollowsATargetThatStepsAside) {
    // At speed 8 a bullet needs about 0.56 seconds for 4.5 units, which leaves time to move the
    // target while it flies. The interval of 10 keeps a second shot out of the result.
    tuning.record.BulletSpeed = 8.0f;
    tuning.record.AttackInterval = 10.0f;
    Engage(GetParam().kind, {6.0f, 0.0f, 4.5f});
    for (int i = 0; i < 40 && Record::shots.empty(); ++i) Frames(1);
    ASSERT_EQ(Record::shots.size(), 1u);
    // The target steps sideways while the shot is in the air.
    for (int i = 1; i <= 8; ++i) {
        // Eight steps of 0.25 put the target 2 units to the side, out of the line that the
        // rifleman's bullet keeps to.
        enemy->transform().SetPosition({6.0f + 0.25f * float(i), 0.0f, 4.5f});
        Frames(1);
    }
    Run(1.0f);
    EXPECT_EQ(EnemyHealth(), tuning.enemyHitPoint - (GetParam().hits ? 3 : 0));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Homing,
                         ::testing::Values(HomingCase{"Sniper", kSniper, true}, HomingCase{"Rifleman", kRifle, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- rockets ----------------------------------------------------------------------------------

struct RocketCase {
    const char* name;
    const char* kind;
    double flight;   // from the launch to the blast
};

class Rockets : public Variants, public ::testing::WithParamInterface<RocketCase> {};

TEST_P(Rockets, BurstWhereTheTargetsCentreWasAtLaunchAfterTheirFlight) {
    tuning.record.DamageRadius = 2.0f;
    tuning.record.AttackInterval = 10.0f;
    Engage(GetParam().kind, {6.0f, 0.0f, 4.5f});
    for (int i = 0; i < 40 && Record::shots.empty(); ++i) Frames(1);
    ASSERT_EQ(Record::shots.size(), 1u);
    // Read before the target is moved, because the rocket flies to this fixed point.
    const glm::vec3 aimedAt = enemy->state->enemyCenterPosInWorld;
    // The target walks off; a loose fragment lies where it stood.
    enemy->transform().SetPosition({30.0f, 0.0f, 4.5f});
    vk::GameObject& frag = Box(game::ModelTag::HouseFrag, aimedAt, glm::vec3(0.3f));
    auto& body = frag.AddComponent<vk::Rigidbody>();
    // The fragment starts kinematic, so finding it loose later shows that the blast reached this
    // spot. The target, now 24 units away, is far outside the damage radius of 2 and keeps its
    // health.
    body.SetKinematic(true);

    vk::GameObject* rocket = nullptr;
    const double burst = RunUntilAnyShows(ModelName::PBulletFX_Explosion, 2.0f, &rocket);
    ASSERT_GT(burst, 0.0);
    // Launch and burst are both noticed on whole frames, hence the tolerance of two.
    EXPECT_NEAR(burst - Record::shots[0], GetParam().flight, 2 * kDt);
    EXPECT_NEAR(glm::distance(rocket->transform().Position(), aimedAt), 0.0f, 0.05f);
    EXPECT_FALSE(Showing(*rocket, ModelName::PBulletSelf));
    EXPECT_FALSE(Showing(*rocket, ModelName::PBulletFX_Flame));
    EXPECT_FALSE(body.IsKinematic()) << "the blast loosens the fragment";
    EXPECT_EQ(EnemyHealth(), tuning.enemyHitPoint) << "no hit on the way";
    Run(0.6f);
    EXPECT_TRUE(Bullets().empty()) << "back in the pool half a second later";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Rockets,
                         ::testing::Values(RocketCase{"Soldier", kRocketSoldier, 1.0},
                                           RocketCase{"Tank", kRocketTank, 1.1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Variants, ARocketTankSendsEachRocketOfAVolleyFromTheNextMuzzle) {
    tuning.muzzles = 3;
    tuning.record.BulletNumPerAttack = 3;
    tuning.record.IntervalPerBullet = 0.2f;
    tuning.record.AttackInterval = 10.0f;
    auto* tank = Engage<game::SFTank_Rocket>(kRocketTank, {6.0f, 0.0f, 4.5f});
    std::vector<glm::vec3> launches;
    // A rocket is recognised by its object, which works while none is reused: the three launches
    // span 0.4 seconds and a tank's rocket flies for 1.1, so all three are still out when the last
    // one leaves.
    std::set<vk::GameObject*> seen;
    for (int i = 0; i < 64 && launches.size() < 3; ++i) {
        Frames(1);
        for (vk::GameObject* b : Bullets())
            if (seen.insert(b).second) {
                launches.push_back(b->transform().Position());
                EXPECT_TRUE(Showing(*b, ModelName::PBulletFX_Flame)) << "its trail is lit";
            }
    }
    ASSERT_EQ(launches.size(), 3u);
    ASSERT_EQ(Record::shots.size(), 3u);
    EXPECT_NEAR(Record::shots[1] - Record::shots[0], 0.2, kDt);
    EXPECT_NEAR(Record::shots[2] - Record::shots[1], 0.2, kDt);
    // Muzzles 1, 2, then 0; a rocket has hardly left its muzzle one frame after launch.
    const int order[] = {1, 2, 0};
    // The muzzle index moves on before a launch and wraps: from 0 to 1, then 2, then (2 + 1) mod 3
    // = 0. Launch points are compared with where the muzzles are after the volley, so the tank
    // must have stood still throughout.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(glm::distance(launches[size_t(i)], tank->Muzzle[size_t(order[i])]->Position()), 0.0f, 0.05f)
            << "rocket " << i;
}

// --- the main gun -----------------------------------------------------------------------------

TEST_F(Variants, TheMainGunsBlastStaysOneAndAHalfSeconds) {
    tuning.record.AttackInterval = 10.0f;
    Engage(kMainTank, {6.0f, 0.0f, 4.5f});
    vk::GameObject* shell = nullptr;
    ASSERT_GT(RunUntilAnyShows(ModelName::PBulletFX_Explosion, 1.0f, &shell), 0.0);
    EXPECT_EQ(EnemyHealth(), tuning.enemyHitPoint - 3);
    EXPECT_FALSE(Showing(*shell, ModelName::PBulletFX_Hit)) << "a shell bursts, it makes no spark";
    // The shell is still out 1.4 seconds after the burst and gone at 1.6, which brackets the blast
    // of 1.5; a rocket's lasts half a second.
    Run(1.4f);
    EXPECT_TRUE(shell->ActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(shell->ActiveSelf());
    // The shell is inactive by now, but its children can still be read: they have been put back
    // already, without waiting for the next shot.
    EXPECT_TRUE(Showing(*shell, ModelName::PBulletSelf)) << "whole again for its next shot";
    EXPECT_FALSE(Showing(*shell, ModelName::PBulletFX_Explosion));
}

// --- soldiers' deaths -------------------------------------------------------------------------

TEST_F(Variants, ASoldierFallsInOneOfFourWays) {
    // If the draw is even, the chance that 60 deaths miss one of the four falls is about 4 times
    // (3/4)^60, roughly one in eight million.
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        // A grid of ten by six, 3 units apart, from (0, 0, 10) to (27, 0, 25). No frame runs
        // inside the loop, so the fall is read right after the damage that starts it.
        game::SupportingForceBase* u = TakeUnit(kRifle, {float(i % 10) * 3.0f, 0.0f, float(i / 10) * 3.0f + 10.0f});
        u->GetDamage(1000);
        for (int d = 1; d <= 4; ++d) {
            const std::string name = std::string(ModelName::HAnime_Death) + std::to_string(d);
            if (u->Anime->GetCurrentAnimatorStateInfo(0).IsName(name)) seen.insert(name);
        }
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Death1", "Death2", "Death3", "Death4"}));
}

// --- tanks ------------------------------------------------------------------------------------

struct IntervalCase {
    const char* name;
    int bullets;
    // The first life adds the volley to the record's interval: 2.0 + 3 times 0.2 = 2.6. A single
    // bullet adds nothing, and the later life uses the plain 2.0.
    float firstLife, laterLife;
};

class TankInterval : public Variants, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TankInterval, CountsItsVolleyOnlyOnTheFirstLife) {
    tuning.record.BulletNumPerAttack = GetParam().bullets;
    tuning.record.IntervalPerBullet = 0.2f;
    tuning.record.AttackInterval = 2.0f;
    game::SupportingForceBase* tank = TakeUnit(kTank, {6.0f, 0.0f, 0.0f});
    Frames(2);
    EXPECT_FLOAT_EQ(tank->AttackInterval, GetParam().firstLife);
    tank->GetDamage(1000);
    Run(3.1f);
    // The same tank must come back, or the second reading would be that of a first life again.
    ASSERT_EQ(TakeUnit(kTank, {6.0f, 0.0f, 0.0f}), tank);
    Frames(2);
    EXPECT_FLOAT_EQ(tank->AttackInterval, GetParam().laterLife);
}

INSTANTIATE_TEST_SUITE_P(Volleys, TankInterval,
                         ::testing::Values(IntervalCase{"ThreeBullets", 3, 2.6f, 2.0f},
                                           IntervalCase{"OneBullet", 1, 2.0f, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Variants, ATankFacesItsTargetWhileDrivingAndTurnsOnlyItsTurretOnceThere) {
    tuning.record.AttackInterval = 10.0f;
    auto* tank = Engage<game::SFTank_Shoot>(kTank, {12.0f, 0.0f, 8.0f});
    // Directions are compared on the ground plane, since the target's centre lies above its feet
    // and the height would lower the dot product. The two points must differ in x or z, or there
    // is no direction to normalise.
    auto flatDir = [](const glm::vec3& from, const glm::vec3& to) {
        glm::vec3 d = to - from;
        d.y = 0.0f;
        return glm::normalize(d);
    };
    Frames(2);
    ASSERT_EQ(tank->currFSMState, SupportingForceFSMState::Move);
    glm::vec3 centre = enemy->state->enemyCenterPosInWorld;
    EXPECT_GT(glm::dot(tank->transform().Forward(), flatDir(tank->transform().Position(), centre)), 0.999f);
    EXPECT_GT(glm::dot(tank->WeaponSupport->Forward(), flatDir(tank->WeaponSupport->Position(), centre)), 0.999f);

    for (int i = 0; i < 200 && tank->currFSMState != SupportingForceFSMState::Idle; ++i) Frames(1);
    ASSERT_EQ(tank->currFSMState, SupportingForceFSMState::Idle);
    const glm::vec3 heading = tank->transform().Forward();
    // The target walks round to the tank's side, still within range.
    const glm::vec3 p = tank->transform().Position();
    // The new place is 4 to the side and 1 ahead, about 4.1 away. Beyond the full range the tank
    // would drive off again and turn its hull, which would defeat the check below.
    enemy->transform().SetPosition(p + glm::vec3(-4.0f, 0.0f, 0.0f) + glm::vec3(0.0f, 0.0f, 1.0f));
    Frames(3);
    ASSERT_EQ(tank->currFSMState, SupportingForceFSMState::Idle);
    centre = enemy->state->enemyCenterPosInWorld;
    EXPECT_GT(glm::dot(tank->transform().Forward(), heading), 0.9999f) << "the hull stays";
    EXPECT_GT(glm::dot(tank->WeaponSupport->Forward(), flatDir(tank->WeaponSupport->Position(), centre)), 0.999f);
}

TEST_F(Variants, ADeadTankShowsItsWreckAndComesBackWhole) {
    auto* tank = TakeUnit<game::SFTank_Shoot>(kTank, {6.0f, 0.0f, 0.0f});
    Frames(2);
    ASSERT_TRUE(tank->AliveGO->ActiveSelf());
    ASSERT_FALSE(tank->DeadGO->ActiveSelf());
    tank->GetDamage(1000);
    // Checked with no frame in between: the swap of bodies belongs to the death itself, well
    // before the return to the pool.
    EXPECT_FALSE(tank->AliveGO->ActiveSelf());
    EXPECT_TRUE(tank->DeadGO->ActiveSelf());
    EXPECT_TRUE(tank->gameObject().CompareTag(game::ModelTag::Untagged));
    Run(3.1f);
    ASSERT_EQ(TakeUnit(kTank, {6.0f, 0.0f, 0.0f}), tank);
    EXPECT_TRUE(tank->AliveGO->ActiveSelf());
    EXPECT_FALSE(tank->DeadGO->ActiveSelf());
    EXPECT_TRUE(tank->gameObject().CompareTag(game::ModelTag::SupportingForce));
}

TEST_F(Variants, EachTankShotLeavesWithItsMuzzlesFlash) {
    tuning.muzzles = 2;
    tuning.record.AttackInterval = 10.0f;
    auto* tank = Engage<game::SFTank_Shoot>(kTank, {6.0f, 0.0f, 4.5f});
    for (int i = 0; i < 40 && Record::shots.empty(); ++i) Frames(1);
    ASSERT_EQ(Record::shots.size(), 1u);
    // The first volley uses muzzle 1, not 0, as with the rocket tank. The loop above stops in the
    // frame that records the shot, while the flash still plays.
    EXPECT_TRUE(tank->FireFX[1]->IsPlaying()) << "the volley's muzzle";
    EXPECT_FALSE(tank->FireFX[0]->IsPlaying());
}

}  // namespace
}  // namespace ally_test
