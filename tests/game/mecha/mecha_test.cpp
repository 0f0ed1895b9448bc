// The mecha: walking, health and regeneration, defeat and revive, weapon mounting, the feet, and
// the authored template.
#include <cmath>
#include <string>

#include "MechaTestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "game/core/Commands.h"
#include "game/core/EventChannels.h"
#include "game/core/PrefsStorage.h"
#include "game/mecha/Foot.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PlayerMechaWalkControllerBase.h"

using namespace mecha_test;
using game::ModelGamePlay;
using game::PlayerMechaRobotWalkController;
using game::PrefsStorage;

namespace {

// The hit points of the shipped mecha's stat record (content/data/mecha/Mecha.json).
constexpr int kShippedHitPoint = 13000;

// Target for events and value observers: Hit suits those without an argument, Value keeps the last
// number as well. It is registered by address, so it has to be taken off before it goes out of
// scope.
struct Counter {
    int calls = 0;
    int last = 0;
    void Hit() { ++calls; }
    void Value(int v) {
        ++calls;
        last = v;
    }
};

// Puts the shipped mecha template into the empty scene but does not start the run, so a test can
// change stats or saved bonuses first and then call StartRun.
struct MechaTest : World {
    MechaTest() {
        // A bare weapon that the mounting test can name as both rifle and machine gun, so it
        // doesn't depend on the real weapon templates.
        engine.RegisterTemplate("Test Gun", [](vk::GameObject& root) { root.AddComponent<game::PlayerWeaponBase>(); });
        root = engine.Instantiate(game::MechaNames::MechaTemplate);
        // If the template cannot be instantiated, mecha stays null and the template test reports
        // it, instead of the constructor crashing.
        mecha = root ? root->GetComponentInChildren<PlayerMechaRobotWalkController>() : nullptr;
        game::GameFailEvent::Register({&fails, &Counter::Hit});
    }
    // Runs before the base destructor and before fails is destroyed, so the process-wide channel
    // holds no pointer to a dead counter during the world's last frame or in the next test.
    ~MechaTest() override { game::GameFailEvent::UnRegister({&fails, &Counter::Hit}); }

    // Raises the start event, then runs one frame so the mecha has been updated once as part of a
    // run before the test looks at it.
    void StartRun() {
        game::GameStartEvent::Trigger();
        engine.Frame(0.02f);
    }
    std::string BodyState() const { return mecha->BodyAnimator->GetCurrentAnimatorStateInfo(0).name; }

    vk::GameObject* root = nullptr;
    PlayerMechaRobotWalkController* mecha = nullptr;
    Counter fails;
};

// --- the template ------------------------------------------------------------------------------

TEST_F(MechaTest, TemplateCarriesEverythingTheMechaNeeds) {
    // Everything below goes through this pointer, so the test has to stop here if it is null.
    ASSERT_NE(mecha, nullptr);
    EXPECT_TRUE(mecha->CompareTag(game::ModelTag::Player));
    EXPECT_EQ(mecha->transform().Parent(), &root->transform());
    EXPECT_NE(mecha->transform().Find(game::MechaNames::HitTransform), nullptr);
    EXPECT_EQ(mecha->MechaData.MechaInitialHitPoint, kShippedHitPoint);   // from its stat record
    EXPECT_TRUE(mecha->RbMecha && mecha->CollMecha && mecha->BodyAnimator && mecha->MainWeapon && mecha->MainWeaponParent);
    EXPECT_EQ(mecha->WeaponPoints.size(), 6u) << "a point for each extra weapon a run can start with";
    ASSERT_TRUE(mecha->GORocket);
    // The pod is part of the template but switched off; a rocket request switches it on instead of
    // creating a weapon.
    EXPECT_FALSE(mecha->GORocket->ActiveSelf());
    EXPECT_EQ(root->GetComponentsInChildren<game::Foot>().size(), 2u);
    auto* cannon = mecha->MainWeapon->gameObject().GetComponent<game::PlayerWeaponBase>();
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->WeaponType, game::PlayerWeaponType::Cannon);
    EXPECT_GT(cannon->WeaponData.InitialAttackRadius, 0.0f);   // from its stat record
    EXPECT_TRUE(cannon->IsFollowingParentPos);
    EXPECT_EQ(cannon->ThisWeaponParent, mecha->MainWeaponParent);
    for (const char* state : {game::ModelName::Anime_MechaWalk, game::ModelName::Anime_MechaIdle,
                              game::ModelName::Anime_MechaDead})
        EXPECT_TRUE(mecha->BodyAnimator->HasState(0, state)) << state;
}

