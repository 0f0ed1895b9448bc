// The cannon and the hit rules its shells share with the other weapons: the ray test, the blast,
// the shell's flight and explosion, the ultimate upgrade and the revive's restored rotations.
#include "MechaTestWorld.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventChannels.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWCannonManager.h"

using namespace mecha_test;
using game::EnemyManagerBaseHuman;

namespace {

// The cannon with its hidden parts opened up.
class Cannon : public game::PWCannonManager {
public:
    using PlayerWeaponBase::DamageInRadius;
    using PlayerWeaponBase::HitObject;
    using PlayerWeaponBase::target;
    using PlayerWeaponBase::_firePointFlag;
};

// Fixture that builds a cannon in code from a root, a turret, a muzzle and a flash. Tests change
// its record or muzzles first, then call InitAtStart, and only then run frames. A target comes
// either from the spawner's refresh, which needs a real soldier, or by writing the target field
// directly.
struct CannonTest : World {
    // A cannon at the origin with one muzzle at (0, 2, 1) looking along +z.
    Cannon& MakeCannon(float damageRadius = 2.0f) {
        vk::GameObject& root = vk::GameObject::Create("Cannon");
        auto& c = root.AddComponent<Cannon>();
        vk::GameObject& turret = vk::GameObject::Create("Turret", &root.transform());
        vk::GameObject& muzzle = vk::GameObject::Create("Muzzle", &turret.transform());
        muzzle.transform().SetLocalPosition({0.0f, 2.0f, 1.0f});
        vk::GameObject& flash = vk::GameObject::Create("Flash", &muzzle.transform());
        auto& vfx = flash.AddComponent<vk::ParticleSystem>();
        vfx.playOnAwake = false;
        c.WeaponSupport = turret.transform();
        // Muzzles and flashes are paired by index, so the two lists should be equally long; a
        // later test covers a shorter flash list.
        c.FirePoint = {muzzle.transform()};
        c.FireVFX = {&vfx};
        c.PFBullet = game::MechaNames::CannonShellTemplate;
        game::WeaponDataBase d;
        d.InitialAttackRadius = 30.0f;
        d.InitialFireInterval = 1.0f;
        d.InitialNumberPerFire = 1;
        d.InitialSimultaneousFireNum = 1;
        // At the usual step of 0.02 s a shell moves 0.4 units a frame, the figure behind the
        // distances checked below.
        d.InitialBulletSpeed = 20.0f;
        d.InitialDamage = 10;
        // A radius of 0 switches the blast off, leaving only direct hits.
        d.InitialDamageRadius = damageRadius;
        d.InitialAccuracy = 1.0f;
        d.InitialWeaponSupportRotateSpeed = 360.0f;
        d.InitialWeaponGunAngleMinMax = {-25.0f, 25.0f};
        c.WeaponData = d;
        return c;
    }

    // Searches by tag, so it returns the shells of every cannon in the scene, including burst ones
    // that have not been destroyed yet.
    std::vector<vk::GameObject*> Shells() const { return vk::GameObject::FindAllWithTag(game::ModelTag::BulletPlayer); }
};

// --- the ray test ------------------------------------------------------------------------------

struct RayCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* tag;      // tag of the box ahead of the ray; null for none
    // Height of both the ray and the centre of the box.
    float startY;
    bool want;
};

