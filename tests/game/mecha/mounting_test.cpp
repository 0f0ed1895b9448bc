// The authored mecha mounts every extra weapon an add-weapon card names, and each one fights: it
// claims a soldier ahead of the mecha and hurts it (the grenade's blast kills it outright).
#include "WeaponKindWorld.h"
#include "game/core/EventChannels.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWCannonManager.h"
#include "game/mecha/PWGrenadeManager.h"
#include "game/mecha/PWMachineGunManager.h"
#include "game/mecha/PWRifleManager.h"
#include "game/mecha/PWRocketManager.h"
#include "game/mecha/PlayerMechaWalkControllerBase.h"

using namespace mecha_test;
using game::ModelGamePlay;
using game::PlayerWeaponType;

namespace {

struct MountCase {
    const char* name;
    PlayerWeaponType type;
    bool (*isKind)(game::PlayerWeaponBase*);
    bool onMountPoint;   // the rocket pod sits on the mecha's back instead
    bool kills;          // a blast that kills outright, rather than damage
};

template <class W>
bool Is(game::PlayerWeaponBase* w) {
    return dynamic_cast<W*>(w) != nullptr;
}

class MountTest : public KindWorld, public ::testing::WithParamInterface<MountCase> {};

TEST_P(MountTest, AddWeaponMountsAWeaponThatFights) {
    const MountCase& c = GetParam();
    vk::GameObject* root = engine.Instantiate(game::MechaNames::MechaTemplate);
    ASSERT_NE(root, nullptr);
    auto* mecha = root->GetComponentInChildren<game::PlayerMechaRobotWalkController>();
    ASSERT_NE(mecha, nullptr);
    game::EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 12.0f}, 1000);
    game::GameStartEvent::Trigger();
    ASSERT_EQ(ModelGamePlay::Weapons.size(), 1u);
    ModelGamePlay::Weapons[0]->AttackRadius = 0.0f;   // the cannon leaves the soldier to the new weapon
    engine.Frame(0.02f);
    const game::TransformRef firstPoint = mecha->WeaponPoints[0];
    const size_t points = mecha->WeaponPoints.size();

    game::AddWeaponEvent::Trigger(c.type);
    ASSERT_EQ(ModelGamePlay::Weapons.size(), 2u);
    game::PlayerWeaponBase* weapon = ModelGamePlay::Weapons[1].Get();
    EXPECT_TRUE(c.isKind(weapon));
    EXPECT_EQ(weapon->WeaponType, c.type);
    if (c.onMountPoint) {
        EXPECT_EQ(weapon->ThisWeaponParent, firstPoint);
        EXPECT_EQ(mecha->WeaponPoints.size(), points - 1);
    } else {
        EXPECT_TRUE(ModelGamePlay::WeaponRocketFilled);
        EXPECT_EQ(mecha->WeaponPoints.size(), points);
        for (const game::TransformRef& rail : weapon->FirePoint) EXPECT_GT(rail->Forward().y, 0.9f);   // rockets leave upwards
    }

    EXPECT_EQ(ModelGamePlay::Weapons[0]->Target(), nullptr);
    Run(6.0f);
    EXPECT_EQ(soldier.IsDead(), c.kills);
    if (!c.kills) {
        EXPECT_LT(soldier.state->Health(), 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MountTest,
    ::testing::Values(MountCase{"GrenadeLauncher", PlayerWeaponType::Grenade, Is<game::PWGrenadeManager>, true, true},
                      MountCase{"MachineGun", PlayerWeaponType::MachineGun, Is<game::PWMachineGunManager>, true, false},
                      MountCase{"Rifle", PlayerWeaponType::Rifle, Is<game::PWRifleManager>, true, false},
                      MountCase{"RocketPod", PlayerWeaponType::Rocket, Is<game::PWRocketManager>, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
