#pragma once
// Position: the anchored position of an interface element (x and y only), else the local
// position (local set) or the world position. Axes whose flag is clear keep their coordinate.
// With relative the target gets the position it had when the component was made plus the value.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class RectTransform;
}

namespace game {

class TweenPosition : public TweenBase<glm::vec3> {
public:
    TweenPosition();

    // Authored through the settings (TweenSettings), all but multiplier and externalTimeIn/Out, which it
    // leaves at their defaults.
    bool x = true;
    bool y = true;
    bool z = true;
    bool local = true;

    using TweenBase::TimeIn;
    using TweenBase::SetTimeIn;
    using TweenBase::TimeOut;
    using TweenBase::SetTimeOut;

    void Awake() override;

protected:
    void Apply(const glm::vec3& v) override;

private:
    glm::vec3 originValue{0.0f};
    vk::Ref<vk::RectTransform> rectTransform;
};

}  // namespace game
