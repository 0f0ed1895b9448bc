// The authored tanks: every kind builds with its behaviour, its parts and its record, and fires
// the shot it is made for.
#include <functional>

#include "tests/game/tanks/TankWorld.h"

namespace tank_test {
namespace {

using content::TankTemplates;
using game::ModelName;

// Takes each authored tank from the pool, lets one frame pass and compares what was built with its
// row. A KindCase row names the template, carries a predicate for the behaviour's type and lists
// the children its shot must have; the table at the end feeds the rows to the one test. Control
// runs from the tank to its hull, aim point and weapon lists, and then to a shot instantiated from
// the tank's own PFBullet, which a row with an empty list skips.
struct KindCase {
    const char* name;
    const char* tank;
    // The predicate hides the concrete type behind one signature, so rows for different tank
    // classes can share one table.
    std::function<bool(game::EnemyManagerBaseTank&)> isKind;
    std::vector<const char*> shotChildren;   // what its shot carries, none for the mortar
};

// The pointer form of dynamic_cast gives null on a mismatch instead of throwing, and it also
// accepts classes derived from T.
template <class T>
std::function<bool(game::EnemyManagerBaseTank&)> Is() {
    return [](game::EnemyManagerBaseTank& t) { return dynamic_cast<T*>(&t) != nullptr; };
}

class AuthoredTank : public World, public ::testing::WithParamInterface<KindCase> {};

TEST_P(AuthoredTank, BuildsWithItsPartsRecordAndShot) {
    const KindCase& c = GetParam();
    PlaceMecha({0.0f, 0.0f, 60.0f});
    vk::GameObject* o = vk::PoolManager::Instance()->Take(c.tank, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(o, nullptr);
    auto* tank = o->GetComponent<game::EnemyManagerBaseTank>();
    ASSERT_NE(tank, nullptr);
    EXPECT_TRUE(c.isKind(*tank));
    engine.Frame(kDt);

    EXPECT_GT(tank->HitPoint, 0) << "its record was read";
    EXPECT_GT(tank->MoveSpeed, 0.0f);
    ASSERT_TRUE(tank->Body);
    // The hull collides as one capsule lying along it (a plain shape, solved directly against the
    // soldiers'), a little wider than its tracks, standing on the ground; weapons and allies aim at the
    // hull's middle, inside it.
    const auto hull = tank->Body->gameObject().GetComponents<vk::Collider>();
    ASSERT_EQ(hull.size(), 1u);
    const auto* capsule = dynamic_cast<const vk::CapsuleCollider*>(hull[0]);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->Direction(), vk::CapsuleDirection::Z);
    const vk::Bounds box = capsule->WorldBounds();
    const glm::vec3 size = box.max - box.min;
    // A ratio of two sides drops any uniform scale of the tank: 2.808 / 4.6, about 0.610.
    EXPECT_NEAR(size.x / size.z, 0.52f * 2.0f * 2.7f / (3.7f + 0.9f), 1e-4f);
    EXPECT_NEAR(box.min.y, tank->Body->Position().y, 1e-4f);
    // (The record was written before the body's last move.)
    const glm::vec3 aimAbove = tank->state->enemyCenterPosInWorld - tank->state->enemyPivotPos;
    // Both points come from the same record, so any move of the tank since then cancels out in
    // their difference.
    EXPECT_NEAR(aimAbove.x, 0.0f, 1e-4f);
    EXPECT_NEAR(aimAbove.z, 0.0f, 1e-4f);
    // Measured against the hull's width, 0.75 / 2.808 or about 0.267, so this too holds at any
    // uniform scale.
    EXPECT_NEAR(aimAbove.y / size.x, 0.75f / (1.04f * 2.7f), 1e-4f) << "the hull's middle";
    EXPECT_NE(tank->Body->gameObject().GetComponent<vk::Rigidbody>(), nullptr);
    EXPECT_TRUE(tank->Body->IsChildOf(*tank->AliveTank)) << "the wreck cannot be hit";
    EXPECT_TRUE(tank->WeaponSupport && tank->WeaponSupportPoint && tank->DeadTank);
    EXPECT_FALSE(tank->GunBarrel.empty());
    EXPECT_FALSE(tank->Muzzle.empty());
    // Flashes are looked up by muzzle index, so the two lists must have equal length.
    EXPECT_EQ(tank->FireVFX.size(), tank->Muzzle.size());
    EXPECT_LT(tank->WeaponGunAngleMinMax.x, tank->WeaponGunAngleMinMax.y);
    ASSERT_FALSE(tank->state->EnemyIsDead());

    // The mortar's row ends here, before its PFBullet is touched.
    if (c.shotChildren.empty()) return;
    vk::GameObject* shot = engine.Instantiate(tank->PFBullet);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->CompareTag(game::ModelTag::BulletEnemy));
    for (const char* child : c.shotChildren) EXPECT_NE(shot->transform().Find(child), nullptr) << child;
    EXPECT_TRUE(shot->transform().Find(ModelName::EBulletSelf)->gameObject().ActiveSelf());
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 0);
}

const std::vector<const char*> kTracer = {ModelName::EBulletSelf, ModelName::PBulletFX_Hit};
const std::vector<const char*> kShell = {ModelName::EBulletSelf, ModelName::EBulletFX_Explosion};
const std::vector<const char*> kRocket = {ModelName::EBulletSelf, ModelName::EBulletFX_Flame,
                                          ModelName::EBulletFX_Explosion};

INSTANTIATE_TEST_SUITE_P(
    Tanks, AuthoredTank,
    ::testing::Values(KindCase{"Gatlin", TankTemplates::Gatlin, Is<game::EnemyManagerGatlin>(), kTracer},
                      KindCase{"MG", TankTemplates::MG, Is<game::EnemyManagerMG>(), kTracer},
                      KindCase{"Rifle", TankTemplates::Rifle, Is<game::EnemyManagerRifle>(), kTracer},
                      KindCase{"Apocalypse", TankTemplates::Apocalypse, Is<game::EnemyManagerApocalypse>(), kShell},
                      KindCase{"Rocket", TankTemplates::Rocket, Is<game::EnemyManagerRocket>(), kRocket},
                      KindCase{"Mortar", TankTemplates::Mortar, Is<game::EnemyManagerMortar>(), {}}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tank_test
