// The tank kinds: which muzzle fires, where their shots fly and how they end.
#include <cmath>
#include <set>

#include <gmock/gmock.h>

#include "game/audio/AudioUnit.h"
#include "game/audio/GameAudioManager.h"
#include "game/core/EventChannels.h"
#include "tests/game/tanks/TankWorld.h"

namespace tank_test {
namespace {

using game::ModelGamePlay;
using game::ModelName;
using game::ModelTag;

// Puts one tank of a chosen kind against a placed mecha and follows its shots from muzzle to end.
// Each test fills the shared record, and the shape where it matters, before it makes the tank,
// then steps frames. Shots::made keeps where, when and under which parent a shot was made, while
// Bullets() gives the objects themselves, so the start of a flight can still be compared after the
// bullet has moved on. The parameterised tests take one row per kind; the others look at a single
// kind's special behaviour.
constexpr float kRad2Deg = 57.29578f;

// A missing child counts as not active, so a false result does not prove that the child exists.
// Only the child's own switch is read, not its parents'.
bool ChildActive(vk::GameObject& bullet, const char* name) {
    vk::Transform* child = bullet.transform().Find(name);
    return child && child->gameObject().ActiveSelf();
}

// Looks the object up by name at each call; it must already be in the scene, because the result is
// dereferenced at once.
vk::Transform* Area() { return &vk::GameObject::Find(ModelName::BulletArea)->transform(); }

struct MuzzleCase {
    const char* name;
    Kind kind;
    int muzzles;
    // {0, 1, 0, 1} means the muzzles take turns, and the second volley begins at muzzle 0 again.
    std::vector<int> order;     // muzzle of each of the first four shots
    bool underArea;             // else at the top level
    // Indexed by muzzle, so it needs an entry for each of them, including those that stay unused.
    std::vector<bool> flashed;  // which flashes have played
};

class MuzzleUse : public World, public ::testing::WithParamInterface<MuzzleCase> {};

TEST_P(MuzzleUse, ShotsLeaveTheirMuzzlesInOrder) {
    const MuzzleCase& c = GetParam();
    record.AttackRadius = 30.0f;
    record.AttackInterval = 1.0f;
    record.AttackNumPerFire = 2;
    record.IntervalPerFire = 0.25f;
    // So slow that a straight shot covers less than 2 of the 20 units during the run, and none
    // ends at the mecha while they are counted.
    record.BulletSpeed = 1.0f;
    shape.muzzles = c.muzzles;
    PlaceMecha({0.0f, 0.0f, 20.0f});
    auto& tank = Make(c.kind, {0.0f, 0.0f, 0.0f});
    Run(1.6f);   // two volleys of two shots
    // Must hold before the loop below indexes four entries.
    ASSERT_EQ(Shots::made.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Muzzle n stands n along x.
        EXPECT_NEAR(Shots::made[i].position.x, float(c.order[i]), 1e-3f) << "shot " << i;
        EXPECT_EQ(Shots::made[i].parent, c.underArea ? Area() : nullptr) << "shot " << i;
    }
    for (int m = 0; m < c.muzzles; ++m)
        EXPECT_EQ(tank.FireVFX[m]->IsPlaying(), bool(c.flashed[m])) << "flash " << m;
}

// The mortar has no row because it makes no shots. The rocket alternates its muzzles like the
// Apocalypse, yet plays neither flash.
INSTANTIATE_TEST_SUITE_P(
    Tanks, MuzzleUse,
    ::testing::Values(MuzzleCase{"Gatlin", Kind::Gatlin, 3, {0, 0, 0, 0}, true, {true, false, false}},
                      MuzzleCase{"MG", Kind::MG, 3, {0, 0, 0, 0}, true, {true, false, false}},
                      MuzzleCase{"Rifle", Kind::Rifle, 3, {0, 0, 0, 0}, true, {true, false, false}},
                      MuzzleCase{"Apocalypse", Kind::Apocalypse, 2, {0, 1, 0, 1}, false, {true, true}},
                      MuzzleCase{"RocketWithoutFlash", Kind::Rocket, 2, {0, 1, 0, 1}, true, {false, false}}),
    [](const ::testing::TestParamInfo<MuzzleCase>& info) { return std::string(info.param.name); });

struct SoundCase {
    const char* name;
    Kind kind;
    int sound;   // index into the three test sounds, -1: none
};

class ShotSound : public World, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ShotSound, EachKindPlaysItsSoundWhereItsShotStarts) {
    const SoundCase& c = GetParam();
    auto& table = vk::GameObject::Create("Sounds").AddComponent<game::GameAudioManager>();
    std::shared_ptr<game::AudioData> sounds[3];
    for (auto& s : sounds) {
        s = std::make_shared<game::AudioData>();
        // Each entry gets its own AudioData, so comparing pointers later tells which of the three
        // was played, though the clips are alike.
        s->clips = {std::make_shared<vk::AudioClip>("tone", 1, 1000, std::vector<int16_t>(2000, 1000))};
    }
    // SoundCase::sound follows this order: 0 is Shoot, 1 is Shoots, 2 is MissileFire.
    table.Shoot = sounds[0];
    table.Shoots = sounds[1];
    table.MissileFire = sounds[2];
    game::GameStartEvent::Trigger();   // the table takes its sounds at a run start
    record.AttackRadius = 30.0f;
    record.BulletSpeed = 1.0f;
    PlaceMecha({0.0f, 0.0f, 20.0f});
    Make(c.kind, {0.0f, 0.0f, 0.0f});
    Run(0.1f);
    const auto units = engine.FindObjectsOfType<game::AudioUnit>();
    // The silent kind leaves before the shot checks, since it makes no shot whose position could
    // be compared.
    if (c.sound < 0) {
        EXPECT_TRUE(units.empty());
        return;
    }
    ASSERT_EQ(Shots::made.size(), 1u);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0]->GetAudioData(), sounds[c.sound]);
    // Compared with where the shot was made, not with the bullet, which has flown on since.
    EXPECT_NEAR(glm::distance(units[0]->Position(), Shots::made[0].position), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Tanks, ShotSound,
                         ::testing::Values(SoundCase{"Gatlin", Kind::Gatlin, 1}, SoundCase{"MG", Kind::MG, 1},
                                           SoundCase{"Rifle", Kind::Rifle, 0},
                                           SoundCase{"Apocalypse", Kind::Apocalypse, 0},
                                           SoundCase{"Rocket", Kind::Rocket, 2}, SoundCase{"Mortar", Kind::Mortar, -1}),
                         [](const ::testing::TestParamInfo<SoundCase>& info) { return std::string(info.param.name); });

