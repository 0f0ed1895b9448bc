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

    // Authored through the settings (TweenSettings), all but relative and externalTimeIn/Out, which it
    // leaves at their defaults.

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
