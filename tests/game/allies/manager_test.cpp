// The supporting-force manager: its spawners within the capacities, the start bonus, where units
// appear, the end of a run and the revive.
#include <set>

#include "tests/game/allies/AllyWorld.h"

namespace ally_test {
namespace {

using game::ModelGamePlay;
using game::SupportingForceType;
using K = game::PrefsStorage::PrefsName;

// Fixture for the manager's tests; stepping time and reading the log come from World. Tests that
// need units trigger GameStartEvent, because the spawners begin ticking there, and raise
// capacities by hand unless a saved setting supplies them.
class Manager : public World {
protected:
    // No enemy spawner here: units stand where they appear.
    Manager() { engine.LoadSceneNow("Manager Field"); }

    // Units handed out and still alive, of one type or of all.
    int Alive(std::optional<SupportingForceType> type = std::nullopt) const {
        // sfList keeps units after they die, so its size is no count of the living. Null
        // references and inactive, pooled units are skipped first; IsDead is still needed because
        // a killed unit stays active for a while.
        int n = 0;
        for (const vk::Ref<vk::GameObject>& o : manager->sfList) {
            if (!o || !o->ActiveSelf()) continue;
            const auto* u = o->GetComponent<game::SupportingForceBase>();
            if (u && !u->IsDead() && (!type || u->thisSFType == *type)) ++n;
        }
        return n;
    }
};

TEST_F(Manager, WithNoCapacityNothingSpawnsButEverySpawnerStarts) {
    game::GameStartEvent::Trigger();
    std::vector<std::string> spawnLines;
    for (const auto& line : log.Lines())
        if (line.text.rfind("Spawn:", 0) == 0) spawnLines.push_back(line.text);
    // Whole vectors are compared, so a changed order or a spawner started twice fails here too.
    EXPECT_EQ(spawnLines, (std::vector<std::string>{"Spawn:HumanRifle", "Spawn:HumanRocket", "Spawn:HumanSniping",
                                                    "Spawn:TankGatlin", "Spawn:TankTwinBarrel", "Spawn:TankMG",
                                                    "Spawn:TankRocket", "Spawn:TankSniping"}));
    Run(10.0f);
    EXPECT_TRUE(manager->sfList.empty());
}

TEST_F(Manager, FillsATypeUpToItsCapacityOneUnitEveryThreeSeconds) {
    game::GameStartEvent::Trigger();
    // Ticks fall about 3, 6, 9 and 12 seconds after the start. The checks sit at 2.9, 3.1, 6.1,
    // 12.1 and 18.1 seconds, which gives 0, 1, 2, 4 and still 4 units.
    manager->IncreaseOneTypeSFCapacity(SupportingForceType::HumanRifle, 4);
    Run(2.9f);
    EXPECT_EQ(Alive(), 0);
    Run(0.2f);
    EXPECT_EQ(Alive(SupportingForceType::HumanRifle), 1) << "the first within three seconds";
    Run(3.0f);
    EXPECT_EQ(Alive(), 2);
    Run(6.0f);
    EXPECT_EQ(Alive(), 4);
    Run(6.0f);
    EXPECT_EQ(Alive(), 4) << "never beyond the capacity";
    EXPECT_EQ(manager->GetCurrAliveSFNumByType(SupportingForceType::HumanRifle), 4);

    // One dies: the next tick of its type replaces it.
    manager->sfList[1]->GetComponent<game::SupportingForceBase>()->GetDamage(1000);
    // No frame runs between the damage and this check: the count has to drop within the call, or
    // the next tick would still see four of four and hand nothing out.
    EXPECT_EQ(manager->GetCurrAliveSFNumByType(SupportingForceType::HumanRifle), 3);
    Run(3.0f);
    EXPECT_EQ(Alive(), 4);
    EXPECT_EQ(manager->sfList.size(), 5u) << "every unit handed out is listed";
}

TEST_F(Manager, SpawnersStandStillWhileTheGameIsPaused) {
    game::GameStartEvent::Trigger();
    manager->IncreaseOneTypeSFCapacity(SupportingForceType::HumanRocket, 2);
    Run(1.0f);
    vk::Time::SetTimeScale(0.0f);   // a card menu is open
    Run(5.0f);
    EXPECT_EQ(Alive(), 0);
    vk::Time::SetTimeScale(1.0f);
    // Play time is 1.0 before the pause plus 1.9 now, so 2.9 seconds; the 0.2 that follows crosses
    // the three-second tick.
    Run(1.9f);
    EXPECT_EQ(Alive(), 0);
    Run(0.2f);
    EXPECT_EQ(Alive(SupportingForceType::HumanRocket), 1) << "three seconds of play after the start";
}

TEST_F(Manager, TheStartBonusBringsThreeRiflemenAndASnipingTank) {
    SetSetting(K::iSFNumAtGameStart, 1);
    game::GameStartEvent::Trigger();
    // Riflemen come at 3, 6 and 9 seconds; the fourth tick, at 12, shows that the bonus stops at
    // three.
    Run(12.1f);
    EXPECT_EQ(Alive(SupportingForceType::HumanRifle), 3);
    EXPECT_EQ(Alive(SupportingForceType::TankSniping), 1);
    EXPECT_EQ(Alive(), 4);
}

TEST_F(Manager, UnitsAppearNearTheMechasXAtTheManagersHeightAndTenAheadOfIt) {
    // The manager stands at (2, 0, -20).
    PlaceMecha({5.0f, 0.0f, 3.0f});
    // x is the manager's 2 plus the mecha's 5 plus the offset: 2 + 5 - 10 = -3 and 2 + 5 + 9 = 16.
    // z is the manager's -20 plus 10, so the mecha's own z of 3 plays no part.
    EXPECT_EQ(manager->SpawnPosition(-10), glm::vec3(-3.0f, 0.0f, -10.0f));
    EXPECT_EQ(manager->SpawnPosition(9), glm::vec3(16.0f, 0.0f, -10.0f));

    game::GameStartEvent::Trigger();
    manager->IncreaseOneTypeSFCapacity(SupportingForceType::HumanRifle, 6);
    size_t checked = 0;
    // Six units need ticks up to 18 seconds; 19 leaves one to spare. The index carries over
    // between frames, so a unit is measured once, in the frame it joins the list.
    for (int i = 0; i < int(19.0f / kDt) && checked < 6; ++i) {
        Frames(1);
        for (; checked < manager->sfList.size(); ++checked) {
            const glm::vec3 p = manager->sfList[checked]->transform().Position();
            const float r = p.x - 7.0f;
            EXPECT_GE(r, -10.0f);
            EXPECT_LE(r, 9.0f);
            EXPECT_FLOAT_EQ(r, std::round(r)) << "a whole-number offset";
            EXPECT_FLOAT_EQ(p.y, 0.0f);
            EXPECT_FLOAT_EQ(p.z, -10.0f);
        }
    }
    EXPECT_EQ(checked, 6u);
}

// The parameter picks the ending: true for a win, false for a defeat. Both must leave the same
// field behind.
class RunEnd : public Manager, public ::testing::WithParamInterface<bool> {};

TEST_P(RunEnd, DestroysTheUnitsAndARevivefillsTheFieldAgain) {
    game::GameStartEvent::Trigger();
    manager->IncreaseOneTypeSFCapacity(SupportingForceType::HumanRifle, 2);
    manager->IncreaseOneTypeSFCapacity(SupportingForceType::TankMG, 1);
    Run(6.1f);
    ASSERT_EQ(Alive(), 3);
    // The references are copied out first because the event empties sfList; a reference tests
    // false once its object is destroyed.
    std::vector<vk::Ref<vk::GameObject>> before(manager->sfList.begin(), manager->sfList.end());

    if (GetParam()) game::GameWinEvent::Trigger();
    else game::GameFailEvent::Trigger();
    Frames(1);
    for (const auto& o : before) EXPECT_FALSE(o) << "destroyed outright";
    EXPECT_TRUE(manager->sfList.empty());
    EXPECT_TRUE(ModelGamePlay::SFTransforms.empty());
    EXPECT_EQ(manager->GetCurrAliveSFNumByType(SupportingForceType::HumanRifle), 2) << "not reported dead";
    Run(6.0f);
    EXPECT_TRUE(manager->sfList.empty()) << "the spawners have stopped";

    game::ReviveEvent::Trigger();
    // The end of the run bypasses the death count, which stays at 2 until the revive clears it.
    // Without that reset, 2 alive of a capacity of 2 would keep new riflemen from spawning.
    EXPECT_EQ(manager->GetCurrAliveSFNumByType(SupportingForceType::HumanRifle), 0);
    EXPECT_EQ(manager->GetCapacityByType(SupportingForceType::HumanRifle), 2);
    Run(6.1f);
    EXPECT_EQ(Alive(SupportingForceType::HumanRifle), 2) << "fresh units up to the kept capacities";
    EXPECT_EQ(Alive(), 3);
    EXPECT_EQ(manager->GetCurrAliveSFNumByType(SupportingForceType::TankMG), 1);
    EXPECT_EQ(ModelGamePlay::SFTransforms.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Ends, RunEnd, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Victory" : "Defeat"); });

TEST_F(Manager, ATypeOutsideTheEightSpawnsNothing) {
    game::GameStartEvent::Trigger();
    // The valid types run from 0 to 7, so 8 is the first value past them.
    const auto none = SupportingForceType(8);
    EXPECT_TRUE(manager->TemplateOf(none).empty());
    manager->IncreaseOneTypeSFCapacity(none, 3);
    EXPECT_TRUE(log.Contains("no capacity for type 8"));
    manager->StartSpawnOneTypeSupportForce(none);
    Run(3.1f);
    EXPECT_TRUE(manager->sfList.empty());
}

TEST_F(Manager, DrawsEveryTypeAndOnlyThose) {
    std::set<int> seen;
    // If the draw is even, the chance that 400 draws miss some type is about 8 times (7/8)^400,
    // far below one in a billion.
    for (int i = 0; i < 400; ++i) {
        const int t = int(manager->ChooseARandomUpgrade());
        ASSERT_GE(t, 0);
        ASSERT_LT(t, 8);
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(Manager, ASecondManagerRemovesItself) {
    vk::GameObject& other = vk::GameObject::Create("Second Manager");
    other.AddComponent<game::SupportingForceManager>();
    Frames(1);
    EXPECT_EQ(game::SupportingForceManager::Instance(), manager);
    EXPECT_EQ(vk::GameObject::Find("Second Manager"), nullptr);
    game::GameStartEvent::Trigger();
    // Had the second manager stayed subscribed to the start event, this line would be logged
    // twice.
    EXPECT_EQ(log.Count("Spawn:HumanRifle"), 1) << "only the live manager starts spawning";
}

}  // namespace
}  // namespace ally_test
