// The rifle: bullets in timed steps that make at most 500 moves, hits with the blast rule, and
// the ultimate's hand-over to the heavy rifle it carries switched off.
#include "WeaponKindWorld.h"
#include "game/core/EventChannels.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWRifleManager.h"

using namespace mecha_test;
using game::ModelGamePlay;
using game::ModelName;

namespace {

// Opens the flight routine to the tests and adds no state, so what flies is the game's own bullet
// code.
class Rifle : public game::PWRifleManager {
public:
    using PWRifleManager::BulletFlightPath;
    // Skips aiming, cooldown and target claims and sends one bullet at the given enemy. The
    // routine runs up to its first wait inside this call, so the tests can look for the bullet
    // without running a frame.
    void Launch(const std::shared_ptr<game::EnemyState>& at) { StartRoutine(BulletFlightPath(at)); }
};

// Offers two kinds of rifle: one assembled from a record with a chosen speed and blast radius, and
// the authored template with its heavy rifle inside.
struct RifleTest : KindWorld {
    Rifle& MakeRifle(float speed = 10.0f, float damageRadius = 0.0f) {
        game::WeaponDataBase d = Record();
        // Speed and radius go into the record before InitAtStart, which sets the weapon up from
        // it. A radius of zero, the default, gives plain hits without a blast.
        d.InitialBulletSpeed = speed;
        d.InitialDamageRadius = damageRadius;
        Rifle& r = MakeWeapon<Rifle>(d, game::MechaNames::RifleBulletTemplate);
        r.WeaponType = game::PlayerWeaponType::Rifle;
        r.InitAtStart();
        return r;
    }

    // The authored rifle, following a mount point at the origin.
    game::PWRifleManager& MountRifle() {
        vk::GameObject& mount = vk::GameObject::Create("Mount");
        vk::GameObject* made = engine.Instantiate(game::MechaNames::RifleTemplate);
        auto* rifle = made ? made->GetComponent<game::PWRifleManager>() : nullptr;
        EXPECT_NE(rifle, nullptr);
        // The mount is handed over as a reference before set-up; the rifle is not made its child.
        // The hand-over test later expects the heavy rifle to receive this same mount.
        rifle->ThisWeaponParent = mount.transform();
        rifle->InitAtStart();
        return *rifle;
    }
};

TEST_F(RifleTest, BulletThatMeetsNothingEndsAfterFiveHundredMovesWithItsHitShown) {
    Rifle& rifle = MakeRifle(10.0f);
    engine.Frame(0.02f);
    // The enemy is 1000 away and the bullet covers 100 in its 500 moves, so it runs out of moves
    // long before it could hit.
    rifle.Launch(AddEnemy(5.0f, {0.0f, 2.0f, 1000.0f}));
    ASSERT_EQ(Bullets().size(), 1u);
    vk::GameObject& bullet = *Bullets()[0];
    EXPECT_EQ(bullet.transform().Parent(), &vk::GameObject::Find(ModelName::BulletArea)->transform());

    // 9.96 s is 498 frames, so the 500th move is still to come and the bullet's body shows. The
    // next 0.06 s adds three frames and passes the limit.
    Run(9.96f);   // one step a frame at 50 frames a second
    EXPECT_TRUE(ChildOn(bullet, ModelName::PBulletSelf));
    Run(0.06f);
    EXPECT_FALSE(ChildOn(bullet, ModelName::PBulletSelf));
    EXPECT_TRUE(ChildOn(bullet, ModelName::PBulletFX_Hit));
    // The bullet leaves from z = 1 and makes 500 moves of 10 x 0.02 = 0.2, so it ends at 101. One
    // move too many or too few would miss by 0.2, far outside the tolerance.
    EXPECT_NEAR(bullet.transform().Position().z, 1.0f + 500.0f * 10.0f * 0.02f, 1e-2f);
    // The spent bullet stays for a while so that its hit effect can play, and is gone within 2.1
    // s. The reference to it must not be used after this run.
    Run(2.1f);
    EXPECT_TRUE(Bullets().empty());
}

TEST_F(RifleTest, HitWithABlastRadiusKillsTheSoldierWhateverItsHealth) {
    game::EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 6.0f}, 1000);
    // With a blast radius above zero the hit kills outright: 1000 health goes in one hit, although
    // the plain hit in the next test takes just 10. The 5 units from the muzzle to the soldier
    // take 0.25 s at speed 20.
    Rifle& rifle = MakeRifle(20.0f, 1.0f);
    engine.Frame(0.02f);
    rifle.Launch(soldier.state);
    Run(0.3f);
    EXPECT_TRUE(soldier.IsDead());
    ASSERT_EQ(Bullets().size(), 1u);
    EXPECT_TRUE(ChildOn(*Bullets()[0], ModelName::PBulletFX_Hit));
}

