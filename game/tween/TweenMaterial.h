#pragma once
// Swaps the material of the mesh renderer on the object between an in and an out material, at
// once: no tween, no completion, no event.
#include <memory>

#include "engine/core/Object.h"
#include "game/tween/Tweenable.h"

namespace vk {
class Material;
class MeshRenderer;
}  // namespace vk

namespace game {

class TweenMaterial : public Tweenable {
public:
    std::shared_ptr<vk::Material> valueIn;
    std::shared_ptr<vk::Material> valueOut;
    bool startState = true;

    bool State() const override { return state; }
    void SetState(bool s) override;
    void In() override;
    void Out() override;
    void ForceIn() override;
    void ForceOut() override;
    void ForceSetState(bool s);
    void Switch();

    void Start() override;

private:
    void ApplyMaterial();

    vk::Ref<vk::MeshRenderer> renderer;
    bool state = false;
};

}  // namespace game
