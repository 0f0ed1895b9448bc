#pragma once
// Opacity of an interface element or label: the first of canvas group, image, canvas text label
// and scene text label on the object. A canvas group gets the alpha; the others keep their red,
// green and blue and take the alpha into their colour.
#include "engine/core/Object.h"
#include "game/tween/TweenBase.h"

namespace vk {
class CanvasGroup;
class Image;
class Text;
class WorldText;
}  // namespace vk

namespace game {

class TweenAlpha : public TweenBase<float> {
public:
    TweenAlpha();

    // Authored through the settings (TweenSettings), all but relative and externalTimeIn/Out, which it
    // leaves at their defaults.
    // With multiplier the value multiplies the target's alpha as it was when the component was made.

    using TweenBase::SetValue;
    using TweenBase::Switch;

    void Awake() override;

protected:
    void Apply(const float& v) override;

private:
    vk::Ref<vk::CanvasGroup> canvasGroup;
    vk::Ref<vk::Image> image;
    vk::Ref<vk::Text> text;
    vk::Ref<vk::WorldText> textMesh;
    float originValue = 0.0f;
};

}  // namespace game
