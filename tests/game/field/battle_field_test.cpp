// The battle's own field parts: the pick-up spawner, the houses and the props as the battle
// scene places them (the walls and the ground in the shipped game are the whole-game tests').
#include <gmock/gmock.h>

#include "content/scenes/battle.h"
#include "content/scenes/battle_parts.h"
#include "game/run/BuildingManager.h"
#include "game/run/SingleBuildingManager.h"
#include "game/run/UpgradeObjectsManager.h"
#include "tests/game/field/FieldWorld.h"

namespace field_test {
namespace {

using content::battle::kFieldLength;
using content::battle::kFieldWidth;

// Google Test builds a new fixture for each test, so a house brought down or a prop switched on in
// one test cannot carry over through this scene.
class BattleField : public World {
protected:
    BattleField() {
        Load([] { content::battle::BuildFieldParts(); });
        // Set before the first frame, so whatever reads the player's centre in that frame finds it
        // 1.5 above the middle of the field.
        game::ModelGamePlay::SetPlayerCenterPos({0.0f, 1.5f, 0.0f});
        engine.Frame(kDt);
    }
};

TEST_F(BattleField, PickUpsLandInsideTheWalls) {
    auto* spawner = vk::FindObjectOfType<game::UpgradeObjectsManager>();
    ASSERT_NE(spawner, nullptr);
    for (const std::string* name : {&spawner->PFHeart, &spawner->PFUpgrade, &spawner->PFShield})
        EXPECT_TRUE(engine.HasTemplate(*name)) << *name;
    // The field is centred on the origin, so its walls lie at plus and minus half its size. In
    // each range x is the low end and y the high end.
    EXPECT_GT(spawner->SpawnRangeX.x, -kFieldWidth * 0.5f);
    EXPECT_LT(spawner->SpawnRangeX.y, kFieldWidth * 0.5f);
    EXPECT_GT(spawner->SpawnRangeZ.x, -kFieldLength * 0.5f);
    EXPECT_LT(spawner->SpawnRangeZ.y, kFieldLength * 0.5f);
}

TEST_F(BattleField, HousesStandInsideTheFieldOnTriggersTheWeaponsRaysSkip) {
    const auto houses = vk::FindObjectsOfType<game::SingleBuildingManager>();
    ASSERT_FALSE(houses.empty());
    for (game::SingleBuildingManager* h : houses) {
        const glm::vec3 p = h->transform().Position();
        // The check uses the house's own position rather than its box, so the 4 units are what
        // leaves room for its walls.
        EXPECT_LT(std::abs(p.x), kFieldWidth * 0.5f - 4.0f);
        EXPECT_LT(std::abs(p.z), kFieldLength * 0.5f - 4.0f);
        EXPECT_GT(glm::length(glm::vec2(p.x, p.z)), 15.0f) << "the mecha starts in the open";
        EXPECT_EQ(h->gameObject().Layer(), vk::Physics::kIgnoreRaycastLayer);
        auto* trigger = h->GetComponent<vk::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->IsTrigger());
        EXPECT_TRUE(h->OriModel);
        EXPECT_TRUE(engine.HasTemplate(h->FragsParent)) << h->FragsParent;
    }
}

TEST_F(BattleField, TheMechaWalkingIntoAHouseBringsItDown) {
    auto* house = vk::FindObjectsOfType<game::SingleBuildingManager>().front();
    vk::GameObject& mecha = MakeMecha({0.0f, 1.0f, 0.0f});
    // The mecha spends one frame at the origin, clear of the houses, so the contact begins only
    // with the move below.
    engine.Frame(kDt);
    mecha.transform().SetPosition(house->transform().Position() + glm::vec3(0.0f, 1.0f, 0.0f));
    engine.Frame(kDt);
    ASSERT_TRUE(house->Collapsed());
    vk::GameObject* set = house->FragsParentInstance();
    ASSERT_NE(set, nullptr);
    for (vk::Transform* f : set->transform().Children()) EXPECT_EQ(f->gameObject().Tag(), game::ModelTag::HouseFrag);
}

TEST_F(BattleField, PropsWaitHiddenForTheRun) {
    auto* props = vk::FindObjectOfType<game::BuildingManager>();
    ASSERT_NE(props, nullptr);
    ASSERT_GT(props->EnvironmentObjs().size(), 20u);
    // All props must be hidden before the start event, or the count below would prove nothing.
    for (const auto& p : props->EnvironmentObjs()) EXPECT_FALSE(p->gameObject().ActiveSelf());
    game::GameStartEvent::Trigger();
    // At least one prop has to appear; how many do is left open.
    int shown = 0;
    for (const auto& p : props->EnvironmentObjs()) shown += p->gameObject().ActiveSelf() ? 1 : 0;
    EXPECT_GT(shown, 0);
    game::GameFailEvent::Trigger();
}

}  // namespace
}  // namespace field_test
