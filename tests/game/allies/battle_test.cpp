// The allies in the battle scene itself, headless at a fixed 1/60 s step: with the saved start
// bonus, riflemen and a sniping tank join the run near the mecha, choose enemies from the waves
// and fight them; the end of the run clears them.
#include <gtest/gtest.h>

#include <set>

#include "content/Content.h"
#include "content/scenes/battle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "engine/services/Tween.h"
#include "engine/ui/Controls.h"
#include "game/allies/SupportingForceBase.h"
#include "game/allies/SupportingForceManager.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/ui/UIManager.h"

namespace {

using game::ModelGamePlay;
using game::PrefsStorage;
using game::SupportingForceType;

// Simulated time per frame. The main loop below runs 20 * 60 of these steps, which is 20 seconds
// of battle.
constexpr float kDt = 1.0f / 60.0f;

// Runs the whole registered game content in one engine. The constructor writes the saved start
// bonus and registers the systems and content before a test loads the battle scene, and the
// destructor removes the setting again so that it does not carry over into other tests.
class AlliesInBattle : public ::testing::Test {
protected:
    AlliesInBattle() {
        vk::log::SetStderr(false);
        vk::Random::Global().Seed(1);
        PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::iSFNumAtGameStart, 1);
        engine.AddSystem<vk::InputSystem>();
        vk::Physics::Install(engine);
        engine.AddSystem<vk::TweenSystem>();
        content::RegisterAll(engine);
    }
    ~AlliesInBattle() override {
        // The destructor body runs before the members are destroyed, so the engine is still there
        // to leave the battle scene.
        engine.LoadSceneNow("Empty");
        vk::Settings::Instance().DeleteKey(PrefsStorage::PrefsName::iSFNumAtGameStart);
        vk::log::SetStderr(true);
    }

    // Clicks only what a player could click: a null, inactive or non-interactable button gives
    // false and fires nothing. Step ignores the result, while the start button is asserted on it.
    static bool Press(vk::Button* button) {
        if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
        button->onClick.Invoke();
        return true;
    }

    // One frame; a card menu that has opened is answered with its first card.
    void Step() {
        // The menu is looked at after the frame, so one that opens during this frame is answered
        // before the next begins.
        engine.Frame(kDt);
        if (game::UIManager* ui = game::UIManager::Instance();
            ui && ui->UpgradeMenu && ui->UpgradeMenu->ActiveInHierarchy() && !ui->BtnsUpgrade.empty())
            Press(ui->BtnsUpgrade.front().Get());
    }

    // Allies still fighting: passing false leaves out inactive objects, and the IsDead test drops
    // those that have fallen but are still in the scene.
    std::vector<game::SupportingForceBase*> Units() const {
        std::vector<game::SupportingForceBase*> out;
        for (game::SupportingForceBase* u : vk::FindObjectsOfType<game::SupportingForceBase>(false))
            if (!u->IsDead()) out.push_back(u);
        return out;
    }

    // Both members exist before the constructor body runs, so the log checks at the end also cover
    // the registration of content.
    vk::Engine engine;
    vk::LogCapture log;
};

TEST_F(AlliesInBattle, TheStartBonusJoinsTheFightAndTheEndOfTheRunClearsIt) {
    ASSERT_TRUE(engine.LoadSceneNow(content::battle::kSceneName));
    // Half a second of frames passes before the UI instance and its start button are read.
    for (int i = 0; i < 30; ++i) Step();
    game::UIManager* ui = game::UIManager::Instance();
    ASSERT_TRUE(ui && ui->sBtnStart);
    ASSERT_TRUE(Press(ui->sBtnStart->gameObject().GetComponent<vk::Button>()));
    game::SupportingForceManager* manager = game::SupportingForceManager::Instance();
    ASSERT_NE(manager, nullptr);

    std::set<SupportingForceType> types;
    bool targeted = false;
    // Index of the first ally not yet checked. It is kept between frames, so each entry is
    // examined once, in the frame where it first shows up; this relies on sfList growing at its
    // end.
    size_t seen = 0;
    const float managerZ = manager->transform().Position().z;
    for (int i = 0; i < 20 * 60; ++i) {
        Step();
        for (; seen < manager->sfList.size(); ++seen) {
            const vk::Ref<vk::GameObject>& o = manager->sfList[seen];
            ASSERT_TRUE(o);
            // Checked straight after the step that added the ally, while it is still near its
            // joining place.
            EXPECT_NEAR(o->transform().Position().z, managerZ + game::SupportingForceManager::DistanceBehind, 0.5f);
            types.insert(o->GetComponent<game::SupportingForceBase>()->thisSFType);
        }
        // Once true it stays true, so a single ally holding a target in a single frame is enough.
        for (game::SupportingForceBase* u : Units()) targeted = targeted || u->target != nullptr;
    }
    EXPECT_GE(manager->sfList.size(), 4u);
    EXPECT_TRUE(types.count(SupportingForceType::HumanRifle));
    EXPECT_TRUE(types.count(SupportingForceType::TankSniping));
    EXPECT_TRUE(targeted) << "the allies chose enemies from the waves";
    EXPECT_FALSE(ModelGamePlay::SFTransforms.empty()) << "enemies have allies to aim at";
    EXPECT_FALSE(log.Contains("HitTransform")) << "every ally has its aim point";
    EXPECT_FALSE(log.Contains("no stat record"));

    // The defeat is raised directly instead of being played out, and one frame is run before the
    // result is checked.
    game::GameFailEvent::Trigger();
    Step();
    // Passing true includes inactive objects, so an ally that was merely switched off would still
    // be found here, unlike in Units().
    EXPECT_TRUE(vk::FindObjectsOfType<game::SupportingForceBase>(true).empty()) << "the defeat clears the allies";
    EXPECT_TRUE(ModelGamePlay::SFTransforms.empty());
}

}  // namespace
