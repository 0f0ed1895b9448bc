#pragma once
// Colour of a canvas text label, a scene text label or an image (the first found). With
// ignoreAlpha the target keeps its own alpha and only red, green and blue change.
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"
#include "game/tween/TweenBase.h"

namespace vk {
class Image;
class Text;
class WorldText;
}  // namespace vk

namespace game {

class TweenColor : public TweenBase<vk::Color> {
public:
    TweenColor();

    // Authored through the settings (TweenSettings), all but relative, multiplier and externalTimeIn/Out,
    // which it leaves at their defaults.
    bool ignoreAlpha = false;

    using TweenBase::SetValue;
    using TweenBase::SetValueIn;
    using TweenBase::SetValueOut;
    using TweenBase::Switch;

protected:
    void Apply(const vk::Color& v) override;

private:
    vk::Ref<vk::Text> textUI;
    vk::Ref<vk::WorldText> text;
    vk::Ref<vk::Image> image;
};

}  // namespace game
