// A soldier's lives from the pool, its movement and its bullets.
#include <gmock/gmock.h>

#include "tests/game/enemies/EnemyWorld.h"

namespace enemy_test {
namespace {

using game::ModelGamePlay;

// Follows one soldier through death, the pool and a second life. The record, its number and the
// drawn speed must survive, while health, claim, cooldown, tag and distance start afresh.
TEST_F(World, ReusedSoldierKeepsRecordSpeedAndNumberAndStartsAFreshLife) {
    // With a reach of 1 and the mecha 60 away, the soldier does not get to fire during its first
    // life.
    tuning.attackRadius = 1.0f;
    PlaceMecha({0.0f, 0.0f, 60.0f});
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    const float speed = s->MoveSpeed;
    EXPECT_GE(speed, 3.0f);
    EXPECT_LE(speed, 9.0f);
    const auto record = s->state;
    const int id = record->EnemyID();
    record->LockEnemy();
    s->_canFire = false;   // as if put back in the middle of a cooldown
    s->GetDamage(100);
    EXPECT_FALSE(record->EnemyIsLocked()) << "death clears the claim";
    Run(4.2f);
    ASSERT_FALSE(s->gameObject().ActiveSelf()) << "back in the pool 4 s after death";
    EXPECT_LT(s->transform().Position().y, -2.9f) << "it sank first";

    // Claimed again while in the pool: death has already cleared the first claim, so this one
    // shows that taking the soldier out clears it too.
    record->LockEnemy();
    PlaceMecha({0.0f, 0.0f, 25.0f});
    auto* again = Soldier({0.0f, 0.0f, 5.0f});
    ASSERT_EQ(again, s) << "the pool hands the same soldier out";
    EXPECT_EQ(again->state, record);
    EXPECT_EQ(record->EnemyID(), id);
    EXPECT_EQ(again->MoveSpeed, speed);
    EXPECT_FALSE(record->EnemyIsDead());
    EXPECT_FALSE(record->EnemyIsLocked());
    EXPECT_EQ(record->Health(), tuning.hitPoint);
    // The soldier stands at z 5 and the mecha at z 25, so the distance is already right before any
    // frame has run.
    EXPECT_FLOAT_EQ(record->distanceToPlayer, 20.0f);
    EXPECT_TRUE(again->_canFire);
    EXPECT_TRUE(again->CompareTag(game::ModelTag::Enemy));
    // Coming back must not enter the soldier in the registry a second time.
    EXPECT_EQ(spawner->enemies.size(), 1u);
}

TEST_F(World, RunsAtItsTargetOnTheGround) {
    tuning.randomMoveSpeed = {4.0f, 4.0f};
    PlaceMecha({30.0f, 0.0f, 0.0f});
    // Starts 2 above the ground, so the exact 0 below shows that it is put down on the ground.
    auto* s = Soldier({0.0f, 2.0f, 0.0f});
    Run(1.0f);
    const glm::vec3 p = s->transform().Position();
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_NEAR(p.x, 4.0f, 0.1f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // The record is refreshed at the start of each pass, before that pass's step.
    const float step = 4.0f * kDt;
    // One step is 4 / 64 = 0.0625. When the soldier is at x 4 the record still says 3.9375, and
    // the distance is 26.0625 instead of 26.
    EXPECT_NEAR(s->state->enemyPivotPos.x, p.x - step, 1e-4f);
    EXPECT_NEAR(s->state->distanceToPlayer, 30.0f - p.x + step, 1e-4f);
    EXPECT_NEAR(s->state->enemyCenterPosInWorld.y, 1.0f, 1e-5f);
    EXPECT_NEAR(s->state->enemyCenterPosInWorld.x, p.x - step, 1e-4f);
}

// Left alive, the soldier would fire again 0.5 s and 1 s after its first shot, both within the
// time run here. At 5 units a second the bullet covers less than 9 units, so it is still far from
// the mecha at z 25.
TEST_F(World, KilledMidVolleyFiresNoMoreWhileItsBulletFliesOn) {
    tuning.randomMoveSpeed = {0.0f, 0.0f};
    tuning.attackRadius = 30.0f;
    tuning.attackNumPerFire = 3.0f;
    tuning.intervalPerFire = 0.5f;
    tuning.bulletSpeed = 5.0f;
    PlaceMecha({0.0f, 0.0f, 25.0f});
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    Run(0.25f);
    ASSERT_EQ(Record::shots.size(), 1u);
    s->GetDamage(100);
    Run(1.5f);
    EXPECT_EQ(Record::shots.size(), 1u);
    EXPECT_EQ(ActiveBullets(), 1) << "the shot already fired flies on";
}

TEST_F(World, BulletShowsItsHitForTwoSecondsThenGoesBack) {
    tuning.randomMoveSpeed = {0.0f, 0.0f};
    tuning.attackRadius = 30.0f;
    // Long enough that no second volley disturbs the bullet count or the health.
    tuning.attackInterval = 10.0f;
    tuning.damage = 4;
    PlaceMecha({0.0f, 0.0f, 10.0f});
    Soldier({0.0f, 0.0f, 0.0f});
    const int health = ModelGamePlay::PlayerHealth.Value();
    Run(0.5f);   // 30 units a second: it is there in about 0.3 s
    ASSERT_EQ(ModelGamePlay::PlayerHealth.Value(), health - 4);
    ASSERT_EQ(ActiveBullets(), 1);
    vk::GameObject* area = vk::GameObject::Find(game::ModelName::BulletArea);
    vk::GameObject& bullet = area->transform().GetChild(0)->gameObject();
    EXPECT_FALSE(bullet.transform().Find(game::ModelName::PBulletSelf)->gameObject().ActiveSelf());
    EXPECT_TRUE(bullet.transform().Find(game::ModelName::PBulletFX_Hit)->gameObject().ActiveSelf());
    EXPECT_NEAR(bullet.transform().Position().z, 9.0f, 0.6f) << "it stays where it hit";
    // By now 2.5 s have passed. The hit came at about 0.3 s, so its two seconds are over, and the
    // health check below shows that the lingering effect did no more damage.
    Run(2.0f);
    EXPECT_EQ(ActiveBullets(), 0);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), health - 4);
}

// The mecha's box spans z 9 to 11. Rays of half a unit, cast just where each step ends, could fall
// on either side of it, so the ray must be as long as the step. The loss of exactly 4 also shows
// that the bullet hits once.
TEST_F(World, FastBulletTestsItsWholeStepAndCannotStepOverTheMecha) {
    tuning.randomMoveSpeed = {0.0f, 0.0f};
    tuning.attackRadius = 30.0f;
    tuning.attackInterval = 10.0f;
    tuning.damage = 4;
    tuning.bulletSpeed = 200.0f;   // 4 units a step: past the 2-unit mecha between half-unit rays
    PlaceMecha({0.0f, 0.0f, 10.0f});
    Soldier({0.0f, 0.0f, 0.0f});
    const int health = ModelGamePlay::PlayerHealth.Value();
    Run(0.5f);
    EXPECT_EQ(ModelGamePlay::PlayerHealth.Value(), health - 4);
}

// The bullet flies from z 0.6 to the box at z 49, 48.4 units at 20 a second, so it hits at about
// 2.4 s. The soldier dies at 0.1 s and goes back at 4.1 s, before the bullet's own end at 4.4 s.
// The last check, at about 4.2 s, falls between the two, so it must be the soldier that sent the
// bullet back.
TEST_F(World, BulletsStillOutGoBackWithTheSoldier) {
    // A slow bullet that hits late is still showing its hit when its soldier goes back to the pool.
    tuning.randomMoveSpeed = {0.0f, 0.0f};
    tuning.attackRadius = 60.0f;
    tuning.attackInterval = 10.0f;
    tuning.bulletSpeed = 20.0f;
    PlaceMecha({0.0f, 0.0f, 50.0f});
    auto* s = Soldier({0.0f, 0.0f, 0.0f});
    Run(0.1f);
    ASSERT_EQ(Record::shots.size(), 1u);
    s->GetDamage(100);
    Run(3.8f);
    ASSERT_EQ(ActiveBullets(), 1) << "hit at about 2.4 s, shown until 4.4 s";
    Run(0.3f);
    ASSERT_FALSE(s->gameObject().ActiveSelf());
    EXPECT_EQ(ActiveBullets(), 0);
    EXPECT_EQ(s->BulletsInFlight(), 0u);
    auto* pool = vk::PoolManager::Instance();
    // Exactly one: the bullet must not be put back twice, or the pool could hand it to two
    // shooters.
    EXPECT_EQ(pool->IdleCount(kBullet), 1);
    // Handed out again, the bullet shows its body and not its hit.
    vk::GameObject* b = pool->Take(kBullet);
    EXPECT_TRUE(b->transform().Find(game::ModelName::PBulletSelf)->gameObject().ActiveSelf());
    EXPECT_FALSE(b->transform().Find(game::ModelName::PBulletFX_Hit)->gameObject().ActiveSelf());
}

TEST_F(World, BulletSentBackDuringItsHitComesOutWhole) {
    tuning.randomMoveSpeed = {0.0f, 0.0f};
    tuning.attackRadius = 30.0f;
    tuning.attackInterval = 1.0f;
    PlaceMecha({0.0f, 0.0f, 10.0f});
    Soldier({0.0f, 0.0f, 0.0f});
    Run(0.5f);
    vk::GameObject* area = vk::GameObject::Find(game::ModelName::BulletArea);
    ASSERT_EQ(ActiveBullets(), 1);
    vk::GameObject& bullet = area->transform().GetChild(0)->gameObject();
    ASSERT_TRUE(bullet.transform().Find(game::ModelName::PBulletFX_Hit)->gameObject().ActiveSelf());
    // The reference stays usable after this, because the pool keeps the object and hands it out
    // again.
    vk::PoolManager::Instance()->Return(&bullet);   // as the end of a run does
    while (Record::shots.size() < 2 && vk::Time::Elapsed() < 3.0) engine.Frame(kDt);   // the next volley
    ASSERT_TRUE(bullet.ActiveInHierarchy()) << "the pool hands the same bullet out";
    EXPECT_TRUE(bullet.transform().Find(game::ModelName::PBulletSelf)->gameObject().ActiveSelf());
    EXPECT_FALSE(bullet.transform().Find(game::ModelName::PBulletFX_Hit)->gameObject().ActiveSelf());
}

TEST_F(World, MissingMuzzleSkipsTheShotWithAnError) {
    tuning.randomMoveSpeed = {0.0f, 0.0f};
    PlaceMecha({0.0f, 0.0f, 5.0f});
    // Has its own template because the shared one sets a muzzle. The mecha is 5 away with a reach
    // of 10, so the missing muzzle is what stops the shot.
    engine.RegisterTemplate("No Muzzle", [this](vk::GameObject& root) {
        root.AddComponent<vk::CapsuleCollider>();
        root.AddComponent<vk::Rigidbody>();
        auto& s = root.AddComponent<game::EnemyManagerBaseHuman>();
        s.AttackRadius = 10.0f;
        s.AttackNumPerFire = 1.0f;
        s.AttackInterval = 1.0f;
        s.PFBullet = kBullet;
        s.RandomMoveSpeed = tuning.randomMoveSpeed;
    });
    vk::PoolManager::Instance()->Take("No Muzzle", glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    Run(1.5f);
    EXPECT_TRUE(Record::shots.empty());
    // At least one, since 1.5 s leaves room for a second attempt after the 1 s interval.
    EXPECT_GE(log.Count("no muzzle"), 1);
}

}  // namespace
}  // namespace enemy_test
