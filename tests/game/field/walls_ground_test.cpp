// The flowing wall texture, the wall chain, and the ground that removes bullets.
#include <gmock/gmock.h>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/run/Ground.h"
#include "game/run/NodesAirWallManager.h"
#include "tests/game/field/FieldWorld.h"

namespace field_test {
namespace {

using game::NodesAirWallManager;

// Fixture with two walls at z 20 and 50 under one manager. Their order in the manager's list is
// the order in which they open.
class AirWalls : public World {
protected:
    AirWalls() {
        Load([this] {
            auto material = vk::Material::Make({1.0f, 1.0f, 1.0f, 0.5f});
            // Kept to show that the manager scrolls a copy and leaves the material both walls were
            // given untouched.
            shared = material;
            vk::GameObject& root = vk::GameObject::Create("Walls");
            auto& m = root.AddComponent<NodesAirWallManager>();
            for (float z : {20.0f, 50.0f}) {
                vk::GameObject& wall = vk::GameObject::Create("Wall", &root.transform());
                wall.transform().SetPosition({0.0f, 0.0f, z});
                renderers.push_back(&wall.AddComponent<vk::MeshRenderer>(vk::Mesh::Primitive(vk::PrimitiveType::Box),
                                                                         material));
                m.AirWalls.emplace_back(&wall);
            }
            walls = &m;
        });
        // A frame of no length lets the components start without moving the texture, so the scroll
        // times below begin at 0.
        engine.Frame(0.0f);
    }
    // Throws on an index past the list, and the wall must still exist.
    vk::GameObject& Wall(size_t i) { return *walls->AirWalls.at(i).Get(); }
    float OffsetX() const { return walls->AirWallMaterial()->mainTextureOffset.x; }

    NodesAirWallManager* walls = nullptr;
    std::vector<vk::MeshRenderer*> renderers;
    std::shared_ptr<vk::Material> shared;
};

TEST_F(AirWalls, TheFirstWallsOwnTextureMovesHalfAUnitASecondAndStartsOverPastTwoHundredSeconds) {
    ASSERT_NE(walls->AirWallMaterial(), nullptr);
    EXPECT_EQ(renderers[0]->SharedMaterial().get(), walls->AirWallMaterial());
    EXPECT_EQ(renderers[1]->SharedMaterial(), shared) << "only the first wall's copy flows";
    // Each step moves the texture by 0.125, which floats add up exactly. That makes the limit
    // testable: 800 steps land on 100.0 and not a hair above it.
    const float dt = 0.25f;
    Run(199.0f, dt);
    EXPECT_FLOAT_EQ(OffsetX(), 99.5f);
    EXPECT_EQ(walls->AirWallMaterial()->mainTextureOffset.y, 0.0f);
    EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.0f));
    Run(1.0f, dt);
    EXPECT_FLOAT_EQ(OffsetX(), 100.0f) << "100 is not above 100";
    // This step would give 100.125, which is above the limit, so the offset drops to 0 without
    // keeping the remainder.
    engine.Frame(dt);
    EXPECT_EQ(OffsetX(), 0.0f);
    Run(1.0f, dt);
    EXPECT_FLOAT_EQ(OffsetX(), 0.5f);
}

TEST_F(AirWalls, TheScrollStandsStillWhileThePlayIsPaused) {
    Run(2.0f);
    vk::Time::SetTimeScale(0.0f);
    Run(2.0f);
    // Two seconds at half a unit each; the two paused seconds add nothing.
    EXPECT_FLOAT_EQ(OffsetX(), 1.0f);
}

TEST_F(AirWalls, TheNextNodeOpensAWallThatClosesOnceTheMechaIsTwoUnitsPastIt) {
    EXPECT_EQ(walls->WallIndex(), 0);
    // The mecha must stand before the wall when it opens, or the wall would close again at once.
    game::ModelGamePlay::SetPlayerCenterPos({0.0f, 1.0f, 10.0f});
    game::GoNextNodeEvent::Trigger();
    EXPECT_TRUE(log.Contains("UnlockNext wall"));
    EXPECT_EQ(walls->WallIndex(), 1);
    EXPECT_FALSE(Wall(0).ActiveSelf());
    Run(0.5f);
    // The wall is at z 20, so this is 1.9 units past it and still too near; exactly 2 units, at
    // 22, is enough to close it.
    game::ModelGamePlay::SetPlayerCenterPos({0.0f, 1.0f, 21.9f});
    Run(0.5f);
    EXPECT_FALSE(Wall(0).ActiveSelf());
    game::ModelGamePlay::SetPlayerCenterPos({0.0f, 1.0f, 22.0f});
    Run(0.1f);
    EXPECT_TRUE(Wall(0).ActiveSelf()) << "closed behind the mecha";
    EXPECT_TRUE(log.Contains("坚守区域3分钟！")) << "no interface here: the banner's text is reported";
}

