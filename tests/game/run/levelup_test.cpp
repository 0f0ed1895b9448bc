// The run manager's card side: the three cards of every level-up (weapon cards while a mount is
// free, else the pool the level's label names), the shield pick-up's mecha cards, and the weapon
// menus that the permanent extra-weapon bonus grants at the start of a run.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/input/Input.h"
#include "game/upgrades/MechaUpgradeRules.h"
#include "game/upgrades/SupportingForceUpgrades.h"
#include "game/upgrades/WeaponUpgradeRules.h"
#include "tests/game/run/RunWorld.h"

namespace run_test {
namespace {

using game::GameProcessManager;
using game::ModelGamePlay;
using game::PlayerWeaponType;
using game::UpgradeRule;

// Row n is the label of level n. Row 7 was saved with a carriage return, which stays on its label.
constexpr const char* kLabels =
    "Level,Upgrade\n"
    "0,Mecha\n1,Level01\n2,Level02\n3,Level03\n4,Level04\n5,Mecha\n6,Level05\n7,Level01\r\n8,SF\n";

class LevelUp : public World {
protected:
    LevelUp() { Reload(kLabels); }

    // A fresh battle whose run manager reads these labels; its menus are recorded here.
    void Reload(const std::string& labels) {
        data.Write("MechaData/LevelAndUpgrade.csv", labels);
        engine.LoadSceneNow("Battle");
        RunManager().Menus = {[this](const UpgradeList& cards) { menus.push_back({cards, false, vk::Time::Elapsed()}); },
                              [this](const UpgradeList& cards) { menus.push_back({cards, true, vk::Time::Elapsed()}); }};
    }

    static bool Paused() { return vk::Time::TimeScale() == 0.0f; }
    static void Resume() { vk::Time::SetTimeScale(1.0f); }

    // What the interface does when a card of a weapon menu is picked.
    void PickWeapon() {
        menus.back().cards.front()->EffectAction();
        Resume();
        RunManager().GetWeapon();
    }

