#pragma once
// Width of the outline effect on the object. The outline is switched on when a change starts
// (enableWhenIn) and off when out completes (disableWhenOut). Runs in game time, with no delay.
// With triggerOutWhenInComplete the out direction starts before onInComplete is raised.
#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class Outline;
}

namespace game {

class TweenOutlineWidth : public TweenBase<float, bool> {
public:
    TweenOutlineWidth();

    // Authored through the settings (TweenSettings), all but delayIn/Out, activeWhenIn, destroyWhenOut,
    // ignoreTimeScale, relative, multiplier and externalTimeIn/Out, which it leaves at their defaults.
    bool enableWhenIn = true;
    bool disableWhenOut = true;

    using TweenBase::TimeIn;
    using TweenBase::SetTimeIn;
    using TweenBase::TimeOut;
    using TweenBase::SetTimeOut;

protected:
    void Apply(const float& v) override;
    void ActivateForChange(bool s) override;
    void OutActions() override;

private:
    vk::Ref<vk::Outline> outline;
};

}  // namespace game