// At speed 1 the bullet is only about 4 units out when its time is up, far short of the mecha at
// 20, so the end comes from its age and not from a hit.
TEST_F(World, StraightBulletThatMeetsNothingIsGoneFourSecondsAfterItWasFired) {
    record.AttackRadius = 30.0f;
    record.BulletSpeed = 1.0f;
    PlaceMecha({0.0f, 0.0f, 20.0f});
    Tank<game::EnemyManagerRifle>({0.0f, 0.0f, 0.0f});
    while (Shots::made.empty()) engine.Frame(kDt);
    ASSERT_EQ(Bullets().size(), 1u);
    // Held through a Ref because the object goes away during the test and a plain reference would
    // dangle.
    vk::Ref<vk::GameObject> bullet = Bullets()[0];
    Run(4.0f);
    EXPECT_FALSE(Ended(bullet)) << "still out after 4 s";
    // Three frames of slack, so the end is pinned between 4 s and 4 s plus three frames.
    Run(3.0f * kDt);
    EXPECT_TRUE(Ended(bullet));
}

struct EndCase {
    const char* name;
    Kind kind;
    const char* effect;   // the child shown where it ended
    bool blasts;
};

class ShotEnd : public World, public ::testing::WithParamInterface<EndCase> {};

// At speed 30 the bullet reaches the mecha after roughly 0.3 s, so 0.5 s is enough to see the hit.
// Its two seconds then end near 2.3 s: it must still be there at 2.0 s and be gone at 2.6 s.
TEST_P(ShotEnd, HitOnTheMechaShowsItsEffectForTwoSecondsWhereItHit) {
    const EndCase& c = GetParam();
    record.AttackRadius = 30.0f;
    record.Damage = 4;
    record.DamageRadius = 4.0f;
    record.BulletSpeed = 30.0f;
    PlaceMecha({0.0f, 0.0f, 10.0f});
    // A loose-able building fragment beside the mecha, inside a blast but off the bullet's path.
    vk::GameObject& frag = Box(ModelTag::HouseFrag, {3.0f, 1.0f, 9.0f});
    auto& fragBody = frag.AddComponent<vk::Rigidbody>();
    // Kinematic means still held in place; a blast that reaches the fragment clears it. From a hit
    // near z 8.5 the fragment is a little over 3 units away, inside the radius of 4.
    fragBody.SetKinematic(true);
    const int health = ModelGamePlay::PlayerHealth.Value();
    Make(c.kind, {0.0f, 0.0f, 0.0f});
    Run(0.5f);
    ASSERT_EQ(Bullets().size(), 1u);
    vk::GameObject& bullet = *Bullets()[0];
    // At least the record's damage has been taken; a larger loss passes as well.
    EXPECT_LE(ModelGamePlay::PlayerHealth.Value(), health - 4);
    EXPECT_FALSE(ChildActive(bullet, ModelName::EBulletSelf));
    EXPECT_TRUE(ChildActive(bullet, c.effect));
    EXPECT_NEAR(bullet.transform().Position().z, 8.5f, 0.6f) << "it stays where it hit";
    EXPECT_EQ(fragBody.IsKinematic(), !c.blasts);
    vk::Ref<vk::GameObject> ref = &bullet;
    Run(1.5f);
    EXPECT_FALSE(Ended(ref));
    Run(0.6f);
    EXPECT_TRUE(Ended(ref));
}

