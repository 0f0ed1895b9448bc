/*
 * Start, the two timers in Update and outside callers all switch playback through SetIsPlaying,
 * which acts only on a change.
 */
#include "game/tween/FXUtils.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {

void FXUtils::SetIsPlaying(bool playing) {
    if (playing == isPlaying) return;
    isPlaying = playing;
    for (auto& object : gameObjects)
        if (object) object->SetActive(playing);
    for (auto& ps : particleSystems)
        if (ps) ps->emission.enabled = playing;
}

void FXUtils::Destroy() {
    SetIsPlaying(false);
    vk::Destroy(&gameObject(), autoDestroyDelay);
}

// Leaves isPlaying alone, so a stopped effect still counts as stopped afterwards.
void FXUtils::PlayOnce() {
    for (auto& ps : particleSystems)
        if (ps) ps->Play();
}

void FXUtils::Start() {
    // The lists are always brought into the start state.
    isPlaying = !startPlaying;
    // With isPlaying preset to the opposite, the equality test in SetIsPlaying cannot return
    // early.
    SetIsPlaying(startPlaying);
}

void FXUtils::Update() {
    const float dt = vk::Time::DeltaTime();
    if (enableAutoDestroy && autoDestroyTime > 0.0f) {
        autoDestroyTimer += dt;
        if (autoDestroyTimer >= autoDestroyTime) {
            SetIsPlaying(false);
            vk::Destroy(&gameObject(), autoDestroyDelay);
            // The object outlives this call by autoDestroyDelay; clearing the flag keeps later
            // frames from destroying again.
            enableAutoDestroy = false;
        }
    }
    // Checked after the destroy timer, so when both fall due in one frame the effect ends up
    // playing.
    if (enableAutoEnable && autoEnableTime > 0.0f) {
        autoEnableTimer += dt;
        if (autoEnableTimer >= autoEnableTime) {
            SetIsPlaying(true);
            enableAutoEnable = false;
        }
    }
}

}  // namespace game
