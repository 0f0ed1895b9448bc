/*
 * Starts the pop-in at a random heading, then spins the visual by frame time.
 */
#include "game/run/Item.h"

#include "engine/core/Engine.h"
#include "engine/services/Random.h"
#include "game/tween/TweenScale.h"

namespace game {

void Item::Start() {
    if (auto* pop = GetComponent<TweenScale>()) pop->In();
    transform().SetRotation(vk::AngleAxis(vk::Random::Global().Value() * 360.0f, {0.0f, 1.0f, 0.0f}));
}

void Item::Update() {
    const float dt = vk::Time::DeltaTime();
    // The timer stops at the first value at or past REJECT_TIME, which is where IsRejecting turns
    // false.
    if (rejectTimer < REJECT_TIME) rejectTimer += dt;
    if (meshArea) meshArea->Rotate({0.0f, 1.0f, 0.0f}, SpinSpeed * dt, vk::Space::Self);
}

}  // namespace game
