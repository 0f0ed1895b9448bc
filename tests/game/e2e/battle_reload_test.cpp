// Run after run in one process: every claim loads the battle anew, and what a run made (soldiers,
// tanks, bullets, orbs, blasts, the routines and listeners of all of them) goes with it. The start
// page of the third run holds what the first one held, so a long session does not slow down.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>

#include "engine/services/EventBus.h"
#include "game/core/Commands.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using vk::test::ShippedGame;

// What the game holds while its start page shows: live objects, running routines, and the
// listeners of every typed channel and of the named events.
std::map<std::string, std::size_t> Held(ShippedGame& game) {
    std::map<std::string, std::size_t> held = {
        {"objects", game.Engine().ObjectCount()},
        {"routines", game.Engine().RunningRoutineCount()},
        {"GameInitEvent", game::GameInitEvent::ListenerCount()},
        {"GameStartEvent", game::GameStartEvent::ListenerCount()},
        {"GameWinEvent", game::GameWinEvent::ListenerCount()},
        {"GameFailEvent", game::GameFailEvent::ListenerCount()},
        {"GameFinishedEvent", game::GameFinishedEvent::ListenerCount()},
        {"ReviveEvent", game::ReviveEvent::ListenerCount()},
        {"MechaUpgradeEvent", game::MechaUpgradeEvent::ListenerCount()},
        {"GoNextNodeEvent", game::GoNextNodeEvent::ListenerCount()},
        {"PlayerHealthEvent", game::PlayerHealthEvent::ListenerCount()},
        {"UltimateUpgradeRifleEvent", game::UltimateUpgradeRifleEvent::ListenerCount()},
        {"UltimateUpgradeCannonEvent", game::UltimateUpgradeCannonEvent::ListenerCount()},
        {"UltimateUpgradeMachineGunEvent", game::UltimateUpgradeMachineGunEvent::ListenerCount()},
        {"UltimateUpgradeRocketEvent", game::UltimateUpgradeRocketEvent::ListenerCount()},
        {"UltimateUpgradeGrenadeEvent", game::UltimateUpgradeGrenadeEvent::ListenerCount()},
        {"AddWeaponEvent", game::AddWeaponEvent::ListenerCount()},
        {"UICounterEvent", game::UICounterEvent::ListenerCount()},
        {"FirstLevelUpgradeEvent", game::FirstLevelUpgradeEvent::ListenerCount()},
    };
    using E = game::Events;
    for (const char* name : {E::GAME_STATE_CHANGED, E::INPUT_POINTER_DOWN, E::INPUT_POINTER_UP, E::INPUT_POINTER_MOVE,
                             E::UI_OPTIONS_OPEN, E::UI_OPTIONS_CLOSE, E::UI_BUTTON_PAUSE, E::UI_BUTTON_SWITCH_AUDIO,
                             E::UI_BUTTON_SWITCH_HAPTIC, E::UI_BUTTON_SELECTOR_QUALITY})
        held[name] = std::size_t(vk::EventBus::ListenerCount(name));
    return held;
}

TEST(BattleReload, TheThirdRunStartsWithWhatTheFirstOneStartedWith) {
    ShippedGame game({.seed = 5u});
    game.Launch();
    const std::map<std::string, std::size_t> first = Held(game);
    ASSERT_GT(first.at("objects"), 0u);
    ASSERT_GT(first.at("GameStartEvent"), 0u) << "the battle's own listeners are counted";

    for (int run = 1; run <= 3; ++run) {
        game.StartRun();
        game.AnswerCardMenus();
        game.RunFor(30.0);
        // A run that has something to leave behind, and counts that see it.
        ASSERT_GT(game::EnemySpawnManager::Instance()->enemies.size(), 10u) << "run " << run;
        ASSERT_GT(game.Engine().ObjectCount(), first.at("objects")) << "run " << run;
        ASSERT_GT(game::GameFailEvent::ListenerCount(), first.at("GameFailEvent")) << "run " << run;

        game.AnswerCardMenus(false);
        game::DamageCommand().Execute(ModelGamePlay::PlayerHealth.Value() + ModelGamePlay::ConstantResitant + 1);
        ASSERT_TRUE(game.RunUntil([&] { return ShippedGame::Shown(game.Ui().PageFail); }, game.FramesFor(3.0)))
            << "run " << run << " is lost";
        game.Tap(game.Ui().BtnFailClaim);
        ASSERT_TRUE(game.RunUntil([&] { return game.StartPageShown(); }, game.FramesFor(5.0)))
            << "the claim of run " << run << " loads the battle anew";
        EXPECT_EQ(Held(game), first) << "after run " << run;
    }
}

}  // namespace
