#pragma once
// Local scale. Flagged axes take the value (plus the scale read at the first use when
// relative); the others keep theirs. An interface element in a horizontal row has the row laid
// out again after every write, so the row follows the new scale in the same frame.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class HorizontalLayoutGroup;
}

namespace game {

class TweenScale : public TweenBase<glm::vec3> {
public:
    TweenScale();

    // Authored through the settings (TweenSettings), all but multiplier and externalTimeIn/Out, which it
    // leaves at their defaults.
    bool x = true;
    bool y = true;
    bool z = true;

    void Awake() override;

protected:
    void Apply(const glm::vec3& v) override;

private:
    glm::vec3 originScale{0.0f};
    bool originScaleSetted = false;
    vk::Ref<vk::HorizontalLayoutGroup> layoutGroup;
};

}  // namespace game
