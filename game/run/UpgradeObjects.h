#pragma once
// A field pick-up: spins in place and acts once when the mecha touches it. A heart may repair the
// mecha, an upgrade raises its level, a shield offers three mecha cards; then the pick-up is gone.
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace game {

enum class UpgradeObjectType { Heart = 0, Upgrade = 1, Sheild = 2 };

class UpgradeObjects : public vk::Component {
public:
    // Authored.
    UpgradeObjectType type = UpgradeObjectType::Heart;
    float RotateSpeed = 0.0f;   // degrees per second about the vertical axis

    // What a heart repairs for a roll in 0..9 (rolls 0-1: half the maximum health, 6-9: a
    // quarter, 2-5: nothing), to the nearest whole point with halves to even.
    static int HeartHealAmount(int roll, int maxHealth);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(vk::Collider& other) override;

private:
    void ChooseAction();
    void Heart();
    void Upgrade();
    void Shield();

    std::function<void()> objectAction;
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};   // as placed; the spin turns it about the vertical
    float spun_ = 0.0f;                                // degrees turned so far, in (-360, 360)
};

}  // namespace game
