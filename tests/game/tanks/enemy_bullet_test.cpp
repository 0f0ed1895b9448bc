// The stand-alone enemy bullet: it flies along its own forward and is gone after 4 seconds.
#include "game/enemies/EnemyBullet.h"
#include "tests/game/tanks/TankWorld.h"

namespace tank_test {
namespace {

TEST_F(World, StandAloneBulletFliesItsForwardAndGoesOnceItsTimeExceedsFourSeconds) {
    vk::GameObject& o = vk::GameObject::Create("Bullet");
    o.transform().SetPosition({1.0f, 2.0f, 3.0f});
    o.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});   // facing +x
    auto& bullet = o.AddComponent<game::EnemyBullet>();
    vk::Ref<vk::GameObject> ref = &o;
    for (int i = 0; i < 256; ++i) engine.Frame(kDt);   // exactly 4 s
    ASSERT_TRUE(ref) << "not before its time exceeds 4 s";
    EXPECT_EQ(bullet.Age(), 4.0f);
    const glm::vec3 p = o.transform().Position();
    EXPECT_NEAR(p.x, 1.0f + 2.0f, 1e-4f) << "the default speed covers 2 units in 4 s";
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    engine.Frame(kDt);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace tank_test
