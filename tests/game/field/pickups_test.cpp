// Field pick-ups: the 40 s timer in game time, the random spot and kind, and what each pick-up
// does when the mecha touches it.
#include <gmock/gmock.h>

#include "content/templates/field.h"
#include "game/run/UpgradeObjects.h"
#include "game/run/UpgradeObjectsManager.h"
#include "tests/game/field/FieldWorld.h"

namespace field_test {
namespace {

using game::ModelGamePlay;
using game::UpgradeObjects;
using game::UpgradeObjectsManager;
using game::UpgradeObjectType;

// Fixture with one pick-up spawner, built inside the Load callback and given its three templates
// and two ranges. The tests drive it through the run events and the passing of frames, then read
// its children and counters.
class PickUpSpawner : public World {
protected:
    PickUpSpawner() {
        Load([this] {
            spawner = &vk::GameObject::Create("Pick-ups").AddComponent<UpgradeObjectsManager>();
            spawner->PFHeart = content::FieldTemplates::PickUpHeart;
            spawner->PFUpgrade = content::FieldTemplates::PickUpLevel;
            spawner->PFShield = content::FieldTemplates::PickUpShield;
            // Both ends can be drawn, as the checks below accept -40 and 39. The two ranges
            // differ, so swapped axes could show up as an x beyond 39.
            spawner->SpawnRangeX = {-40, 39};
            spawner->SpawnRangeZ = {-60, 59};
        });
    }
    // Counts children, so it relies on the spawner parenting what it places and on nothing
    // collecting the pick-ups in these tests.
    int Placed() const { return spawner->transform().ChildCount(); }