// --- run start ---------------------------------------------------------------------------------

TEST_F(MechaTest, RunStartSetsHealthBonusesAndReferences) {
    // The bonuses are saved before the run because the start event is what brings them into the
    // run's values.
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::iAddPlayerHealth, 200);
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::iHealthRecoverBySecond, 3);
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::iMechaArmor, 2);
    StartRun();
    EXPECT_EQ(ModelGamePlay::PlayerMaxHealht, kShippedHitPoint + 200);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), kShippedHitPoint + 200);
    // The health bonus goes into the run's maximum and current health, 13000 + 200 = 13200, while
    // the mecha's own hit points stay at the record's 13000.
    EXPECT_EQ(mecha->HitPoint(), kShippedHitPoint);
    EXPECT_EQ(ModelGamePlay::HealthIncreasePerSecond, 3);
    EXPECT_EQ(ModelGamePlay::ConstantResitant, 2);
    EXPECT_EQ(ModelGamePlay::PlayerParentTrans.Get(), &root->transform());
    EXPECT_EQ(ModelGamePlay::PlayerBodyTrans.Get(), mecha->transform().Find(game::MechaNames::HitTransform));
    EXPECT_EQ(ModelGamePlay::PMController.Get(), mecha);
    EXPECT_TRUE(log.Contains(std::to_string(kShippedHitPoint + 200)));
    // The cannon stands on the mecha's root now and follows its mount by position.
    EXPECT_EQ(mecha->MainWeapon->Parent(), &root->transform());
    EXPECT_EQ(ModelGamePlay::Weapons.size(), 1u);
}

TEST_F(MechaTest, TotalsCountTheSavedBonuses) {
    mecha->MechaData.MechaInitialWalkSpeed = 4.0f;
    mecha->MechaData.MechaInitialHitPoint = 800;
    PrefsStorage::SetPrefsData_Float(PrefsStorage::PrefsName::fAddPlayerMoveSpeed, 0.25f);
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::iAddPlayerHealth, 150);
    // The speed bonus is a fraction of the base, 4 * (1 + 0.25) = 5, whereas the health bonus is
    // added as points, 800 + 150 = 950. The Init getters leave both out.
    EXPECT_FLOAT_EQ(mecha->GetMechaTotalMoveSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(mecha->GetMechaInitMoveSpeed(), 4.0f);
    EXPECT_EQ(mecha->GetMechaTotalHealth(), 950);
    EXPECT_EQ(mecha->GetMechaInitHealth(), 800);
}

// --- walking -----------------------------------------------------------------------------------

