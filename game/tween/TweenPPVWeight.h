#pragma once
// Weight of the post-process volume on the object (found when the component is made). Offers
// the operations of the tween contract but is not a Tweenable: holders of Tweenable do not
// drive it.
#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class PostProcessVolume;
}

namespace game {

class TweenPPVWeight : public TweenBase<float, bool, vk::Component> {
public:
    TweenPPVWeight();

    // Authored through the settings (TweenSettings), all but delayIn/Out and triggerOutWhenInComplete, which
    // it leaves at their defaults.

    using TweenBase::TimeIn;
    using TweenBase::SetTimeIn;
    using TweenBase::TimeOut;
    using TweenBase::SetTimeOut;

    void Awake() override;

protected:
    void Apply(const float& v) override;

private:
    float originValue = 0.0f;
    bool originValueSetted = false;
    vk::Ref<vk::PostProcessVolume> postProcessVolume;
};

}  // namespace game