    struct Menu {
        UpgradeList cards;
        bool weaponMenu;
        double at;   // game time
    };
    std::vector<Menu> menus;
};

template <class T>
bool AllAre(const UpgradeList& cards) {
    return std::all_of(cards.begin(), cards.end(), [](const auto& c) { return dynamic_cast<T*>(c.get()) != nullptr; });
}

std::vector<PlayerWeaponType> Kinds(const UpgradeList& cards) {
    std::vector<PlayerWeaponType> kinds;
    for (const auto& c : cards)
        if (auto* add = dynamic_cast<game::AddWeaponUpgradeRule*>(c.get())) kinds.push_back(add->WeaponType());
    return kinds;
}

TEST_F(LevelUp, WhileAMountIsFreeEveryLevelOffersWeaponCards) {
    std::set<PlayerWeaponType> offered;
    for (int level = 1; level <= 30; ++level) {
        ModelGamePlay::PlayerLevel.SetValue(level);
        ASSERT_EQ(menus.size(), size_t(level));
        const Menu& m = menus.back();
        EXPECT_TRUE(Paused());
        EXPECT_FALSE(m.weaponMenu) << "the level-up menu";
        ASSERT_EQ(m.cards.size(), 3u);
        ASSERT_TRUE(AllAre<game::AddWeaponUpgradeRule>(m.cards)) << "the labels are not consulted at level " << level;
        const std::vector<PlayerWeaponType> kinds = Kinds(m.cards);
        EXPECT_EQ(std::set<PlayerWeaponType>(kinds.begin(), kinds.end()).size(), 3u) << "three different weapons";
        offered.insert(kinds.begin(), kinds.end());
        Resume();
    }
    EXPECT_EQ(offered.size(), 4u) << "drawn from all four";

    ModelGamePlay::WeaponRocketFilled = true;
    for (int level = 1; level <= 3; ++level) {
        ModelGamePlay::PlayerLevel.SetValue(level);
        const std::vector<PlayerWeaponType> kinds = Kinds(menus.back().cards);
        ASSERT_GE(kinds.size(), 3u);
        EXPECT_EQ(std::vector<PlayerWeaponType>(kinds.begin(), kinds.begin() + 3),
                  (std::vector<PlayerWeaponType>{PlayerWeaponType::Rifle, PlayerWeaponType::MachineGun,
                                                 PlayerWeaponType::Grenade}))
            << "with the pod mounted the menu shows the other three in order";
        Resume();
    }
}

// Three supporting-force cards, drawn from two of each kind, so at least one of each.
bool SupportCards(const UpgradeList& cards) {
    const auto capacity = std::count_if(cards.begin(), cards.end(), [](const auto& c) {
        return dynamic_cast<game::UpgradeSupportingForceCapacity*>(c.get()) != nullptr;
    });
    const auto ratio = std::count_if(cards.begin(), cards.end(), [](const auto& c) {
        return dynamic_cast<game::UpgradeSupportingForce*>(c.get()) != nullptr;
    });
    return capacity >= 1 && ratio >= 1 && capacity + ratio == 3;
}

TEST_F(LevelUp, WithAllMountsTakenTheLevelsLabelNamesThePool) {
    ModelGamePlay::WeaponFilled = true;
    ASSERT_EQ(RunManager().LevelLabels().size(), 9u);
    struct Case {
        int level;
        const char* pool;
        std::function<bool(const UpgradeList&)> fromPool;
        size_t poolSize;   // distinct cards seen over many draws; 0: the cards are made anew each time
    };
    const Case cases[] = {
        {1, "Level01", AllAre<game::FirstLevelUpgradeRule>, 9},
        {2, "Level02", AllAre<game::SecondLevelUpgradeRule>, 7},
        {3, "Level03", AllAre<game::ThirdLevelUpgradeRule>, 5},
        {4, "Level04", AllAre<game::FourthLevelUpgradeRule>, 5},
        {5, "Mecha", AllAre<game::MechaUpgradeRule>, 5},
        {8, "SF", SupportCards, 0},
        {40, "SF past the end: the last row", SupportCards, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool);
        std::set<UpgradeRule*> seen;
        menus.clear();   // the menus are kept, so fresh cards stay alive and distinct
        for (int draw = 0; draw < 60; ++draw) {
            ModelGamePlay::PlayerLevel.SetValue(c.level);
            ASSERT_EQ(menus.size(), size_t(draw) + 1);
            EXPECT_TRUE(Paused());
            const UpgradeList& cards = menus.back().cards;
            ASSERT_EQ(cards.size(), 3u);
            ASSERT_TRUE(c.fromPool(cards));
            std::set<UpgradeRule*> three;
            for (const auto& card : cards) three.insert(card.get());
            EXPECT_EQ(three.size(), 3u) << "three different cards";
            seen.insert(three.begin(), three.end());
            Resume();
        }
        if (c.poolSize > 0) EXPECT_EQ(seen.size(), c.poolSize) << "every card of the pool is offered, the same objects again";
        else EXPECT_EQ(seen.size(), 3u * 60u) << "fresh cards for every draw";
    }
}

TEST_F(LevelUp, ALabelThatNamesNoPoolIsLoggedAndLeavesTheGameRunning) {
    ModelGamePlay::WeaponFilled = true;
    for (int level : {6, 7}) {
        SCOPED_TRACE(level);
        log.Clear();
        ModelGamePlay::PlayerLevel.SetValue(level);
        EXPECT_TRUE(menus.empty());
        EXPECT_FALSE(Paused());
        EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 1);
    }
    EXPECT_TRUE(log.Contains("\"Level01\\r\"")) << "the stray carriage return shows";
    EXPECT_FALSE(log.Contains("\r"));

