// The grenade launcher: guns tilted towards the top of the lob, grenades on an arc that blow up
// where they land, the scatter of several grenades, and the ultimate's wider, bigger blast.
#include <algorithm>
#include <set>

#include "WeaponKindWorld.h"
#include "game/core/EventChannels.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWGrenadeManager.h"

using namespace mecha_test;
using game::ModelName;

namespace {

// Opens up the flight coroutine and the aim target, so that a flight can be started at a chosen
// enemy without waiting for the weapon to aim and fire by itself.
class Launcher : public game::PWGrenadeManager {
public:
    using PWGrenadeManager::BulletFlightPath;
    using PWGrenadeManager::target;
    // The first stretch of the coroutine runs inside StartRoutine, so the grenades can be counted
    // straight after this call, before another frame.
    void Launch(const std::shared_ptr<game::EnemyState>& at) { StartRoutine(BulletFlightPath(at)); }
};

struct GrenadeTest : KindWorld {
    // The record is filled in before MakeWeapon receives it, and InitAtStart comes last, once the
    // weapon's kind is set. The gun angle limits of -10 to 45 degrees are the ones the lob cases
    // below are clamped against.
    Launcher& MakeLauncher(float flightTime = 1.0f, float damageRadius = 2.0f, int numberPerFire = 1) {
        game::WeaponDataBase d = Record();
        d.InitialBulletFlightTime = flightTime;
        d.InitialDamageRadius = damageRadius;
        d.InitialNumberPerFire = numberPerFire;
        d.InitialWeaponGunAngleMinMax = {-10.0f, 45.0f};
        Launcher& l = MakeWeapon<Launcher>(d, game::MechaNames::GrenadeTemplate);
        l.WeaponType = game::PlayerWeaponType::Grenade;
        l.InitAtStart();
        return l;
    }
};

TEST(GrenadeArc, ParabolaLiftsTheStraightLineByTheHeightAtHalfWay) {
    struct Case {
        float t;
        glm::vec3 want;
    };
    const glm::vec3 a(0.0f), b(10.0f, 0.0f, 0.0f);
    // The lift over the straight line is 4 * height * t * (1 - t). At t = 1.2 that is 40 * 1.2 *
    // -0.2 = -9.6, while x stays at 10: the line stops at its end point but the arc term keeps
    // falling.
    for (const Case& c : {Case{0.0f, {0, 0, 0}}, Case{0.5f, {5, 10, 0}}, Case{1.0f, {10, 0, 0}},
                          Case{1.2f, {10, -9.6f, 0}}}) {
        const glm::vec3 p = game::PlayerWeaponBase::Parabola(a, b, 10.0f, c.t);
        EXPECT_NEAR(p.x, c.want.x, 1e-4f) << c.t;
        EXPECT_NEAR(p.y, c.want.y, 1e-4f) << c.t;
    }
}

struct LobCase {
    const char* name;
    glm::vec3 gun, target;
    float want;   // elevation, degrees
};

class LobTest : public GrenadeTest, public ::testing::WithParamInterface<LobCase> {};

TEST_P(LobTest, GunsPointAtTheTopOfTheLobWithinTheLimits) {
    const LobCase& c = GetParam();
    EXPECT_NEAR(MakeLauncher().LobPitch(c.gun, c.target), c.want, 0.05f);
}

// The elevation is taken towards a point 10 above the middle of the straight line. Far: 10 up over
// 20 along gives 26.57 degrees. Near: 10 over 5 gives 63.4, cut to 45. FarBelow: the top is at
// height 25, 5 below the gun over 50 along, so -5.71.
INSTANTIATE_TEST_SUITE_P(Cases, LobTest,
                         ::testing::Values(LobCase{"Far", {0, 0, 0}, {0, 0, 40}, 26.57f},
                                           LobCase{"NearIsClampedHigh", {0, 0, 0}, {0, 0, 10}, 45.0f},
                                           LobCase{"FarBelowPointsDown", {0, 30, 0}, {0, 0, 100}, -5.71f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrenadeTest, GunSettlesTiltedUpTowardsTheLob) {
    Launcher& l = MakeLauncher();
    vk::GameObject& gun = vk::GameObject::Create("Gun", l.WeaponSupport.Get());
    gun.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    l.Guns = {gun.transform()};
    l.target = AddEnemy(5.0f, {0.0f, 2.0f, 40.0f});
    Run(8.0f);
    const glm::vec3 f = gun.transform().Forward();
    // Same geometry as the Far case, 40 along with no height difference, so the y of the unit
    // forward vector is sin(26.57), about 0.447.
    EXPECT_NEAR(f.y, std::sin(glm::radians(26.57f)), 0.01f);
    EXPECT_GT(f.z, 0.0f);
    EXPECT_NEAR(f.x, 0.0f, 1e-3f);
}

TEST_F(GrenadeTest, GrenadeArcsOverToTheTargetAndItsBlastKillsThere) {
    game::EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 12.0f}, 1000);
    Launcher& l = MakeLauncher(1.0f, 2.0f);
    engine.Frame(0.02f);
    const glm::vec3 start = l.FirePoint[0]->Position();
    const glm::vec3 end = soldier.state->enemyCenterPosInWorld;
    l.Launch(soldier.state);
    std::vector<vk::GameObject*> grenades = Bullets();
    ASSERT_EQ(grenades.size(), 1u);
    vk::GameObject& g = *grenades[0];
    EXPECT_EQ(g.transform().Parent(), &vk::GameObject::Find(ModelName::BulletArea)->transform());

    float top = -100.0f;
    for (int i = 0; i < 51; ++i) {   // the whole flight; it passes over the soldier untouched
        engine.Frame(0.02f);
        top = std::max(top, g.transform().Position().y);
    }
    // With ends at different heights the true top lies above this value by the squared difference
    // / 160: 0.006 for a difference of 1, inside the tolerance.
    EXPECT_NEAR(top, (start.y + end.y) * 0.5f + 10.0f, 0.02f);
    EXPECT_LT(glm::distance(g.transform().Position(), end), 1e-3f);
    EXPECT_FALSE(soldier.IsDead());   // it rests on the landing point for 0.1 s
    EXPECT_TRUE(ChildOn(g, ModelName::PBulletSelf));

    Run(0.1f);
    EXPECT_TRUE(soldier.IsDead());
    EXPECT_FALSE(ChildOn(g, ModelName::PBulletSelf));
    EXPECT_TRUE(ChildOn(g, ModelName::PBulletFX_Explosion));
    EXPECT_FALSE(ChildOn(g, ModelName::PBulletFX_UltraExplosion));
    Run(0.4f);
    EXPECT_EQ(Bullets().size(), 1u);
    Run(0.1f);
    EXPECT_TRUE(Bullets().empty());   // held 0.5 s
}

TEST_F(GrenadeTest, SeveralGrenadesLandOnAWholeUnitGridAroundTheTarget) {
    Launcher& l = MakeLauncher(0.2f, 0.0f, 3);
    const glm::vec3 centre(3.0f, 1.0f, 15.0f);
    auto at = AddEnemy(5.0f, centre);
    // 64 launches of 3 make 192 grenades, so an offset is very unlikely to be missing from the
    // sets by chance.
    for (int i = 0; i < 64; ++i) l.Launch(at);
    Run(0.26f);   // landed, not yet gone
    std::set<int> xs, zs;
    for (vk::GameObject* g : Bullets()) {
        const glm::vec3 d = g->transform().Position() - centre;
        EXPECT_NEAR(d.x, std::round(d.x), 1e-3f);
        EXPECT_NEAR(d.z, std::round(d.z), 1e-3f);
        EXPECT_NEAR(d.y, 0.0f, 1e-3f);
        xs.insert(int(std::round(d.x)));
        zs.insert(int(std::round(d.z)));
    }
    // The spread is lopsided: -2 occurs but +2 does not, as with a whole-number draw whose upper
    // bound is excluded.
    EXPECT_EQ(xs, (std::set<int>{-2, -1, 0, 1}));
    EXPECT_EQ(zs, (std::set<int>{-2, -1, 0, 1}));
}

TEST_F(GrenadeTest, EndOfRunCarriesTheGrenadeToItsPointButItNeverGoesOff) {
    game::EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 12.0f}, 1000);
    Launcher& l = MakeLauncher(1.0f, 2.0f);
    engine.Frame(0.02f);
    const auto target = soldier.state;   // the registry entry outlives the soldier
    const int health = target->Health();
    // The Ref turns false once the soldier is destroyed, while the shared state held in target
    // stays readable for the checks at the end.
    vk::Ref<game::EnemyManagerBaseHuman> soldierRef(&soldier);
    l.Launch(target);
    Run(0.3f);
    game::GameFailEvent::Trigger();
    // A normal grenade would land, go off and be removed about 1.3 s after this point, so finding
    // it still there after 2 s shows that the flight finished but the blast was cancelled.
    Run(2.0f);
    EXPECT_FALSE(soldierRef) << "the end of the run clears the field";
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_LT(glm::distance(Bullets()[0]->transform().Position(), target->enemyCenterPosInWorld), 1e-3f);
    EXPECT_EQ(target->Health(), health);
    EXPECT_TRUE(ChildOn(*Bullets()[0], ModelName::PBulletSelf));
    EXPECT_FALSE(ChildOn(*Bullets()[0], ModelName::PBulletFX_Explosion)) << "it never goes off";
}

