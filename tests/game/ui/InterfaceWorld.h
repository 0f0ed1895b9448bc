#pragma once
// The unit fixture of the interface's rules (the whole game is vk::test::ShippedGame's): a small
// headless battle with no field and no mecha: input, tweens and the interface system on a
// 540 x 960 screen, a scene with "Area Bullets", the run manager and the battle's own interface
// canvas (pages, menus, bars), and a stand-in platform SDK that holds each rewarded-video request
// until the test grants it. Saved settings live in memory and start empty; the run state starts
// fresh at every load of the scene, as in the game.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/scenes/battle_parts.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "engine/services/Tween.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Constants.h"
#include "game/core/ModelGamePlay.h"
#include "game/platform/BaseSDK.h"
#include "game/platform/SDKManager.h"
#include "game/run/GameProcessManager.h"
#include "game/ui/UIManager.h"
#include "game/upgrades/UpgradeRule.h"
#include "support/PointerTap.h"
#include "support/ShippedGame.h"

namespace ui_test {

inline constexpr float kDt = 1.0f / 64.0f;   // exact in binary, so game time adds up exactly
inline constexpr const char* kScene = "Interface Test";

// The platform SDK stand-in: rewarded videos are asked for, and granted only when the test says.
class HeldAdverts : public game::BaseSDK {
public:
    struct Request {
        Placement placement;
        Action action;
    };
    std::vector<Request> requests;

    // Grants the last request's reward, as the advert SDK's verified reward would.
    void GrantLast() {
        ASSERT_FALSE(requests.empty()) << "no rewarded video was asked for";
        Action action = requests.back().action;
        requests.clear();
        if (action) action();
    }

    void Initialize(Action success, Action) override {
        if (success) success();
    }
    void InitializeAdSDK(Action adloaded) override {
        if (adloaded) adloaded();
    }
    void LoadRewardVideo() override {}
    void ShowSplash() override {}
    void ShowSplashAgain() override {}
    void ShowRewardedVideo(Placement placement, Action action) override {
        requests.push_back({placement, std::move(action)});
    }
    bool IsRewardVideoReady() override { return true; }
    bool HasRewardedVideos() const override { return true; }
    void ShowInterstitial() override {}
    void ShowBanner() override {}
    void RegisterRVLoaded(Action) override {}
    void OnReceiveRewarded() override {}
    void OnRVLoaded() override {}
};

// A card that records what the menu asks of it, in order, into a shared journal.
class RecordingCard : public game::UpgradeRule {
public:
    RecordingCard(std::string name, int cardRarity, std::vector<std::string>* journal, std::string icon = "")
        : name_(std::move(name)), journal_(journal) {
        rarity = cardRarity;
        textureName = icon;
    }
    std::string GetTitle() override {
        journal_->push_back(name_ + " title");
        return name_ + " Title";
    }
    std::string GetDescription() override {
        journal_->push_back(name_ + " description");
        return name_ + " text";
    }
    void EffectAction() override { journal_->push_back(name_ + " effect"); }

private:
    std::string name_;
    std::vector<std::string>* journal_;
};

class InterfaceWorld : public ::testing::Test {
protected:
    InterfaceWorld() {
        vk::Settings::Instance().Close();
        vk::Input::Reset();
        vk::Input::SetScreenSize({540, 960});
        vk::Random::Global().Seed(5);
        auto sdk = std::make_unique<HeldAdverts>();
        adverts = sdk.get();
        game::SDKManager::ReplaceInstanceForTests(std::move(sdk));
        engine.AddSystem<vk::InputSystem>();
        engine.AddSystem<vk::TweenSystem>();
        vk::ui::Install(engine, vk::ContentDir() + "/sprites");
        content::RegisterAll(engine);
        engine.RegisterScene(kScene, [] {
            vk::GameObject::Create(game::ModelName::BulletArea);
            vk::GameObject::Create("Run Manager").AddComponent<game::GameProcessManager>();
            content::battle::BuildInterface();
        });
        engine.LoadSceneNow(kScene);
        engine.Frame(kDt);   // the manager's first frame shows the start page
    }
    ~InterfaceWorld() override {
        vk::Time::SetTimeScale(1.0f);
        engine.LoadSceneNow("Empty");
        game::SDKManager::ReplaceInstanceForTests(nullptr);
        vk::Input::Reset();
        vk::Settings::Instance().Close();
    }

    game::UIManager& Ui() { return *game::UIManager::Instance(); }

    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kDt + 0.5f); i < n; ++i) engine.Frame(kDt);
    }

    // A tap on the middle of an element, as the mouse makes it: down on one frame, up on the next.
    void Tap(const vk::GameObject& element) {
        vk::test::TapElement(element, [this] { engine.Frame(kDt); });
    }
    // Through a handle (a Ref or a TransformRef) on the element or one of its components.
    template <class Handle>
    void Tap(const Handle& element) {
        ASSERT_TRUE(element);
        Tap(element->gameObject());
    }

    static bool Shown(const vk::Ref<vk::GameObject>& object) { return object && object->ActiveInHierarchy(); }

    // The one page that is shown, by its object's name; "" when none or more than one are.
    static std::string PageShown() { return vk::test::ShippedGame::PageShown(); }

    // Starts the run the way the player does: a tap on the start button.
    void StartRun() {
        game::ModelGamePlay::PlayerMaxHealht = 1450;
        Tap(Ui().sBtnStart);
    }

    vk::Engine engine;
    vk::LogCapture log;
    HeldAdverts* adverts = nullptr;
};

}  // namespace ui_test
