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
    using TweenBase::triggerOutWhenInComplete;
    using TweenBase::destroyWhenOut;
    using TweenBase::disactiveWhenOut;
    using TweenBase::ignoreTimeScale;
    bool ignoreAlpha = false;
    using TweenBase::onInComplete;
    using TweenBase::onOutComplete;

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