TEST_F(GrenadeTest, UltimateWidensTheBlastOnceAndMakesItTheBigOne) {
    Launcher& l = MakeLauncher(0.2f, 2.0f);
    game::UltimateUpgradeGrenadeEvent::Trigger();
    game::UltimateUpgradeGrenadeEvent::Trigger();
    EXPECT_TRUE(l.IsUltimateWeapon);
    // The radius goes from 2 to 17 on the first trigger, and the second trigger must leave it
    // there.
    EXPECT_FLOAT_EQ(l.DamageRadius, 17.0f);

    game::EnemyManagerBaseHuman& far = Soldier({10.0f, 0.0f, 12.0f}, 1000);   // 10 units off the landing point
    engine.Frame(0.02f);
    l.Launch(AddEnemy(5.0f, {0.0f, 0.9f, 12.0f}));
    // 0.2 s of flight and 0.1 s of rest put the blast at about 0.3 s. The soldier 10 units away is
    // outside the ordinary radius of 2 and inside the widened 17.
    Run(0.34f);
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_TRUE(far.IsDead());
    EXPECT_TRUE(ChildOn(*Bullets()[0], ModelName::PBulletFX_UltraExplosion));
    EXPECT_FALSE(ChildOn(*Bullets()[0], ModelName::PBulletFX_Explosion));
    Run(1.4f);
    EXPECT_EQ(Bullets().size(), 1u);
    Run(0.1f);
    EXPECT_TRUE(Bullets().empty());   // held 1.5 s
}

}  // namespace