INSTANTIATE_TEST_SUITE_P(Tanks, ShotEnd,
                         ::testing::Values(EndCase{"Gatlin", Kind::Gatlin, ModelName::PBulletFX_Hit, false},
                                           EndCase{"Apocalypse", Kind::Apocalypse,
                                                   ModelName::EBulletFX_Explosion, true}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(World, BulletWhoseBodyTheGroundTookEndsWithItsEffect) {
    record.AttackRadius = 30.0f;
    record.BulletSpeed = 1.0f;
    PlaceMecha({0.0f, 0.0f, 20.0f});
    Tank<game::EnemyManagerMG>({0.0f, 0.0f, 0.0f});
    while (Shots::made.empty()) engine.Frame(kDt);
    vk::GameObject& bullet = *Bullets()[0];
    // Removing the child by hand puts the bullet in the state it has once its body is gone,
    // without needing any ground here.
    vk::Destroy(&bullet.transform().Find(ModelName::EBulletSelf)->gameObject());
    engine.Frame(kDt);
    EXPECT_TRUE(ChildActive(bullet, ModelName::PBulletFX_Hit));
    const glm::vec3 at = bullet.transform().Position();
    Run(1.0f);
    // Exact equality, because at speed 1 a bullet still flying would have moved a whole unit in
    // this second.
    EXPECT_EQ(bullet.transform().Position(), at) << "it flies no further";
}

// The bounds are yaw in degrees. For accuracy 0.5 they are -45 to 44 in half-degree steps, so the
// upper end is one step short of the lower.
struct SpreadCase {
    float accuracy;
    float lowest;
    float highest;
};

class Spread : public World, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(Spread, TurnsStraightBulletsAboutTheVerticalInHalfDegreeSteps) {
    const SpreadCase& c = GetParam();
    record.AttackRadius = 40.0f;
    record.AttackNumPerFire = 60;
    // No pause within the volley, so a single volley gives all 60 samples.
    record.IntervalPerFire = 0.0f;
    record.Accuracy = c.accuracy;
    record.BulletSpeed = 0.5f;
    PlaceMecha({0.0f, 0.25f, 30.0f});   // straight ahead at the muzzle's height
    Tank<game::EnemyManagerGatlin>({0.0f, 0.0f, 0.0f});
    Run(1.2f);
    ASSERT_EQ(Bullets().size(), 60u);
    std::set<float> seen;
    for (vk::GameObject* b : Bullets()) {
        const glm::vec3 f = b->transform().Forward();
        // Yaw is 0 along +z, where the mecha stands, and grows towards +x.
        const float yaw = std::atan2(f.x, f.z) * kRad2Deg;
        EXPECT_GE(yaw, c.lowest - 1e-3f);
        EXPECT_LE(yaw, c.highest + 1e-3f);
        EXPECT_NEAR(yaw * 2.0f, std::round(yaw * 2.0f), 2e-3f) << yaw;
        // Stored as a whole number of half degrees, so that float noise does not count as a new
        // direction.
        seen.insert(std::round(yaw * 2.0f));
    }
    // With full accuracy every bullet has the same yaw, so variety is asked for only where the
    // range has a width.
    if (c.lowest < c.highest) {
        EXPECT_GT(seen.size(), 10u);
    }
}

INSTANTIATE_TEST_SUITE_P(Tanks, Spread,
                         ::testing::Values(SpreadCase{1.0f, 0.0f, 0.0f}, SpreadCase{0.5f, -22.5f, 22.0f}));

TEST_F(World, RocketLobsOntoWhereTheTargetStoodAndExplodesThere) {
    record.AttackRadius = 40.0f;
    record.BulletFlightTime = 1.5f;
    record.DamageRadius = 3.0f;
    shape.barrelLimits = {0.0f, 0.0f};   // a level launcher: the rocket starts at the target's height
    PlaceMecha({20.0f, 0.25f, 0.5f});
    Tank<game::EnemyManagerRocket>({0.0f, 0.0f, 0.0f});
    while (Shots::made.empty()) engine.Frame(kDt);
    vk::GameObject& rocket = *Bullets()[0];
    EXPECT_TRUE(ChildActive(rocket, ModelName::EBulletFX_Flame));
    const glm::vec3 start = Shots::made[0].position;
    // Read before the mecha is moved below; afterwards this would give the new place and not the
    // one aimed at.
    const glm::vec3 end = ModelGamePlay::PlayerBodyTrans->Position();
    // The mecha walks off; the rocket keeps to where it stood.
    PlaceMecha({0.0f, 0.0f, -30.0f});
    vk::GameObject& frag = Box(ModelTag::HouseFrag, end + glm::vec3(0.0f, 0.0f, 1.5f));
    auto& fragBody = frag.AddComponent<vk::Rigidbody>();
    fragBody.SetKinematic(true);

    float highest = -1e9f;
    glm::vec3 atTop{0.0f};
    double topAt = 0.0;
    for (int i = 0; i < 96; ++i) {   // 1.5 s
        engine.Frame(kDt);
        const glm::vec3 p = rocket.transform().Position();
        // Strictly greater, so the first frame at the top is the one whose time is kept.
        if (p.y > highest) {
            highest = p.y;
            atTop = p;
            topAt = vk::Time::Elapsed() - Shots::made[0].time;
        }
    }
    // Start and end are level, so the middle of the path is its top, 10 above the start. It comes
    // at 1.0 s and not at 0.75 s, so progress along the path is not even in time.
    const glm::vec3 apex = game::EnemyManager::Parabola(start, end, 10.0f, 0.5f);
    EXPECT_NEAR(topAt, 1.0f, 1e-6) << "the top is reached two thirds of the way";
    EXPECT_NEAR(glm::distance(atTop, apex), 0.0f, 1e-3f);
    EXPECT_NEAR(atTop.y, start.y + 10.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(rocket.transform().Position(), end), 0.0f, 1e-3f);
    EXPECT_FALSE(ChildActive(rocket, ModelName::EBulletFX_Explosion)) << "it waits a moment more";
    // Still held at the end of the flight: arriving does not loosen it, the explosion does.
    EXPECT_TRUE(fragBody.IsKinematic());

    Run(0.15f);   // it explodes 0.1 s after its flight time
    EXPECT_TRUE(ChildActive(rocket, ModelName::EBulletFX_Explosion));
    EXPECT_FALSE(ChildActive(rocket, ModelName::EBulletFX_Flame));
    EXPECT_FALSE(ChildActive(rocket, ModelName::EBulletSelf));
    EXPECT_FALSE(fragBody.IsKinematic());
    vk::Ref<vk::GameObject> ref = &rocket;
    Run(2.1f);
    EXPECT_TRUE(Ended(ref));
}

// With no shots to count, a volley is recognised by _canFire dropping from true to false.
TEST_F(World, MortarGoesThroughItsVolleysFiringNothing) {
    record.AttackRadius = 30.0f;
    record.AttackInterval = 1.0f;
    record.AttackNumPerFire = 2;
    PlaceMecha({0.0f, 0.0f, 20.0f});
    auto& tank = Tank<game::EnemyManagerMortar>({0.0f, 0.0f, 0.0f});
    std::set<game::EnemyFSMState> states;
    int volleys = 0;
    bool couldFire = true;
    for (int i = 0; i < 160; ++i) {   // 2.5 s
        engine.Frame(kDt);
        states.insert(tank.currFSMState);
        // Counts the drop only, so a volley is counted once however many frames _canFire stays
        // false. couldFire starts true so that a drop in the very first frame counts too.
        if (couldFire && !tank._canFire) ++volleys;
        couldFire = tank._canFire;
    }
    EXPECT_EQ(volleys, 3);
    EXPECT_TRUE(states.count(game::EnemyFSMState::Idle));
    EXPECT_TRUE(Shots::made.empty());
    EXPECT_FALSE(tank.FireVFX[0]->IsPlaying());
}

}  // namespace
}  // namespace tank_test
