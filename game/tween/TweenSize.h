#pragma once
// Size of an interface rectangle (its size delta). Flagged axes take the value (plus the size
// read at the first use when relative); the others keep theirs. Without a rect transform
// nothing is applied.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class RectTransform;
}

namespace game {

class TweenSize : public TweenBase<glm::vec2, bool> {
public:
    TweenSize();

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
    bool x = true;
    bool y = true;
    using TweenBase::relative;
    using TweenBase::ignoreTimeScale;
    using TweenBase::triggerOutWhenInComplete;
    using TweenBase::onInComplete;
    using TweenBase::onOutComplete;

    using TweenBase::TimeIn;
    using TweenBase::SetTimeIn;
    using TweenBase::TimeOut;
    using TweenBase::SetTimeOut;

protected:
    void Apply(const glm::vec2& v) override;

private:
    glm::vec2 originValue{0.0f};
    bool originValueSet = false;
    vk::Ref<vk::RectTransform> rectTransform;
};

}  // namespace game