class RayTest : public CannonTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayTest, StopsOnGroundFragmentsAndBelowGroundHeight) {
    const RayCase& c = GetParam();
    // The box spans z 0.3 to 0.5, so a ray of length 0.5 from z 0 runs into it.
    if (c.tag) Box("Ahead", c.tag, {0.0f, c.startY, 0.4f}, {2.0f, 2.0f, 0.2f});
    Cannon& cannon = MakeCannon();
    engine.Frame(0.02f);
    EXPECT_EQ(cannon.HitObject({0.0f, c.startY, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.5f), c.want);
}

// Height alone can stop a shell: -0.3 counts as a hit with nothing ahead, while -0.22 does not, so
// the limit itself is still free. For boxes the tag decides, and allies, the mecha and untagged
// things let the ray pass.
INSTANTIATE_TEST_SUITE_P(Cases, RayTest,
                         ::testing::Values(RayCase{"Nothing", nullptr, 1.0f, false},
                                           RayCase{"BelowGroundHeight", nullptr, -0.3f, true},
                                           RayCase{"AtGroundHeight", nullptr, -0.22f, false},
                                           RayCase{"Ground", game::ModelTag::Ground, 1.0f, true},
                                           RayCase{"HouseFragment", game::ModelTag::HouseFrag, 1.0f, true},
                                           RayCase{"AllyLetsItThrough", game::ModelTag::SupportingForce, 1.0f,
                                                   false},
                                           RayCase{"MechaLetsItThrough", game::ModelTag::Player, 1.0f, false},
                                           RayCase{"Untagged", game::ModelTag::Untagged, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CannonTest, RayHitOnASoldierDamagesItOnce) {
    // The capsule has a radius of 0.4, so its front is at z 0.3, within the ray's reach. One hit
    // of 10 takes 25 down to 15.
    EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 0.7f}, 25);
    Cannon& cannon = MakeCannon();
    cannon.InitAtStart();
    engine.Frame(0.02f);
    EXPECT_TRUE(cannon.HitObject({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_EQ(soldier.state->Health(), 15);
    EXPECT_FALSE(soldier.IsDead());
}

TEST_F(CannonTest, EnemyTagWithoutSoldierIsReportedAndStopsTheShell) {
    Box("Fake", game::ModelTag::Enemy, {0.0f, 1.0f, 0.4f}, {2.0f, 2.0f, 0.2f});
    Cannon& cannon = MakeCannon();
    engine.Frame(0.02f);
    // The hit still counts although there is nobody to hurt, so a wrongly tagged object stops a
    // shell instead of letting it fly on.
    EXPECT_TRUE(cannon.HitObject({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_TRUE(log.Contains("tagged Enemy but has no soldier component"));
}

// --- the blast ---------------------------------------------------------------------------------

TEST_F(CannonTest, BlastKillsEverySoldierInReachWhateverItsHealth) {
    // The blast is centred at x 0, z 10 with radius 3. This soldier is 1 unit from it on the
    // ground, the next about 1.6 and the last 8. The 500 health against a damage of 10 shows that
    // a blast kills outright.
    EnemyManagerBaseHuman& near = Soldier({1.0f, 0.0f, 10.0f}, 500);
    EnemyManagerBaseHuman& nearToo = Soldier({-1.5f, 0.0f, 10.5f}, 10);
    EnemyManagerBaseHuman& far = Soldier({8.0f, 0.0f, 10.0f}, 10);
    Box("Fake", game::ModelTag::Enemy, {0.0f, 1.0f, 11.0f});   // reported, the others still die
    vk::GameObject& frag = Box("Fragment", game::ModelTag::HouseFrag, {0.0f, 0.5f, 9.0f});
    auto& fragBody = frag.AddComponent<vk::Rigidbody>();
    // Fragments are held still until a blast reaches them; the blast clears this flag and hands
    // them to the physics.
    fragBody.SetKinematic(true);
    Cannon& cannon = MakeCannon(3.0f);
    cannon.InitAtStart();
    engine.Frame(0.02f);

    cannon.DamageInRadius({0.0f, 1.0f, 10.0f});
    EXPECT_TRUE(near.IsDead());
    EXPECT_TRUE(nearToo.IsDead());
    EXPECT_FALSE(far.IsDead());
    EXPECT_FALSE(fragBody.IsKinematic());
    // Death is also written into the shared state through its distance, the value by which weapons
    // and spawner see the soldier.
    EXPECT_EQ(near.state->distanceToPlayer, EnemyManagerBaseHuman::kDeadDistance);
    EXPECT_TRUE(log.Contains("tagged Enemy but has no soldier component"));
}

TEST_F(CannonTest, BlastOfRadiusZeroDoesNothing) {
    // Soldier and fragment stand right at the centre, so the zero radius and not the distance is
    // what spares them.
    EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 10.0f});
    vk::GameObject& frag = Box("Fragment", game::ModelTag::HouseFrag, {0.0f, 0.5f, 10.0f});
    auto& fragBody = frag.AddComponent<vk::Rigidbody>();
    fragBody.SetKinematic(true);
    Cannon& cannon = MakeCannon(0.0f);
    cannon.InitAtStart();
    engine.Frame(0.02f);
    cannon.DamageInRadius({0.0f, 1.0f, 10.0f});
    EXPECT_FALSE(soldier.IsDead());
    EXPECT_TRUE(fragBody.IsKinematic());
}

// --- the shell ---------------------------------------------------------------------------------

TEST_F(CannonTest, ShellFliesAtTheTargetAndItsBlastKillsTheSoldier) {
    // With 1000 health a direct hit of 10 could not kill, so the death below can come only from
    // the blast.
    EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 12.0f}, 1000);
    Cannon& cannon = MakeCannon(2.0f);
    cannon.InitAtStart();
    // The frame comes before the refresh, so that the soldier has started up and can be found in
    // the list.
    engine.Frame(0.02f);
    spawner->RefreshAndSortEnemyList();   // the soldier is claimed
    ASSERT_EQ(cannon.Target(), soldier.state);

    Run(1.0f);   // aimed at once (the soldier is straight ahead); the first aim check fires
    std::vector<vk::GameObject*> shells = Shells();
    ASSERT_EQ(shells.size(), 1u);
    vk::GameObject* shell = shells[0];
    // Shells hang under the bullet area rather than the muzzle, so a turning turret does not drag
    // them along.
    EXPECT_TRUE(shell->transform().Parent() == &vk::GameObject::Find(game::ModelName::BulletArea)->transform());

    Run(0.6f);   // 20 units a second over 11 units
    EXPECT_TRUE(soldier.IsDead());
    spawner->RefreshAndSortEnemyList();   // the dead soldier is let go: no more shells
    EXPECT_EQ(cannon.Target(), nullptr);
    vk::Transform* body = shell->transform().Find(game::ModelName::PBulletSelf);
    vk::Transform* blast = shell->transform().Find(game::ModelName::PBulletFX_Explosion);
    ASSERT_TRUE(body && blast);
    // The burst swaps the body for the explosion but keeps the object, so the shell pointer stays
    // usable until the cleanup 2 s later.
    EXPECT_FALSE(body->gameObject().ActiveSelf());
    EXPECT_TRUE(blast->gameObject().ActiveSelf());
    const glm::vec3 at = shell->transform().Position();
    Run(0.5f);
    EXPECT_EQ(shell->transform().Position(), at);   // it stays where it burst

    Run(2.0f);
    EXPECT_TRUE(Shells().empty());   // gone 2 s after the blast
}

TEST_F(CannonTest, FastShellTestsItsWholeStepAndCannotStepOverTheSoldier) {
    EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 12.0f}, 1000);
    Cannon& cannon = MakeCannon(0.0f);   // no blast: only a direct hit hurts
    cannon.WeaponData.InitialBulletSpeed = 100.0f;   // 2 units a step, over the soldier between half-unit rays
    cannon.InitAtStart();
    engine.Frame(0.02f);
    spawner->RefreshAndSortEnemyList();
    Run(1.3f);
    // Exactly one direct hit: a shell that stepped over the soldier would leave 1000, and testing
    // the same step twice would leave 980.
    EXPECT_EQ(soldier.state->Health(), 990);
}

TEST_F(CannonTest, ShellMovesTwiceInItsFirstFrameAndFliesOnWithoutEnd) {
    Cannon& cannon = MakeCannon();
    cannon.InitAtStart();
    // The distance of 5 and the centre at z 100 are independent values: the first keeps the target
    // in range, the second is where the shell is aimed.
    auto ghost = AddEnemy(5.0f, {0.0f, 2.0f, 100.0f});   // no collider: nothing to hit
    // Written straight into the weapon, past the spawner's refresh that normally hands out
    // targets.
    cannon.target = ghost;
    Run(1.0f);
    std::vector<vk::GameObject*> shells = Shells();
    ASSERT_EQ(shells.size(), 1u);
    // Fired in the aim check of the last frame: one step at once, one at the end of the frame.
    EXPECT_NEAR(shells[0]->transform().Position().z, 1.0f + 2.0f * 20.0f * 0.02f, 1e-3f);
    // Four seconds add 80 units to the 1.8 already flown to, so the shell is near z 81.8, far
    // beyond the attack radius of 30 and still alive.
    Run(4.0f);
    shells = Shells();
    ASSERT_FALSE(shells.empty());
    EXPECT_GT(shells[0]->transform().Position().z, 80.0f);
}

TEST_F(CannonTest, EndOfRunFreezesShellsWhereTheyAre) {
    Cannon& cannon = MakeCannon();
    cannon.InitAtStart();
    cannon.target = AddEnemy(5.0f, {0.0f, 2.0f, 100.0f});
    Run(1.1f);
    ASSERT_EQ(Shells().size(), 1u);
    game::GameWinEvent::Trigger();
    // Read after the event and before another frame, so any later movement shows. An unfrozen
    // shell would cover 10 units in the next half second.
    const glm::vec3 at = Shells()[0]->transform().Position();
    Run(0.5f);
    EXPECT_EQ(Shells()[0]->transform().Position(), at);
}

TEST_F(CannonTest, TwoMuzzlesOneFlashTheIndexMovesAtEveryStepOfAShell) {
    Cannon& cannon = MakeCannon();
    vk::GameObject& second = vk::GameObject::Create("Muzzle 2", cannon.WeaponSupport.Get());
    second.transform().SetLocalPosition({0.5f, 2.0f, 1.0f});
    // Added before InitAtStart, which compares the two lists and reports the difference.
    cannon.FirePoint.push_back(second.transform());   // a flash for the first muzzle only
    cannon.InitAtStart();
    EXPECT_TRUE(log.Contains("1 muzzle flashes for 2 muzzles"));
    cannon.target = AddEnemy(5.0f, {0.0f, 2.0f, 100.0f});
    Run(1.0f);
    ASSERT_EQ(Shells().size(), 1u);
    std::vector<int> flags;
    // With one shell in flight, the index moves on once a frame and wraps after the second muzzle.
    // It follows the shell's steps, not the shots.
    for (int i = 0; i < 4; ++i) {
        flags.push_back(cannon.FirePointFlag());
        engine.Frame(0.02f);
    }
    EXPECT_EQ(flags, (std::vector<int>{0, 1, 0, 1}));
    Run(2.0f);   // later shells leave from either muzzle, with or without a flash
    // Three seconds at one shell a second, and since nothing stops them, all are still in the
    // scene.
    EXPECT_GE(Shells().size(), 3u);
}

TEST_F(CannonTest, NoTargetFiresNoShell) {
    Cannon& cannon = MakeCannon();
    cannon.InitAtStart();
    // Twice the time after which the tests above see their first shell.
    Run(2.0f);
    EXPECT_TRUE(Shells().empty());
}

// --- upgrade and revive ------------------------------------------------------------------------

TEST_F(CannonTest, EveryUltimateRaiseAddsTwoShellsPerVolley) {
    Cannon& cannon = MakeCannon();
    cannon.InitAtStart();
    // Read after InitAtStart, which sets the count from the record; the raises add to that value.
    const int before = cannon.NumberPerFire;
    game::UltimateUpgradeCannonEvent::Trigger();
    game::UltimateUpgradeCannonEvent::Trigger();
    EXPECT_EQ(cannon.NumberPerFire, before + 4);
    // The volley's interval is set rather than added to, so a second raise leaves it at 0.2.
    EXPECT_FLOAT_EQ(cannon.IntervalPerFire, 0.2f);

    Cannon& authored = MakeCannon();
    // A cannon that is already the ultimate one ignores the event and keeps the single shell of
    // its record.
    authored.IsUltimateWeapon = true;
    authored.InitAtStart();
    game::UltimateUpgradeCannonEvent::Trigger();
    EXPECT_EQ(authored.NumberPerFire, 1);
}

TEST_F(CannonTest, ReviveRestoresTheRotationsOfTheFirstFrame) {
    Cannon& cannon = MakeCannon();
    cannon.transform().SetRotation(vk::EulerToQuat({0.0f, 30.0f, 0.0f}));
    cannon.InitAtStart();
    engine.Frame(0.02f);   // first frame: rotations recorded
    // World rotations, so the turret's value includes the 30 degrees of the whole cannon; both
    // must be restored for the comparison to hold.
    const glm::quat turret = cannon.WeaponSupport->Rotation();
    const glm::quat whole = cannon.transform().Rotation();

    // Both parts are turned far from the recorded pose, so the revive has to undo each of them.
    cannon.transform().SetRotation(vk::EulerToQuat({70.0f, 0.0f, 10.0f}));
    cannon.WeaponSupport->SetLocalRotation(vk::EulerToQuat({0.0f, 120.0f, 0.0f}));
    game::GameFailEvent::Trigger();
    game::ReviveEvent::Trigger();
    EXPECT_LT(vk::AngleBetween(cannon.transform().Rotation(), whole), 1e-2f);
    EXPECT_LT(vk::AngleBetween(cannon.WeaponSupport->Rotation(), turret), 1e-2f);
    // The log compares the number of recorded rotations with the number of parts now: cannon,
    // turret, muzzle and flash make four.
    EXPECT_TRUE(log.Contains("记录的Child Rotation数量：4现在的Child数量：4"));
}

// --- the authored shell ------------------------------------------------------------------------

TEST_F(CannonTest, ShellTemplateHasItsBodyAndHiddenBlast) {
    vk::GameObject* shell = engine.Instantiate(game::MechaNames::CannonShellTemplate);
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->CompareTag(game::ModelTag::BulletPlayer));
    // The two children are looked up by these names, as in the flight test, so renaming them in
    // the template would break both tests.
    vk::Transform* body = shell->transform().Find(game::ModelName::PBulletSelf);
    vk::Transform* blast = shell->transform().Find(game::ModelName::PBulletFX_Explosion);
    ASSERT_TRUE(body && blast);
    EXPECT_TRUE(body->gameObject().ActiveSelf());
    // The explosion must start switched off, because switching it on is how a burst is shown.
    EXPECT_FALSE(blast->gameObject().ActiveSelf());
}

}  // namespace
