// The machine gun: bullets at the top level of the scene that live 5 s of game time, muzzle
// flashes passing from barrel to barrel while they fly, hits, and its ultimate that does nothing.
#include "WeaponKindWorld.h"
#include "engine/core/Time.h"
#include "game/core/EventChannels.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWMachineGunManager.h"

using namespace mecha_test;
using game::ModelName;

namespace {

class MachineGun : public game::PWMachineGunManager {
public:
    using PWMachineGunManager::BulletFlightPath;
    void Launch(const std::shared_ptr<game::EnemyState>& at) { StartRoutine(BulletFlightPath(at)); }
};

struct MachineGunTest : KindWorld {
    ~MachineGunTest() override { vk::Time::SetTimeScale(1.0f); }

    MachineGun& MakeGun(int muzzles = 1) {
        MachineGun& g = MakeWeapon<MachineGun>(Record(), game::MechaNames::MachineGunBulletTemplate, muzzles);
        g.WeaponType = game::PlayerWeaponType::MachineGun;
        g.InitAtStart();
        return g;
    }
};

TEST_F(MachineGunTest, BulletFliesFromTheTopLevelAndFlashesTheMuzzlesInTurn) {
    MachineGun& gun = MakeGun(3);
    engine.Frame(0.02f);
    gun.Launch(AddEnemy(5.0f, {0.0f, 2.0f, 1000.0f}));   // nothing in the way
    ASSERT_EQ(Bullets().size(), 1u);
    vk::GameObject& bullet = *Bullets()[0];
    EXPECT_EQ(bullet.transform().Parent(), nullptr);

    std::vector<int> flags{gun.FirePointFlag()};
    for (int i = 0; i < 4; ++i) {
        engine.Frame(0.02f);
        flags.push_back(gun.FirePointFlag());
    }
    EXPECT_EQ(flags, (std::vector<int>{1, 2, 0, 1, 2}));
    // One move at the shot and one at the end of every frame, its first frame included.
    EXPECT_NEAR(bullet.transform().Position().z, 1.0f + 5.0f * 20.0f * 0.02f, 1e-3f);
}

TEST_F(MachineGunTest, BulletLivesFiveSecondsOfGameTimeAndStandsStillWhilePaused) {
    MachineGun& gun = MakeGun();
    gun.Launch(AddEnemy(5.0f, {0.0f, 2.0f, 1000.0f}));
    Run(2.0f);
    ASSERT_EQ(Bullets().size(), 1u);
    vk::GameObject& bullet = *Bullets()[0];

    vk::Time::SetTimeScale(0.0f);
    const glm::vec3 at = bullet.transform().Position();
    Run(10.0f);
    EXPECT_EQ(Bullets().size(), 1u);
    EXPECT_EQ(bullet.transform().Position(), at);
    vk::Time::SetTimeScale(1.0f);

    Run(2.9f);
    EXPECT_EQ(Bullets().size(), 1u);
    Run(0.14f);
    EXPECT_TRUE(Bullets().empty());
}

TEST_F(MachineGunTest, HitDamagesTheSoldierShowsTheHitAndClearsUp) {
    game::EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 8.0f}, 25);
    MachineGun& gun = MakeGun();
    engine.Frame(0.02f);
    gun.Launch(soldier.state);
    Run(0.5f);
    EXPECT_EQ(soldier.state->Health(), 15);   // no blast radius: the bullet's damage only
    ASSERT_EQ(Bullets().size(), 1u);
    vk::GameObject& bullet = *Bullets()[0];
    EXPECT_FALSE(ChildOn(bullet, ModelName::PBulletSelf));
    EXPECT_TRUE(ChildOn(bullet, ModelName::PBulletFX_Hit));
    const glm::vec3 at = bullet.transform().Position();
    Run(1.0f);
    EXPECT_EQ(bullet.transform().Position(), at);
    Run(1.1f);
    EXPECT_TRUE(Bullets().empty());
}

TEST_F(MachineGunTest, FastBulletTestsItsWholeStepAndCannotStepOverTheSoldier) {
    game::EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 8.0f}, 25);
    MachineGun& gun = MakeGun();
    gun.BulletSpeed = 100.0f;   // 2 units a frame, past the 0.8-unit soldier between two half-unit rays
    engine.Frame(0.02f);
    gun.Launch(soldier.state);
    Run(0.2f);
    EXPECT_EQ(soldier.state->Health(), 15);
}

TEST_F(MachineGunTest, UltimateLeavesEveryFieldAsItWas) {
    MachineGun& gun = MakeGun();
    game::UltimateUpgradeMachineGunEvent::Trigger();
    EXPECT_FALSE(gun.IsUltimateWeapon);
    EXPECT_EQ(gun.NumberPerFire, 1);
    EXPECT_EQ(gun.Damage, 10);
    EXPECT_FLOAT_EQ(gun.DamageRadius, 0.0f);
    EXPECT_FLOAT_EQ(gun.FireInterval, 1.0f);
    EXPECT_FLOAT_EQ(gun.BulletSpeed, 20.0f);
}

}  // namespace
