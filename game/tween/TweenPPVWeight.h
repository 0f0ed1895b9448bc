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

    using TweenBase::valueIn;
    using TweenBase::valueOut;
    using TweenBase::timeIn;
    using TweenBase::timeOut;
    using TweenBase::easeIn;
    using TweenBase::easeOut;
    using TweenBase::startState;
    using TweenBase::activeWhenIn;
    using TweenBase::destroyWhenOut;
    using TweenBase::disactiveWhenOut;
    using TweenBase::relative;
    using TweenBase::multiplier;
    using TweenBase::ignoreTimeScale;
    using TweenBase::onInComplete;
    using TweenBase::onOutComplete;
    using TweenBase::externalTimeIn;
    using TweenBase::externalTimeOut;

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