TEST_F(MechaTest, JoystickSetsTheVelocityAndFacingAndRestStopsIt) {
    mecha->MechaData.MechaInitialWalkSpeed = 5.0f;
    StartRun();
    // Comes on top of the walk speed: 5 + 5 = 10 units a second, the velocity expected below.
    ModelGamePlay::MoveSpeedAddition = 5;
    vk::Input::InjectStick(1.0f, 0.0f);
    Run(0.5f);
    const glm::vec3 v = mecha->RbMecha->Velocity();
    EXPECT_NEAR(v.x, 10.0f, 1e-3f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(mecha->transform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
    EXPECT_EQ(BodyState(), game::ModelName::Anime_MechaWalk);
    const glm::vec3 p = ModelGamePlay::PlayerPosition();
    // Half a second at 10 units a second is about 5 units; the bound of 4 leaves room for the
    // first frames.
    EXPECT_GT(p.x, 4.0f);
    EXPECT_EQ(p.y, 0.0f);
    // The centre is the body box's centre in the world.
    EXPECT_NEAR(ModelGamePlay::PlayerCenterPos().y, mecha->CollMecha->Center().y, 1e-3f);

    // Letting go of the stick stops the mecha but must not turn it back, so the facing is checked
    // again after the stop.
    vk::Input::InjectStick(0.0f, 0.0f);
    Run(0.1f);
    EXPECT_NEAR(glm::length(mecha->RbMecha->Velocity()), 0.0f, 1e-3f);
    EXPECT_EQ(BodyState(), game::ModelName::Anime_MechaIdle);
    EXPECT_NEAR(glm::dot(mecha->transform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(MechaTest, NoWalkingBeforeTheRunStarts) {
    // The stick is pushed without a start event, so input alone must not move the mecha.
    vk::Input::InjectStick(0.0f, 1.0f);
    Run(0.5f);
    EXPECT_NEAR(glm::length(mecha->RbMecha->Velocity()), 0.0f, 1e-4f);
    EXPECT_NEAR(mecha->transform().Position().z, 0.0f, 1e-4f);
}

TEST_F(MechaTest, CannonFollowsTheWalkingMecha) {
    StartRun();
    vk::Input::InjectStick(0.0f, 1.0f);
    Run(1.0f);
    const glm::vec3 mount = mecha->MainWeaponParent->Position();
    const glm::vec3 cannon = mecha->MainWeapon->Position();
    // Makes sure the mecha has really walked; a cannon and mount both still at the start would
    // pass the distance check too.
    EXPECT_GT(mount.z, 3.0f);
    EXPECT_NEAR(glm::length(cannon - mount), 0.0f, 0.5f);   // at most one frame behind
}

// --- health, regeneration, defeat and revive ----------------------------------------------------

TEST_F(MechaTest, RegenerationTopsUpToTheMaximumAndNotifiesEverySecond) {
    StartRun();
    ModelGamePlay::HealthIncreasePerSecond = 10;
    // With 5 points missing and 10 restored a second, the first step would reach 13005 and has to
    // be cut to 13000.
    ModelGamePlay::PlayerHealth.SetValue(kShippedHitPoint - 5);
    Counter writes;
    // Attached after the write above, so only the regeneration's own writes are counted.
    ModelGamePlay::PlayerHealth.OnValueChanged += {&writes, &Counter::Value};
    Run(1.0f);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), kShippedHitPoint);
    EXPECT_EQ(writes.calls, 1);
    Run(2.0f);
    EXPECT_EQ(writes.calls, 3);   // full health is written again every second
    EXPECT_EQ(writes.last, kShippedHitPoint);
    // The health value outlives this test's local counter, so the observer must be removed before
    // the counter is gone.
    ModelGamePlay::PlayerHealth.OnValueChanged -= {&writes, &Counter::Value};
}

TEST_F(MechaTest, DefeatIsRaisedOncePerLifeAndClearedByTheRevive) {
    StartRun();
    ModelGamePlay::HealthIncreasePerSecond = 5;
    // Leaves 13000 - 12990 = 10 health, just short of defeat, so the next 20 points are the ones
    // that cross zero.
    game::DamageCommand().Execute(kShippedHitPoint - 10);
    EXPECT_EQ(fails.calls, 0);
    game::DamageCommand().Execute(20);   // health -10
    EXPECT_EQ(fails.calls, 1);
    EXPECT_TRUE(log.Contains("Player dead, Game Over"));
    game::DamageCommand().Execute(20);   // a second write at or below 0
    mecha->GetDamage(-30);               // and an enemy blast's call
    Run(3.0f);                           // regeneration has stopped
    EXPECT_EQ(fails.calls, 1);
    // The second hit still lowers health from -10 to -30, but GetDamage changes nothing. Had
    // regeneration gone on, three seconds at 5 would have brought it to -15.
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), -30);
    EXPECT_EQ(BodyState(), game::ModelName::Anime_MechaDead);
    // Defeat puts the cannon back under its mount, undoing the move to the root made at the start
    // of the run.
    EXPECT_EQ(mecha->MainWeapon->Parent(), mecha->MainWeaponParent.Get());
    EXPECT_NEAR(glm::length(mecha->RbMecha->Velocity()), 0.0f, 1e-4f);

    game::ReviveEvent::Trigger();
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), kShippedHitPoint);
    // The revive must also arm the defeat again, so a second fatal hit is reported as a new one.
    game::DamageCommand().Execute(kShippedHitPoint);
    EXPECT_EQ(fails.calls, 2);
}