    Reload("Level,Upgrade\n");
    ModelGamePlay::WeaponFilled = true;
    ModelGamePlay::PlayerLevel.SetValue(1);
    EXPECT_TRUE(menus.empty());
    EXPECT_FALSE(Paused()) << "an empty table neither stops the run nor pauses it";
    EXPECT_TRUE(log.Contains("has no rows"));
}

TEST_F(LevelUp, ShieldPickUpOffersThreeMechaCards) {
    game::MechaUpgradeEvent::Trigger();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(Paused());
    EXPECT_EQ(menus[0].cards.size(), 3u);
    EXPECT_TRUE(AllAre<game::MechaUpgradeRule>(menus[0].cards));
}

TEST_F(LevelUp, WithoutAnInterfaceTheDrawsAreLoggedAndNothingPauses) {
    RunManager().Menus = {};
    game::PrefsStorage::SetPrefsData_Int(game::PrefsStorage::PrefsName::iAddWeaponAtStart, 2);
    game::GameStartEvent::Trigger();
    ModelGamePlay::PlayerLevel.SetValue(1);
    EXPECT_FALSE(Paused());
    game::MechaUpgradeEvent::Trigger();
    EXPECT_FALSE(Paused());
    Run(5.0f);
    EXPECT_FALSE(Paused()) << "nor the weapon grant";
    EXPECT_EQ(log.Count("No interface to show the card menu in"), 3);
}

// Saved bonus -> weapon menus: the first 4 s of play after the start, each next one 1 s of play
// after the previous pick; the game waits paused for every pick.
TEST_F(LevelUp, ExtraWeaponsComeAsMenusAtTheStartOfARun) {
    struct Case {
        int saved;
        int menus;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{9, 6}}) {
        SCOPED_TRACE(c.saved);
        Reload(kLabels);
        log.Clear();
        menus.clear();
        game::PrefsStorage::SetPrefsData_Int(game::PrefsStorage::PrefsName::iAddWeaponAtStart, c.saved);
        game::GameStartEvent::Trigger();
        double due = vk::Time::Elapsed() + 4.0;
        for (int i = 0; i < c.menus; ++i) {
            for (int frame = 0; frame < 1000 && int(menus.size()) == i; ++frame) engine.Frame(kDt);
            ASSERT_EQ(menus.size(), size_t(i) + 1);
            EXPECT_TRUE(menus.back().weaponMenu);
            EXPECT_NEAR(menus.back().at, due, kDt + 1e-9);
            EXPECT_TRUE(Paused());
            EXPECT_TRUE(AllAre<game::AddWeaponUpgradeRule>(menus.back().cards));
            EXPECT_EQ(menus.back().cards.size(), 3u);
            Run(2.0f);
            EXPECT_EQ(menus.size(), size_t(i) + 1) << "nothing more until the pick";
            PickWeapon();
            due = vk::Time::Elapsed() + 1.0;
        }
        Run(6.0f);
        EXPECT_EQ(int(menus.size()), c.menus);
        EXPECT_FALSE(Paused());
        EXPECT_EQ(RunManager().WeaponCounter(), 0);
        std::vector<std::string> counts;
        for (const auto& line : log.Lines())
            if (line.text.rfind("weaponCounter", 0) == 0) counts.push_back(line.text);
        std::vector<std::string> expected;
        for (int left = c.menus - 1; left >= 0; --left) expected.push_back("weaponCounter" + std::to_string(left));
        EXPECT_EQ(counts, expected);
    }
}

// After a victory or a defeat nothing opens a menu or touches the time scale: not the experience
// credited 200 ms of real time after the last pick-up, not a shield, not a weapon pass still
// waiting. The revive gives what the defeat held back and brings the draws back.
TEST_F(LevelUp, NothingOpensAMenuAfterTheRunHasEnded) {
    struct End {
        const char* name;
        void (*raise)();
    };
    const End ends[] = {{"victory", [] { game::GameWinEvent::Trigger(); }},
                        {"defeat", [] { game::GameFailEvent::Trigger(); }}};
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        Reload(kLabels);
        menus.clear();
        engine.Frame(kDt);   // the experience table: level 0 needs more than 10
        game::PrefsStorage::SetPrefsData_Int(game::PrefsStorage::PrefsName::iAddWeaponAtStart, 2);
        game::GameStartEvent::Trigger();
        ModelGamePlay::SetPlayerCenterPos({0.0f, 1.0f, 0.0f});
        Experience().ExpDrop(11, {1.0f, 0.0f, 0.0f});
        engine.Frame(kDt);   // picked up; credited 0.2 s later
        end.raise();
        Run(6.0f);
        EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 1) << "the late credit still counts";
        game::MechaUpgradeEvent::Trigger();
        EXPECT_TRUE(menus.empty());
        EXPECT_FALSE(Paused());
    }

    RunManager().ClaimGameFailAfterAds();
    ASSERT_EQ(menus.size(), 1u) << "the level credited on the defeat page, at once";
    EXPECT_FALSE(menus[0].weaponMenu);
    EXPECT_TRUE(Paused());
    Resume();   // as its pick does
    Run(1.5f);
    ASSERT_EQ(menus.size(), 2u) << "the weapon pass the defeat cut short, a second of play later";
    EXPECT_TRUE(menus[1].weaponMenu);
    PickWeapon();
    ModelGamePlay::PlayerLevel.SetValue(2);
    EXPECT_EQ(menus.size(), 3u) << "the revive brings the draws back";
    EXPECT_TRUE(Paused());
}

TEST_F(LevelUp, DeveloperKeyCtrlOShowsThreeBlastRadiusCardsWithoutPausing) {
    GameProcessManager::DeveloperKeys = true;
    vk::Input::InjectKey(vk::Key::LeftCtrl, true);
    vk::Input::InjectKey(vk::Key::O, true);
    engine.Frame(kDt);
    vk::Input::InjectKey(vk::Key::O, false);
    vk::Input::InjectKey(vk::Key::LeftCtrl, false);
    engine.Frame(kDt);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(AllAre<game::SecondLevel03>(menus[0].cards));
    EXPECT_EQ(menus[0].cards.size(), 3u);
    EXPECT_FALSE(Paused());
}

}  // namespace
}  // namespace run_test
