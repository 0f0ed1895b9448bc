#pragma once
// The shipped battle, headless, for whole-game tests: the engine with input, physics, tweens and
// the game's content; a run started with the start page's button, the mecha made unkillable; and
// frames at any step, a card menu that opens answered with its first card unless the test says
// otherwise.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/battle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/services/Random.h"
#include "engine/services/Tween.h"
#include "game/core/ModelGamePlay.h"
#include "game/ui/UIAutoPlay.h"
#include "game/ui/UIManager.h"

namespace e2e_test {

class BattleWorld : public ::testing::Test {
protected:
    explicit BattleWorld(unsigned seed) {
        vk::log::SetStderr(false);
        vk::Random::Global().Seed(seed);
        engine.AddSystem<vk::InputSystem>();
        vk::Physics::Install(engine);
        engine.AddSystem<vk::TweenSystem>();
        content::RegisterAll(engine);
    }
    ~BattleWorld() override {
        vk::Input::InjectStick(0.0f, 0.0f);
        engine.LoadSceneNow("Empty");
        vk::log::SetStderr(true);
    }

    void StartRun() {
        ASSERT_TRUE(engine.LoadSceneNow(content::battle::kSceneName));
        for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);   // the start page shows
        ASSERT_TRUE(game::UIAutoPlay::PressStart());
        game::ModelGamePlay::ConstantResitant = 1000000;   // every hit is absorbed
    }

    static bool MenuOpen() {
        game::UIManager* ui = game::UIManager::Instance();
        return ui && ui->UpgradeMenu && ui->UpgradeMenu->ActiveInHierarchy();
    }

    // One frame; a card menu that has opened is answered with its first card.
    void Step(float dt) {
        engine.Frame(dt);
        if (MenuOpen()) game::UIAutoPlay::TakeFirstCard();
    }

    vk::Engine engine;
};

}  // namespace e2e_test