    // Not owned; it is set while the scene loads and stays usable as long as that scene does.
    UpgradeObjectsManager* spawner = nullptr;
};

TEST_F(PickUpSpawner, IdlesUntilTheRunStartsThenPlacesOnceMoreThanFortySecondsHavePassed) {
    // Longer than the 40 s wait, so a timer that ran before the start event would already have
    // placed something.
    Run(50.0f);
    EXPECT_EQ(Placed(), 0);
    game::GameStartEvent::Trigger();
    Run(40.0f);
    EXPECT_EQ(Placed(), 0) << "exactly 40 s is not more than 40";
    // One more frame takes the timer just over 40. It then restarts from exactly 0; the overshoot
    // is not carried into the next wait.
    engine.Frame(kDt);
    EXPECT_EQ(Placed(), 1);
    EXPECT_EQ(spawner->Counter(), 0.0f);
}

TEST_F(PickUpSpawner, OpenCardMenusDoNotCount) {
    game::GameStartEvent::Trigger();
    Run(20.0f);
    // A time scale of 0 stands for the open menu. Of the three stretches only the 20 s before and
    // the 20 s after it count, which makes exactly 40 and still places nothing.
    vk::Time::SetTimeScale(0.0f);
    Run(30.0f);
    EXPECT_EQ(spawner->Counter(), 20.0f);
    vk::Time::SetTimeScale(1.0f);
    Run(20.0f);
    EXPECT_EQ(Placed(), 0);
    engine.Frame(kDt);
    EXPECT_EQ(Placed(), 1);
}

TEST_F(PickUpSpawner, StopsAtTheEndAndGoesOnAfterTheReviveWithoutStartingOver) {
    // Both ends of a run must behave alike, so the same round is played once with a fail and once
    // with a win. Each round places one pick-up, hence two at the end.
    for (auto end : {&game::GameFailEvent::Trigger, &game::GameWinEvent::Trigger}) {
        game::GameStartEvent::Trigger();
        Run(30.0f);
        end();
        EXPECT_FALSE(spawner->Running());
        Run(60.0f);
        EXPECT_EQ(spawner->Counter(), 30.0f);
        game::ReviveEvent::Trigger();
        // 30 s and 10 s make exactly 40, which is not enough; the extra frame tips it over, and
        // the counter is back at 0.
        Run(10.0f + kDt);
        EXPECT_EQ(spawner->Counter(), 0.0f) << "30 s before the end and 10 s after the revive";
    }
    EXPECT_EQ(Placed(), 2);
}

TEST_F(PickUpSpawner, PlacesAtWholeNumberSpotsInsideItsRangeAndAtMostTwoShields) {
    game::GameStartEvent::Trigger();
    const float dt = 0.125f;
    // With steps of 0.125 s, which floats hold exactly, 320 frames reach 40.0 and the 321st
    // places. Each placement therefore costs 40 s plus one step, and thirty of them take 1203.75
    // s.
    Run(40.0f * 30.0f + 30.0f * dt, dt);
    ASSERT_EQ(Placed(), 30);
    std::map<UpgradeObjectType, int> kinds;
    for (vk::Transform* t : spawner->transform().Children()) {
        const glm::vec3 p = t->Position();
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.z, std::floor(p.z));
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_THAT(p.x, testing::AllOf(testing::Ge(-40.0f), testing::Le(39.0f)));
        EXPECT_THAT(p.z, testing::AllOf(testing::Ge(-60.0f), testing::Le(59.0f)));
        // An assert rather than an expect, because the next line dereferences the component.
        ASSERT_NE(t->gameObject().GetComponent<UpgradeObjects>(), nullptr);
        ++kinds[t->gameObject().GetComponent<UpgradeObjects>()->type];
    }
    // The shield cap must be reached, not just respected. The other 28 draws go to hearts and
    // level pick-ups, and the loose bound of more than 5 leaves room for uneven luck.
    EXPECT_EQ(kinds[UpgradeObjectType::Sheild], 2);
    EXPECT_EQ(spawner->ShieldCounter(), 2);
    EXPECT_GT(kinds[UpgradeObjectType::Heart], 5);
    EXPECT_GT(kinds[UpgradeObjectType::Upgrade], 5);
}

TEST(HeartHeal, HalfForTwoRollsInTenAQuarterForFourNothingOtherwiseRoundedToEven) {
    struct Case {
        int roll, maxHealth, heal;
    };
    // Ties go to the even number: a quarter of 150 is 37.5 and gives 38, a quarter of 130 is 32.5
    // and gives 32, and half of 5 is 2.5 and gives 2. Rolls 2 and 5 mark the ends of the band that
    // heals nothing.
    for (const Case& c : {Case{0, 150, 75}, Case{1, 150, 75}, Case{2, 150, 0}, Case{5, 150, 0},
                          Case{6, 150, 38}, Case{9, 150, 38}, Case{6, 130, 32}, Case{1, 130, 65},
                          Case{0, 5, 2}, Case{7, 10, 2}})
        EXPECT_EQ(UpgradeObjects::HeartHealAmount(c.roll, c.maxHealth), c.heal)
            << "roll " << c.roll << ", maximum " << c.maxHealth;
}

// Fixture for contact with a pick-up: LoadWithMecha comes first, then Place, then Touch, which
// works on whatever was placed last.
class PickUpTouch : public World {
protected:
    vk::GameObject* Place(const char* name, const glm::vec3& at) {
        // The quaternion takes w first, so this is no rotation.
        vk::GameObject* o = engine.Instantiate(name, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        pick = o;
        return o;
    }
    void LoadWithMecha() {
        Load([this] { mecha = &MakeMecha({0.0f, 1.0f, 0.0f}); });
        ModelGamePlay::PlayerMaxHealht = 150;
        // Set after the load, so that each test starts from known values whatever the loading did
        // to them.
        ModelGamePlay::PlayerHealth.SetValue(10);
        ModelGamePlay::PlayerLevel.SetValue(3);
    }
    // Needs a live pick-up in pick. A frame passes with the two still apart, then the move creates
    // the contact and 0.1 s lets the physics report it.
    void Touch(vk::GameObject& who) {
        engine.Frame(kDt);
        who.transform().SetPosition(pick.Get()->transform().Position() + glm::vec3(0.0f, 1.0f, 0.0f));
        Run(0.1f);
    }

    vk::GameObject* mecha = nullptr;
    // Turns false once the object is destroyed, which is how the tests see that a pick-up has
    // gone.
    vk::Ref<vk::GameObject> pick;
};

TEST_F(PickUpTouch, TheLevelPickUpRaisesTheLevelOnceAndGoes) {
    LoadWithMecha();
    Place(content::FieldTemplates::PickUpLevel, {0.0f, 0.0f, 10.0f});
    Touch(*mecha);
    // The mecha stays on the spot for the rest of Touch, so 4 rather than more shows that one
    // pick-up counts once.
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 4);
    EXPECT_FALSE(pick);
    EXPECT_TRUE(log.Contains("Trigger upgrade obj PF Pick-up Level"));
}

TEST_F(PickUpTouch, TheShieldPickUpOffersTheMechaCardsAndGoes) {
    LoadWithMecha();
    Counter<game::MechaUpgradeEvent> offers;
    Place(content::FieldTemplates::PickUpShield, {5.0f, 0.0f, 10.0f});
    Touch(*mecha);
    EXPECT_EQ(offers.count, 1);
    EXPECT_FALSE(pick);
    // The shield's offer leaves the level alone, unlike the level pick-up.
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 3);
}

