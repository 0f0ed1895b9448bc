// Enemy bullets' hit test and blasts, and the damage and death of a soldier.
#include <gmock/gmock.h>

#include "tests/game/enemies/EnemyWorld.h"

namespace enemy_test {
namespace {

using game::ModelGamePlay;
using game::ModelTag;

// The soldier is taken after the speed is set, since its template copies the tuning when built.
// The tests call its hit methods directly and run no frames, so it neither moves nor fires by
// itself.
class Hits : public World {
protected:
    Hits() {
        tuning.randomMoveSpeed = {0.0f, 0.0f};
        PlaceMecha({0.0f, 0.0f, 100.0f});   // out of the way unless a test brings it close
        shooter = Soldier({50.0f, 0.0f, 50.0f});
        // Differs from the template's damage of 5, so a loss of 7 shows that the hit reads the
        // soldier's current field.
        shooter->Damage = 7;
    }
    game::EnemyManagerBaseHuman* shooter = nullptr;
};

// The point is far from the other colliders, so height alone decides. The limit lies between -0.3,
// which hits, and -0.22, which does not.
TEST_F(Hits, BelowTheGroundHeightCountsAsAHit) {
    EXPECT_TRUE(shooter->HitObject({-30.0f, -0.3f, -30.0f}, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_FALSE(shooter->HitObject({-30.0f, -0.22f, -30.0f}, {0.0f, 0.0f, 1.0f}, 0.5f));
}

struct TagCase {
    const char* name;
    const char* tag;
    bool hit;
    int damage;   // taken by the mecha
};

class HitByTag : public Hits, public ::testing::WithParamInterface<TagCase> {};

TEST_P(HitByTag, ActsOnTheFirstColliderMet) {
    // The box spans z 0.25 to 0.45, inside the half-unit reach from z 0. The real mecha stands at
    // z 100: damage follows the tag of the collider met, not the mecha object.
    Box(GetParam().tag, {0.0f, 1.0f, 0.35f}, {1.0f, 1.0f, 0.2f});
    const int health = ModelGamePlay::PlayerHealth.Value();
    EXPECT_EQ(shooter->HitObject({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.5f), GetParam().hit);
    EXPECT_EQ(health - ModelGamePlay::PlayerHealth.Value(), GetParam().damage);
}

// A true hit stops the bullet but costs health just for the mecha's tag. Other enemies and
// untagged objects do not count as hits, and "player" shows that tags are compared with their
// case.
INSTANTIATE_TEST_SUITE_P(Tags, HitByTag,
                         ::testing::Values(TagCase{"Mecha", ModelTag::Player, true, 7},
                                           TagCase{"Ground", ModelTag::Ground, true, 0},
                                           TagCase{"Fragment", ModelTag::HouseFrag, true, 0},
                                           TagCase{"Ally", ModelTag::SupportingForce, true, 0},
                                           TagCase{"Enemy", ModelTag::Enemy, false, 0},
                                           TagCase{"Untagged", ModelTag::Untagged, false, 0},
                                           TagCase{"WrongCase", "player", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The enemy box spans z 0.1 to 0.3 and the mecha's 0.35 to 0.45, both within reach. The test ends
// at the first collider, so the second is not considered.
TEST_F(Hits, AnEnemyInFrontShieldsTheMechaBehindIt) {
    Box(ModelTag::Enemy, {0.0f, 1.0f, 0.2f}, {1.0f, 1.0f, 0.2f});
    Box(ModelTag::Player, {0.0f, 1.0f, 0.4f}, {1.0f, 1.0f, 0.1f});
    const int health = ModelGamePlay::PlayerHealth.Value();
    EXPECT_FALSE(shooter->HitObject({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), health);
}

TEST_F(Hits, ArmourAbsorbsWhatItCan) {
    Box(ModelTag::Player, {0.0f, 1.0f, 0.35f}, {1.0f, 1.0f, 0.2f});
    // Equal to the damage: 7 - 7 leaves nothing to take off, yet the bullet still counts as having
    // hit.
    ModelGamePlay::ConstantResitant = 7;
    const int health = ModelGamePlay::PlayerHealth.Value();
    EXPECT_TRUE(shooter->HitObject({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.5f));
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), health);
}

TEST_F(Hits, BlastLoosensFragmentsAndHurtsTheMechaOnce) {
    vk::GameObject& frag = Box(ModelTag::HouseFrag, {1.0f, 0.5f, 0.0f});
    // A kinematic body stays fixed in place; the blast frees the fragment by switching that off.
    auto& body = frag.AddComponent<vk::Rigidbody>();
    body.SetKinematic(true);
    vk::GameObject& mechaPart = Box(ModelTag::Player, {-1.0f, 0.5f, 0.0f});
    // A second collider on the same object also lies within the blast, so damage dealt per
    // collider would cost 14 instead of 7.
    mechaPart.AddComponent<vk::BoxCollider>().SetCenter({0.0f, 0.3f, 0.0f});
    const int health = ModelGamePlay::PlayerHealth.Value();

    // The zero radius goes first, while the fragment is still fixed and the health untouched, so
    // both checks can show that nothing happened.
    shooter->DamageRadius = 0.0f;
    shooter->DamageInRadius({0.0f, 0.5f, 0.0f});
    EXPECT_TRUE(body.IsKinematic()) << "no radius, no blast";
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), health);

    shooter->DamageRadius = 3.0f;
    shooter->DamageInRadius({0.0f, 0.5f, 0.0f});
    EXPECT_FALSE(body.IsKinematic());
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), health - 7) << "two mecha colliders, one hit";
}

TEST(Parabola, PeaksHalfWayAndEndsOnTheEnd) {
    using game::EnemyManager;
    const glm::vec3 a(0.0f), b(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(EnemyManager::Parabola(a, b, 10.0f, 0.5f), glm::vec3(5.0f, 10.0f, 0.0f));
    EXPECT_EQ(EnemyManager::Parabola(a, b, 10.0f, 0.25f), glm::vec3(2.5f, 7.5f, 0.0f));
    EXPECT_EQ(EnemyManager::Parabola(a, b, 10.0f, 0.0f), a);
    EXPECT_EQ(EnemyManager::Parabola(a, b, 10.0f, 1.0f), b);
}

struct DamageCase {
    const char* name;
    int damage;
    bool dies;
    int health;
};

// Health stops at 0 rather than going negative: 15 damage on 10 leaves 0, while 9 leaves 1 and the
// soldier lives. The experience list shows whether a death was carried out, as a kill adds one
// orb.
class Damage : public World, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, AHitOfTheRemainingHealthKills) {
    tuning.hitPoint = 10;
    auto* s = Soldier({0.0f, 0.0f, 30.0f});
    s->GetDamage(GetParam().damage);
    EXPECT_EQ(s->IsDead(), GetParam().dies);
    EXPECT_EQ(s->state->Health(), GetParam().health);
    EXPECT_EQ(experience->ExpList().size(), GetParam().dies ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Hits, Damage,
                         ::testing::Values(DamageCase{"More", 15, true, 0}, DamageCase{"Exactly", 10, true, 0},
                                           DamageCase{"Less", 9, false, 1}, DamageCase{"Nothing", 0, false, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(World, ADeadSoldierTakesNoFurtherDamageOrDeath) {
    auto* s = Soldier({0.0f, 0.0f, 30.0f});
    s->GetDamage(100);
    ASSERT_TRUE(s->IsDead());
    // Death picks one of several states, so the name is kept to show that later calls do not pick
    // again.
    const std::string played = s->anime->GetCurrentAnimatorStateInfo(0).name;
    s->GetDamage(5);
    s->GetDamage(5, {1.0f, 0.0f, 0.0f});
    s->SetEnemyDead();
    s->SetEnemyDead({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(experience->ExpList().size(), 1u) << "one orb for one death";
    EXPECT_EQ(s->anime->GetCurrentAnimatorStateInfo(0).name, played);
    // Damage and death calls on a dead soldier must leave this distance alone, as it is what sorts
    // the dead behind the living.
    EXPECT_EQ(s->state->distanceToPlayer, game::EnemyManagerBaseHuman::kDeadDistance);
}

TEST_F(World, DeathByDamagePlaysADeathStateAndABlastThrowsBack) {
    auto* a = Soldier({0.0f, 0.0f, 30.0f});
    a->GetDamage(100);
    EXPECT_THAT(a->anime->GetCurrentAnimatorStateInfo(0).name,
                ::testing::AnyOf("Death1", "Death2", "Death3", "Death4"));
    // Death takes the enemy tag away, so code that looks for enemies by tag no longer finds the
    // body.
    EXPECT_FALSE(a->CompareTag(ModelTag::Enemy));
    EXPECT_TRUE(a->state->EnemyIsDead());

    auto* b = Soldier({10.0f, 0.0f, 30.0f});
    // The direction points from the soldier to the blast. It turns to face that way, to x -1, so
    // that "Fly Back" carries it away from the blast.
    b->SetEnemyDead({-1.0f, 0.0f, 0.0f});   // the blast lies to its left
    EXPECT_TRUE(b->anime->GetCurrentAnimatorStateInfo(0).IsName("Fly Back"));
    EXPECT_NEAR(b->transform().Forward().x, -1.0f, 1e-5f);
    EXPECT_EQ(b->state->distanceToPlayer, game::EnemyManagerBaseHuman::kDeadDistance);
}

}  // namespace
}  // namespace enemy_test