TEST_F(RifleTest, FastBulletTestsItsWholeStepAndCannotStepOverTheSoldier) {
    game::EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 8.0f}, 25);
    // Starting at z = 1, the steps end at 3, 5, 7 and 9, so the bullet does not come to rest at
    // the soldier's 8. Testing end points alone could miss him; the whole step has to be swept.
    Rifle& rifle = MakeRifle(100.0f);   // 2 units a step
    engine.Frame(0.02f);
    rifle.Launch(soldier.state);
    Run(0.2f);
    // One plain hit of 10 takes 25 down to 15. A second hit by the same bullet would leave 5.
    EXPECT_EQ(soldier.state->Health(), 15);
}

TEST_F(RifleTest, AuthoredRifleCarriesItsHeavyRifleSwitchedOff) {
    game::PWRifleManager& rifle = MountRifle();
    ASSERT_TRUE(rifle.UltimateWeapon);
    EXPECT_FALSE(rifle.UltimateWeapon->gameObject().ActiveSelf());
    // The inactive heavy rifle must not register itself while it is carried, so the list holds the
    // outer rifle alone.
    ASSERT_EQ(ModelGamePlay::Weapons.size(), 1u);
    EXPECT_EQ(ModelGamePlay::Weapons[0], &rifle);
}

TEST_F(RifleTest, HandOverLetsTheHeavyRifleFightAndRetiresTheRifleForGood) {
    game::PWRifleManager& rifle = MountRifle();
    game::EnemyManagerBaseHuman& first = Soldier({0.0f, 0.0f, 10.0f}, 1000);
    engine.Frame(0.02f);
    // The refresh announces the new enemy list, and the rifle claims its target in answer to that;
    // no frame is needed in between.
    spawner->RefreshAndSortEnemyList();
    ASSERT_EQ(rifle.Target(), first.state);
    Run(1.04f);   // the first aim check fires at the soldier straight ahead
    ASSERT_EQ(Bullets().size(), 1u);

    game::UltimateUpgradeRifleEvent::Trigger();
    // No frame runs after the trigger: switching on, mounting and registering the heavy rifle all
    // have to happen inside the event itself.
    vk::GameObject& heavyObject = rifle.UltimateWeapon->gameObject();
    auto* heavy = heavyObject.GetComponent<game::PWRifleManager>();
    ASSERT_NE(heavy, nullptr);
    EXPECT_TRUE(heavyObject.ActiveSelf());
    EXPECT_EQ(heavy->ThisWeaponParent, rifle.ThisWeaponParent);
    ASSERT_EQ(ModelGamePlay::Weapons.size(), 2u);
    // The heavy rifle is appended behind the old one, which keeps its place in the list even
    // though it is disabled.
    EXPECT_EQ(ModelGamePlay::Weapons[1], heavy);
    EXPECT_FALSE(rifle.Enabled());
    EXPECT_FALSE(rifle.WeaponSupport->gameObject().ActiveSelf());

    Run(0.3f);   // the bullet fired before the hand-over still hits
    // The bullet keeps flying after its weapon is disabled, and it deals the old rifle's damage.
    // The exact figure also shows that the heavy rifle has not yet hit the same soldier.
    EXPECT_EQ(first.state->Health(), 1000 - rifle.Damage);

    // A second raise does not set the heavy rifle up again.
    heavy->Damage += 100;
    // The extra 100 damage serves as a marker: another set-up would put the damage back to the
    // record's value and add a third entry to the weapon list.
    game::UltimateUpgradeRifleEvent::Trigger();
    EXPECT_EQ(ModelGamePlay::Weapons.size(), 2u);
    EXPECT_EQ(heavy->Damage, heavy->WeaponData.InitialDamage + 100);

    // Through a defeat and a revive, only the heavy rifle takes the next enemy.
    game::GameFailEvent::Trigger();
    game::ReviveEvent::Trigger();
    game::EnemyManagerBaseHuman& second = Soldier({0.0f, 0.0f, 12.0f}, 1000);
    engine.Frame(0.02f);
    spawner->RefreshAndSortEnemyList();
    // The refresh is announced to the old rifle too if it still listens; it must not claim the
    // soldier, since a claim locks him and would leave the heavy rifle without a target.
    EXPECT_EQ(rifle.Target(), nullptr);
    EXPECT_EQ(heavy->Target(), second.state);
    Run(3.0f);
    EXPECT_LT(second.state->Health(), 1000);
}

TEST_F(RifleTest, UltimateIsIgnoredWhenAuthoredAsUltimateAndReportedWithoutAHeavyRifle) {
    Rifle& authored = MakeRifle();
    authored.IsUltimateWeapon = true;
    Rifle& bare = MakeRifle();
    // One raise reaches both rifles. The first is already an ultimate and stays silent, so the
    // single log entry comes from the second, which has nothing to hand over to and keeps
    // fighting.
    game::UltimateUpgradeRifleEvent::Trigger();
    EXPECT_TRUE(authored.Enabled());
    EXPECT_TRUE(bare.Enabled());
    EXPECT_EQ(log.Count("no ultimate weapon to hand over to"), 1);
}

}  // namespace
