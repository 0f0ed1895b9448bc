#pragma once
// Intensity of the light on the object; with multiplier, the value times the intensity the
// light had at the first use.
#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class Light;
}

namespace game {

class TweenIntensity : public TweenBase<float, bool> {
public:
    TweenIntensity();

    using TweenBase::valueIn;
    using TweenBase::valueOut;
    using TweenBase::timeIn;
    using TweenBase::timeOut;
    using TweenBase::easeIn;
    using TweenBase::easeOut;
    using TweenBase::delayIn;
    using TweenBase::delayOut;
    using TweenBase::multiplier;
    using TweenBase::startState;
    using TweenBase::activeWhenIn;
    using TweenBase::destroyWhenOut;
    using TweenBase::disactiveWhenOut;
    using TweenBase::ignoreTimeScale;
    using TweenBase::triggerOutWhenInComplete;
    using TweenBase::onInComplete;
    using TweenBase::onOutComplete;

    using TweenBase::SetValue;
    using TweenBase::SetValueIn;
    using TweenBase::SetValueOut;
    using TweenBase::Switch;

protected:
    void Apply(const float& v) override;

private:
    vk::Ref<vk::Light> light;
    float originValue = 0.0f;
    bool originValueSetted = false;
};

}  // namespace game
