#pragma once
// Emission of the particle system on the object, through its rate-over-time multiplier.
#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class ParticleSystem;
}

namespace game {

class TweenParticleEmission : public TweenBase<float, bool> {
public:
    TweenParticleEmission();

    // Authored through the settings (TweenSettings), all but relative, multiplier and externalTimeIn/Out,
    // which it leaves at their defaults.

    using TweenBase::SetValue;
    using TweenBase::Switch;

    void Awake() override;

protected:
    // Takes v as the final multiplier; no origin is added to it.
    void Apply(const float& v) override;

private:
    // Empty until Awake has run.
    vk::Ref<vk::ParticleSystem> ps;
};

}  // namespace game
