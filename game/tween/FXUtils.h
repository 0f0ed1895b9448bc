#pragma once
// Playback switch of an effect object: playing shows its objects and lets its particle systems
// emit; stopped hides them and stops the emission. It can stop and destroy the effect after a
// while (autoDestroyTime, then autoDestroyDelay) and start it after a while (autoEnableTime),
// each once. Times are in game time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {
class ParticleSystem;
}

namespace game {

class FXUtils : public vk::Component {
public:
    bool enablePlaybackControl = false;
    std::vector<vk::Ref<vk::GameObject>> gameObjects;
    std::vector<vk::Ref<vk::ParticleSystem>> particleSystems;
    bool startPlaying = true;
    bool enableAutoDestroy = false;
    float autoDestroyTime = 0.0f;
    float autoDestroyDelay = 0.0f;
    bool enableAutoEnable = false;
    float autoEnableTime = 0.0f;

    bool IsPlaying() const { return isPlaying; }
    void SetIsPlaying(bool playing);
    // Stops, then destroys the object after autoDestroyDelay seconds.
    void Destroy();
    // Starts every particle system of the list.
    void PlayOnce();

    void Start() override;
    void Update() override;

private:
    float autoDestroyTimer = 0.0f;
    float autoEnableTimer = 0.0f;
    bool isPlaying = false;
};

}  // namespace game
