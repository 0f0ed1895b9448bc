#pragma once
// A headless engine with physics, tweens, input and the game's content, for the field's tests. A
// test builds its own small scene with Load; the mecha stand-in is a kinematic box tagged
// "Player" that the test moves by hand.
#include <gtest/gtest.h>

#include <functional>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Random.h"
#include "engine/services/Tween.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"

namespace field_test {

inline constexpr float kDt = 1.0f / 64.0f;   // exact in binary, so game time adds up exactly

// Counts the raises of an event channel while it lives.
template <class Event>
struct Counter {
    Counter() { Event::Register({this, &Counter::Hit}); }
    ~Counter() { Event::UnRegister({this, &Counter::Hit}); }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;
    void Hit() { ++count; }
    int count = 0;
};

class World : public ::testing::Test {
protected:
    World() {
        vk::Input::Reset();
        vk::Random::Global().Seed(1234u);
        engine.AddSystem<vk::InputSystem>();
        vk::Physics::Install(engine);
        engine.AddSystem<vk::TweenSystem>();
        content::RegisterAll(engine);
    }
    ~World() override {
        vk::Time::SetTimeScale(1.0f);
        engine.LoadSceneNow("Empty");
        vk::Input::Reset();
    }

    // Builds and loads a scene made by `build`.
    void Load(std::function<void()> build) {
        engine.RegisterScene("Field Test", std::move(build));
        engine.LoadSceneNow("Field Test");
    }

    // The mecha stand-in: a kinematic 2 x 2 x 2 box tagged "Player", standing at `position`.
    static vk::GameObject& MakeMecha(const glm::vec3& position) {
        vk::GameObject& m = vk::GameObject::Create("Mecha");
        m.SetTag(game::ModelTag::Player);
        m.transform().SetPosition(position);
        m.AddComponent<vk::BoxCollider>().SetSize({2.0f, 2.0f, 2.0f});
        auto& rb = m.AddComponent<vk::Rigidbody>();
        rb.SetKinematic(true);
        rb.SetUseGravity(false);
        return m;
    }

    void Run(float seconds, float dt = kDt) {
        const int frames = int(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }

    vk::Engine engine;
    vk::LogCapture log;
};

}  // namespace field_test
