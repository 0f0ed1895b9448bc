/*
 * Declares a float tween that leaves values, timing and state to its base and adds only a target:
 * Awake caches the component and Apply, the base's override point, writes to it.
 */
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

    using TweenBase::valueIn;
    using TweenBase::valueOut;
    using TweenBase::timeIn;
    using TweenBase::timeOut;
    using TweenBase::easeIn;
    using TweenBase::easeOut;
    using TweenBase::delayIn;
    using TweenBase::delayOut;
    using TweenBase::startState;
    using TweenBase::activeWhenIn;
    using TweenBase::disactiveWhenOut;
    using TweenBase::destroyWhenOut;
    using TweenBase::ignoreTimeScale;
    using TweenBase::triggerOutWhenInComplete;
    using TweenBase::onInComplete;
    using TweenBase::onOutComplete;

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