TEST_F(PickUpTouch, TheHeartRepairsByItsRollCappedAtTheMaximumAndGoes) {
    LoadWithMecha();
    std::set<int> seen;
    for (int i = 0; i < 12; ++i) {
        ModelGamePlay::PlayerHealth.SetValue(100);
        // Every round moves 5 units on, because the mecha still stands where the previous heart
        // was.
        Place(content::FieldTemplates::PickUpHeart, {-5.0f, 0.0f, 10.0f + 5.0f * float(i)});
        Touch(*mecha);
        EXPECT_FALSE(pick);
        seen.insert(ModelGamePlay::PlayerHealth.Value());
    }
    // With 100 of 150, the heals of 0, 38 and 75 end at 100, 138 and, capped, 150. Which ones turn
    // up is random, so the test asks for at least two different results in twelve.
    EXPECT_THAT(seen, testing::IsSubsetOf({100, 138, 150}));
    EXPECT_GE(seen.size(), 2u);
}

TEST_F(PickUpTouch, OtherCollidersDoNothing) {
    LoadWithMecha();
    Counter<game::MechaUpgradeEvent> offers;
    vk::GameObject* enemy = nullptr;
    engine.RegisterScene("Field Test 2", [&] {
        // Made by the same helper as the mecha and then tagged Enemy, so the tag is what sets it
        // apart. The pointer is filled when the scene loads, which must happen before Touch.
        enemy = &MakeMecha({20.0f, 1.0f, 0.0f});
        enemy->SetTag(game::ModelTag::Enemy);
    });
    engine.LoadSceneNow("Field Test 2");
    Place(content::FieldTemplates::PickUpShield, {0.0f, 0.0f, 10.0f});
    Touch(*enemy);
    EXPECT_TRUE(pick);
    EXPECT_EQ(offers.count, 0);
}

TEST_F(PickUpTouch, PickUpsSpinInGameTime) {
    LoadWithMecha();
    // Far from the mecha at the origin, so it is not collected while it turns.
    Place(content::FieldTemplates::PickUpLevel, {0.0f, 0.0f, 30.0f});
    Run(1.0f);
    const float turned = pick.Get()->transform().EulerAngles().y;
    EXPECT_NEAR(turned, content::kPickUpSpin, 1.0f);
    vk::Time::SetTimeScale(0.0f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(pick.Get()->transform().EulerAngles().y, turned);
}

TEST_F(PickUpTouch, TemplatesCarryTheirKindOnATriggerTheWeaponsRaysSkip) {
    LoadWithMecha();
    const std::pair<const char*, UpgradeObjectType> kinds[] = {
        {content::FieldTemplates::PickUpHeart, UpgradeObjectType::Heart},
        {content::FieldTemplates::PickUpLevel, UpgradeObjectType::Upgrade},
        {content::FieldTemplates::PickUpShield, UpgradeObjectType::Sheild}};
    for (const auto& [name, type] : kinds) {
        vk::GameObject* o = Place(name, {0.0f, 0.0f, 40.0f});
        ASSERT_NE(o, nullptr) << name;
        EXPECT_EQ(o->GetComponent<UpgradeObjects>()->type, type) << name;
        EXPECT_EQ(o->Layer(), vk::Physics::kIgnoreRaycastLayer) << name;
        auto* trigger = o->GetComponent<vk::Collider>();
        ASSERT_NE(trigger, nullptr) << name;
        EXPECT_TRUE(trigger->IsTrigger()) << name;
        // Removed before the next kind is placed at the same spot.
        vk::Destroy(o);
    }
}

}  // namespace
}  // namespace field_test