TEST_F(AirWalls, NodesPastTheLastWallAreRefused) {
    // Beyond both walls by more than 2 units, so each wall that opens closes again soon after.
    game::ModelGamePlay::SetPlayerCenterPos({0.0f, 1.0f, 100.0f});
    // Three requests for two walls: the third is logged and leaves the index at 2.
    for (int i = 0; i < 3; ++i) game::GoNextNodeEvent::Trigger();
    EXPECT_EQ(walls->WallIndex(), 2);
    EXPECT_TRUE(log.Contains("no wall left to open"));
    Run(0.1f);
    EXPECT_TRUE(Wall(0).ActiveSelf());
    EXPECT_TRUE(Wall(1).ActiveSelf());
}

// Banner numbers count from 1 and match WallIndex after an opening: the first opened wall reports
// text 1.
TEST(AirWallBanner, TheTwoAreasHaveTheirHoldTimes) {
    EXPECT_EQ(NodesAirWallManager::NodeText(1), "坚守区域3分钟！");
    EXPECT_EQ(NodesAirWallManager::NodeText(2), "坚守区域4分钟！");
    EXPECT_EQ(NodesAirWallManager::NodeText(3), "");
}

class GroundContact : public World {
protected:
    GroundContact() {
        Load([this] {
            vk::GameObject& g = vk::GameObject::Create("Ground");
            g.AddComponent<game::Ground>();
            auto& box = g.AddComponent<vk::BoxCollider>();
            // Half the height below the origin puts the top face at y 0.
            box.SetCenter({0.0f, -0.5f, 0.0f});
            box.SetSize({50.0f, 1.0f, 50.0f});
            ground = &g;
        });
    }
    // Leaves a small ball with its lowest point 0.8 above the ground. The result is a reference
    // that can be asked later whether the object still exists, since the ground may destroy it.
    vk::Ref<vk::GameObject> Drop(const std::string& tag, float x) {
        vk::GameObject& o = vk::GameObject::Create("Falling " + tag);
        o.SetTag(tag);
        o.transform().SetPosition({x, 1.0f, 0.0f});
        o.AddComponent<vk::SphereCollider>().SetRadius(0.2f);
        o.AddComponent<vk::Rigidbody>();
        return vk::Ref<vk::GameObject>(&o);
    }

    vk::GameObject* ground = nullptr;
};

TEST_F(GroundContact, TagsItselfAndRemovesOnlyTheBulletsThatReachIt) {
    // Ground sets its own tag once it runs; the fixture gave it none.
    engine.Frame(kDt);
    EXPECT_EQ(ground->Tag(), game::ModelTag::Ground);
    struct Case {
        const char* tag;
        bool removed;
    };
    const Case cases[] = {{game::ModelTag::BulletPlayer, true}, {game::ModelTag::BulletEnemy, true},
                          {game::ModelTag::Player, false},      {game::ModelTag::Enemy, false},
                          {game::ModelTag::HouseFrag, false},   {game::ModelTag::Untagged, false}};
    std::vector<vk::Ref<vk::GameObject>> dropped;
    float x = -10.0f;
    // x grows before each drop, giving -7, -4 and so on up to 8. The balls are 0.4 wide, so they
    // fall without touching one another, well inside the 50-unit ground.
    for (const Case& c : cases) dropped.push_back(Drop(c.tag, x += 3.0f));
    Run(1.5f);
    // An empty reference means removed.
    for (size_t i = 0; i < dropped.size(); ++i) EXPECT_EQ(!dropped[i], cases[i].removed) << cases[i].tag;
}

}  // namespace
}  // namespace field_test