TEST_F(MechaTest, ReviveRestoresFullHealthWithoutAddingBonusesAgain) {
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::iAddPlayerHealth, 200);
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::iMechaArmor, 2);
    StartRun();
    ModelGamePlay::HealthIncreasePerSecond = 10;
    // Twice the base hit points is far more than the 13200 health, so an armour of 2 cannot
    // prevent the defeat.
    game::DamageCommand().Execute(2 * kShippedHitPoint);
    ASSERT_EQ(fails.calls, 1);

    // Changes the saved bonus in the middle of the run. The revive has to return to the 13200
    // fixed at the start, not read the new bonus and give 13900.
    PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::iAddPlayerHealth, 900);
    game::ReviveEvent::Trigger();
    game::ReviveEvent::Trigger();   // even twice: one regeneration only
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), kShippedHitPoint + 200);
    EXPECT_EQ(ModelGamePlay::PlayerMaxHealht, kShippedHitPoint + 200);
    EXPECT_EQ(ModelGamePlay::ConstantResitant, 2);
    // Starts well below the maximum so the cap cannot hide a doubled regeneration: one gives 510
    // after a second, two would give 520.
    ModelGamePlay::PlayerHealth.SetValue(500);
    Run(1.0f);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), 510);

    // Walking has to work again too, since the defeat had stopped it.
    vk::Input::InjectStick(0.0f, 1.0f);
    Run(0.2f);
    EXPECT_GT(mecha->RbMecha->Velocity().z, 1.0f);
}

TEST_F(MechaTest, VictoryStopsTheMechaAndDropsEveryHandler) {
    StartRun();
    vk::Input::InjectStick(1.0f, 0.0f);
    Run(0.2f);
    game::GameWinEvent::Trigger();
    // Taken right after the win event, with the stick still to the side. The stick then turns
    // forward, so a mecha still reading input would change its velocity.
    const glm::vec3 v = mecha->RbMecha->Velocity();
    vk::Input::InjectStick(0.0f, 1.0f);
    Run(0.2f);
    EXPECT_NEAR(glm::length(mecha->RbMecha->Velocity() - v), 0.0f, 1e-3f);   // keeps what it had
    // Zero health would raise a defeat if the mecha still observed the value.
    ModelGamePlay::PlayerHealth.SetValue(0);
    EXPECT_EQ(fails.calls, 0);   // no longer listening
}

// --- weapon mounting ---------------------------------------------------------------------------

TEST_F(MechaTest, AddedWeaponsTakeTheMountPointsInOrder) {
    mecha->PFRifle = "Test Gun";
    mecha->PFMachineGun = "Test Gun";
    StartRun();
    // A copy taken before any mounting, so the expected order doesn't depend on what the mecha
    // does with its own list.
    const std::vector<game::TransformRef> points = mecha->WeaponPoints;
    ASSERT_GE(points.size(), 2u);

    for (size_t i = 0; i < points.size(); ++i) {
        // The flag must stay false while a point is free. With six points it is still false before
        // the sixth weapon and true only after it.
        EXPECT_FALSE(ModelGamePlay::WeaponFilled) << i;
        game::AddWeaponEvent::Trigger(i % 2 ? game::PlayerWeaponType::MachineGun : game::PlayerWeaponType::Rifle);
        ASSERT_EQ(ModelGamePlay::Weapons.size(), i + 2);   // the cannon, then the added ones
        // The cannon holds index 0, so the weapon on point i is found at i + 1.
        EXPECT_EQ(ModelGamePlay::Weapons[i + 1]->ThisWeaponParent, points[i]);
        // Like the cannon, an added weapon hangs under the mecha's root and only remembers its
        // point as the parent to follow.
        EXPECT_EQ(ModelGamePlay::Weapons[i + 1]->transform().Parent(), &root->transform());
    }
    EXPECT_TRUE(ModelGamePlay::WeaponFilled);
    const size_t mounted = ModelGamePlay::Weapons.size();

    // No point left: reported, nothing mounted.
    game::AddWeaponEvent::Trigger(game::PlayerWeaponType::Rifle);
    EXPECT_EQ(ModelGamePlay::Weapons.size(), mounted);
    // Counts the weapons in the hierarchy as well as in the list, so a refused weapon left behind
    // under the root would be noticed.
    EXPECT_EQ(root->GetComponentsInChildren<game::PlayerWeaponBase>().size(), mounted);
    EXPECT_TRUE(log.Contains("No free weapon mount point"));

    // The cannon is there from the start, so asking for another one mounts nothing.
    game::AddWeaponEvent::Trigger(game::PlayerWeaponType::Cannon);
    EXPECT_EQ(ModelGamePlay::Weapons.size(), mounted);
}

