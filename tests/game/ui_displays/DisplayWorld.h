#pragma once
// A headless engine for the interface displays: tweens, the pool, an interface root of
// 1000 x 2000 units and a camera at the origin looking along +z, stepping frames of an exactly
// representable length so that game and real time add up exactly. Saved settings live in memory
// and start empty.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"
#include "engine/services/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIGame.h"

namespace ui_displays_test {

inline constexpr float kDt = 1.0f / 8.0f;

class DisplayWorld : public ::testing::Test {
protected:
    DisplayWorld() {
        vk::Settings::Instance().Close();
        vk::Random::Global().Seed(7);
        engine.AddSystem<vk::TweenSystem>();
        vk::RegisterServiceTemplates(engine);
        vk::GameObject& cam = vk::GameObject::Create("Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<vk::Camera>();

        vk::GameObject& rootObject = vk::GameObject::Create("Interface");
        vk::RectTransform& rect = rootObject.AddComponent<vk::RectTransform>();
        rect.sizeDelta = {1000.0f, 2000.0f};
        root = &rootObject.AddComponent<game::UIGame>();
    }
    ~DisplayWorld() override {
        vk::Time::SetTimeScale(1.0f);
        vk::Settings::Instance().Close();
    }

    // Frames of kDt until `seconds` have passed.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kDt + 0.5f); i < n; ++i) engine.Frame(kDt);
    }
    void Frame() { engine.Frame(kDt); }

    vk::GameObject& Make(const std::string& name, vk::Transform* parent = nullptr) {
        vk::GameObject& o = vk::GameObject::Create(name, parent ? parent : &root->transform());
        o.AddComponent<vk::RectTransform>();
        return o;
    }

    vk::Engine engine;
    vk::Camera* camera = nullptr;
    game::UIGame* root = nullptr;
};

}  // namespace ui_displays_test
