#pragma once
// A headless engine with the tween system for the tween and effect tests, stepping frames of an
// exactly representable length so that times add up exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/Tween.h"

namespace tween_test {

inline constexpr float kDt = 1.0f / 8.0f;

class TweenWorld : public ::testing::Test {
protected:
    TweenWorld() { engine.AddSystem<vk::TweenSystem>(); }
    ~TweenWorld() override { vk::Time::SetTimeScale(1.0f); }

    // Frames of kDt until `seconds` of real time have passed.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds / kDt + 0.5f); i < n; ++i) engine.Frame(kDt);
    }
    void Frame() { engine.Frame(kDt); }

    vk::GameObject& Make(const std::string& name = "Object", vk::Transform* parent = nullptr) {
        return vk::GameObject::Create(name, parent);
    }

    vk::Engine engine;
    // What the listeners saw, in order.
    std::vector<std::string> events;
};

}  // namespace tween_test
