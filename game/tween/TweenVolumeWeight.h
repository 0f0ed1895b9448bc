#pragma once
// Weight of the render volume on the object (looked up at first use). Its start state applies on
// the first frame even when the state was written before.
#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class PostProcessVolume;
}

namespace game {

class TweenVolumeWeight : public TweenBase<float> {
public:
    TweenVolumeWeight();

    // Authored through the settings (TweenSettings), all but delayIn/Out, triggerOutWhenInComplete and
    // externalTimeIn/Out, which it leaves at their defaults.

    using TweenBase::TimeIn;
    using TweenBase::SetTimeIn;
    using TweenBase::TimeOut;
    using TweenBase::SetTimeOut;

protected:
    void Apply(const float& v) override;

private:
    float originValue = 0.0f;
    bool originValueSetted = false;
    vk::Ref<vk::PostProcessVolume> volume;
};

}  // namespace game