TEST_F(MechaTest, RocketPodIsMountedOnceAndFillsTheLastSlot) {
    StartRun();
    game::AddWeaponEvent::Trigger(game::PlayerWeaponType::Rocket);
    EXPECT_TRUE(ModelGamePlay::WeaponRocketFilled);
    EXPECT_TRUE(mecha->GORocket->ActiveSelf());
    EXPECT_FALSE(ModelGamePlay::WeaponFilled);   // the side points are still free

    // An empty list stands for all side points being taken. The repeated request does not mount
    // the pod again, but it still brings WeaponFilled up to date.
    mecha->WeaponPoints.clear();
    game::AddWeaponEvent::Trigger(game::PlayerWeaponType::Rocket);   // a second request is ignored
    EXPECT_TRUE(ModelGamePlay::WeaponFilled);
}

// --- house fragments --------------------------------------------------------------------------

struct FragmentCase {
    const char* name;
    bool trigger;    // trigger contact rather than a collision
    // Whether the fragment has a rigidbody; without one there is nothing to knock loose.
    bool withBody;
    // Compared only when there is a body, where loose means no longer kinematic.
    bool wantLoose;
    // Differs between the contacts when there is no body: a trigger still clears the tag, a
    // collision leaves it.
    bool wantUntagged;
};

class FragmentTest : public MechaTest, public ::testing::WithParamInterface<FragmentCase> {};

