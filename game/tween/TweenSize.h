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

    // Authored through the settings (TweenSettings), all but multiplier and externalTimeIn/Out, which it
    // leaves at their defaults.
    bool x = true;
    bool y = true;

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
