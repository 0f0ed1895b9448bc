/*
 * Start binds the type to one of three handlers and records the resting rotation that Update spins
 * from; a touch by the player's collider runs the bound handler, which applies its effect and then
 * destroys the object.
 */
#include "game/run/UpgradeObjects.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/services/Random.h"
#include "engine/services/Rounding.h"
#include "game/core/Commands.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"

namespace game {

int UpgradeObjects::HeartHealAmount(int roll, int maxHealth) {
    // With a maximum of 50, roll 1 gives 25 and roll 7 gives 12, since 12.5 rounds to the even
    // side.
    if (roll < 2) return vk::RoundToEven(double(maxHealth) * 0.5);
    if (roll >= 6) return vk::RoundToEven(double(maxHealth) * 0.25);
    return 0;
}

void UpgradeObjects::Start() {
    ChooseAction();
    restRotation_ = transform().Rotation();
}

// The choice is kept, so changing type after this has no effect.
void UpgradeObjects::ChooseAction() {
    switch (type) {
        case UpgradeObjectType::Heart: objectAction = [this] { Heart(); }; break;
        case UpgradeObjectType::Upgrade: objectAction = [this] { Upgrade(); }; break;
        case UpgradeObjectType::Sheild: objectAction = [this] { Shield(); }; break;
    }
}

void UpgradeObjects::Update() {
    // The turn is kept as one angle, so the spin costs one rotation a frame and never drifts.
    spun_ = std::fmod(spun_ + RotateSpeed * vk::Time::DeltaTime(), 360.0f);
    // Multiplying on the left turns about the parent's vertical, whatever tilt the object was
    // placed with.
    transform().SetRotation(vk::AngleAxis(spun_, glm::vec3(0.0f, 1.0f, 0.0f)) * restRotation_);
}

void UpgradeObjects::OnTriggerEnter(vk::Collider& other) {
    if (!other.CompareTag(ModelTag::Player)) return;
    vk::log::Info("Trigger upgrade obj " + gameObject().Name());
    // A touch may come before Start; calling an empty std::function would throw.
    if (!objectAction) ChooseAction();
    objectAction();
}

void UpgradeObjects::Heart() {
    const int amount = HeartHealAmount(vk::Random::Global().Range(0, 10), ModelGamePlay::PlayerMaxHealht);
    // A roll that heals nothing still uses up the heart.
    if (amount > 0) RestoreCommand().Execute(amount);
    vk::Destroy(&gameObject());
}

void UpgradeObjects::Upgrade() {
    ModelGamePlay::PlayerLevel.SetValue(ModelGamePlay::PlayerLevel.Value() + 1);
    vk::Destroy(&gameObject());
}

void UpgradeObjects::Shield() {
    MechaUpgradeEvent::Trigger();
    vk::Destroy(&gameObject());
}

}  // namespace game
