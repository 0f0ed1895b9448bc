#pragma once
// A health bar over a slider on the same object. A white trail slider behind it keeps the
// previous value for a moment (its fade replays at every write), and a decrease pulses the marker
// (scale and colour tweens on the marker's object).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vk {
class Image;
class Slider;
}  // namespace vk

namespace game {

class TweenAlpha;
class TweenColor;
class TweenScale;

class UIHealthBar : public vk::Component {
public:
    vk::Ref<vk::Image> marker;
    vk::Ref<vk::Slider> sliderWhite;

    float Value() const { return value; }
    // The stored value is kept within 0..1; the bar's slider gets v as it is and keeps it in its
    // own range.
    void SetValue(float v);

private:
    vk::Slider* OwnSlider();
    TweenScale* MarkerScale();
    TweenColor* MarkerColor();
    TweenAlpha* TrailAlpha();

    vk::Ref<vk::Slider> slider;
    vk::Ref<TweenScale> markerScale;
    vk::Ref<TweenColor> markerColor;
    vk::Ref<TweenAlpha> trailAlpha;
    float value = 1.0f;
};

}  // namespace game
