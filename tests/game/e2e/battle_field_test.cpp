// The shipped battle's field: its walls' texture flows and its ground is tagged, and a wall
// closes behind the mecha once it has passed, under the area banner.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/run/Ground.h"
#include "game/run/NodesAirWallManager.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"

namespace {

constexpr float kDt = 1.0f / 64.0f;   // exact in binary, so game time adds up exactly

class BattleField : public ::testing::Test {
protected:
    BattleField() : app({.step = {"Step64", kDt, false}}) {}

    void SetUp() override {
        app.Launch();
        walls = vk::FindObjectOfType<game::NodesAirWallManager>();
        ASSERT_NE(walls, nullptr);
    }

    vk::test::ShippedGame app;
    game::NodesAirWallManager* walls = nullptr;
};

TEST_F(BattleField, TheWallsFlowAndTheGroundIsTagged) {
    ASSERT_NE(walls->AirWallMaterial(), nullptr);
    EXPECT_NE(walls->AirWallMaterial()->mainTexture, nullptr);
    // Half a texture a second: a frame, then a second of frames.
    const float before = walls->AirWallMaterial()->mainTextureOffset.x;
    app.Step();
    app.RunFor(1.0);
    EXPECT_NEAR(walls->AirWallMaterial()->mainTextureOffset.x, before + 0.5f + 0.5f * kDt, 1e-4f);
    auto* ground = vk::FindObjectOfType<game::Ground>();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->gameObject().Tag(), game::ModelTag::Ground);
}

TEST_F(BattleField, TheWallClosesBehindTheMechaUnderTheAreaBanner) {
    vk::GameObject& wall = *walls->AirWalls.at(0).Get();
    game::ModelGamePlay::SetPlayerCenterPos(wall.transform().Position() + glm::vec3(0.0f, 1.0f, -5.0f));
    game::GoNextNodeEvent::Trigger();
    app.RunFor(1.0);
    EXPECT_FALSE(wall.ActiveSelf()) << "the mecha has not passed it yet";
    game::UIManager& ui = app.Ui();
    ASSERT_TRUE(ui.NodeDescription);
    EXPECT_EQ(ui.NodeDescription->text.find("坚守"), std::string::npos);
    game::ModelGamePlay::SetPlayerCenterPos(wall.transform().Position() + glm::vec3(0.0f, 1.0f, 5.0f));
    app.RunFor(2.5);
    EXPECT_TRUE(wall.ActiveSelf());
    EXPECT_EQ(ui.NodeDescription->text, "坚守区域3分钟！");
}

}  // namespace