TEST_P(FragmentTest, WalkingIntoAFragmentKnocksItLoose) {
    const FragmentCase& c = GetParam();
    vk::GameObject& frag = Box("Fragment", game::ModelTag::HouseFrag, {0.0f, 0.5f, 2.0f});
    vk::Rigidbody* body = nullptr;
    if (c.withBody) {
        body = &frag.AddComponent<vk::Rigidbody>();
        // Kinematic and without gravity at first, so a change of state or a speed along z can only
        // come from the contact.
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    engine.Frame(0.02f);
    if (c.trigger) {
        // The handler is called directly with the fragment's collider, so the result doesn't
        // depend on walking or on which contact the physics would report.
        mecha->OnTriggerEnter(*frag.GetComponent<vk::BoxCollider>());
    } else {
        vk::Collision hit;
        hit.other_ = frag.GetComponent<vk::BoxCollider>();
        mecha->OnCollisionEnter(hit);
    }
    EXPECT_EQ(frag.CompareTag(game::ModelTag::Untagged), c.wantUntagged);
    if (body) {
        EXPECT_EQ(!body->IsKinematic(), c.wantLoose);
        // One more frame lets the physics apply the push before the velocity is read. The fragment
        // stands at z = 2 and the mecha at 0, so the push goes towards negative z.
        engine.Frame(0.02f);
        EXPECT_LT(body->Velocity().z, -0.1f);   // pushed from the fragment towards the mecha
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FragmentTest,
                         ::testing::Values(FragmentCase{"Collision", false, true, true, true},
                                           FragmentCase{"CollisionWithoutBody", false, false, false, false},
                                           FragmentCase{"Trigger", true, true, true, true},
                                           FragmentCase{"TriggerWithoutBody", true, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the feet ----------------------------------------------------------------------------------

struct FootCase {
    const char* name;
    // The soldier's health before the first touch.
    int hitPoint;
    int touches;   // by the feet in turn
    // Zero also means the soldier must be dead, and health must stop there rather than go
    // negative.
    int wantHealth;
};

class FootTest : public MechaTest, public ::testing::WithParamInterface<FootCase> {
protected:
    // Builds a contact with only the other collider filled in. It keeps just the address, so the
    // collider must outlive the handler call.
    static vk::Collision Touch(vk::Collider& other) {
        vk::Collision c;
        c.other_ = &other;
        return c;
    }
};

TEST_P(FootTest, EachTouchDealsTheFootDamage) {
    const FootCase& c = GetParam();
    // Stands far from the mecha, so the feet cannot reach it by themselves and only the touches
    // made below count.
    game::EnemyManagerBaseHuman& soldier = Soldier({20.0f, 0.0f, 20.0f}, c.hitPoint);
    StartRun();
    std::vector<game::Foot*> feet = root->GetComponentsInChildren<game::Foot>();
    for (int i = 0; i < c.touches; ++i)
        feet[size_t(i) % feet.size()]->OnCollisionEnter(Touch(*soldier.GetComponent<vk::CapsuleCollider>()));
    EXPECT_EQ(soldier.state->Health(), c.wantHealth);
    EXPECT_EQ(soldier.IsDead(), c.wantHealth == 0);
}

// All three cases follow from 30 damage a touch: 25 ends at 0, 40 - 30 = 10, and 70 - 2 * 30 = 10
// with one touch from each foot.
INSTANTIATE_TEST_SUITE_P(Cases, FootTest,
                         ::testing::Values(FootCase{"KillsAWeakSoldier", 25, 1, 0},
                                           FootCase{"WoundsAStrongOne", 40, 1, 10},
                                           FootCase{"BothFeetInTurn", 70, 2, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MechaTest, FeetDoNothingBeforeTheRunAndIgnoreAllButSoldiers) {
    game::EnemyManagerBaseHuman& soldier = Soldier({20.0f, 0.0f, 20.0f}, 40);
    game::Foot* foot = root->GetComponentsInChildren<game::Foot>().front();
    vk::Collision touch;
    touch.other_ = soldier.GetComponent<vk::CapsuleCollider>();
    // The same touch that would take 30 health during a run must take none before the start event.
    foot->OnCollisionEnter(touch);
    EXPECT_EQ(soldier.state->Health(), 40);

    StartRun();
    // The object keeps its soldier component and only the tag changes, which shows that the tag
    // alone can rule a target out.
    soldier.gameObject().SetTag(game::ModelTag::EnemyTank);
    foot->OnCollisionEnter(touch);
    EXPECT_EQ(soldier.state->Health(), 40);

    // The opposite case: the right tag on a plain box. The foot has to log this and carry on
    // without a soldier to damage.
    vk::GameObject& fake = Box("Fake", game::ModelTag::Enemy, {-20.0f, 0.5f, 20.0f});
    touch.other_ = fake.GetComponent<vk::BoxCollider>();
    foot->OnCollisionEnter(touch);
    EXPECT_TRUE(log.Contains("tagged Enemy but has no soldier component"));
}

TEST_F(MechaTest, WalkingIntoASoldierTramplesIt) {
    game::EnemyManagerBaseHuman& soldier = Soldier({0.0f, 0.0f, 3.0f}, 25);
    StartRun();
    // No distance is below a negative radius, so the cannon finds no target and the kill has to
    // come from the feet.
    mecha->MainWeapon->gameObject().GetComponent<game::PlayerWeaponBase>()->AttackRadius = -1.0f;   // feet only
    vk::Input::InjectStick(0.0f, 1.0f);
    // Unlike the foot cases above, this goes through real walking and physics contacts. One touch
    // is enough, since 25 health is less than the foot's 30 damage.
    Run(1.5f);
    EXPECT_TRUE(soldier.IsDead());
}

}  // namespace
