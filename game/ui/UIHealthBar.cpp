/*
 * Drives the bar, its trail and the marker's tweens from a single write. The tweens and the bar's
 * own slider are looked up on first use and kept, and each missing part is skipped.
 */
#include "game/ui/UIHealthBar.h"

#include <algorithm>

#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "game/tween/CachedComponent.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenColor.h"
#include "game/tween/TweenScale.h"

namespace game {
namespace {

// The component on `other`'s object, kept in `cache` once found.
template <class C, class Other>
C* OnObjectOf(const vk::Ref<Other>& other, vk::Ref<C>& cache) {
    // An empty cache is searched again at each call, so a component added later is still found.
    if (!cache)
        if (Other* o = other.Get()) cache = o->gameObject().template GetComponent<C>();
    return cache.Get();
}

}  // namespace

vk::Slider* UIHealthBar::OwnSlider() { return CachedComponent(*this, slider); }
TweenScale* UIHealthBar::MarkerScale() { return OnObjectOf(marker, markerScale); }
TweenColor* UIHealthBar::MarkerColor() { return OnObjectOf(marker, markerColor); }
TweenAlpha* UIHealthBar::TrailAlpha() { return OnObjectOf(sliderWhite, trailAlpha); }

void UIHealthBar::SetValue(float v) {
    // The trail takes the old value, so this comes before the new one is stored: from 0.8 to 0.5
    // the trail shows 0.8 and the bar 0.5.
    if (vk::Slider* trail = sliderWhite.Get()) trail->SetValue(value);
    if (TweenAlpha* fade = TrailAlpha()) fade->ForceIn();
    // The stored value is compared with v before clamping, so -0.2 on an empty bar still pulses.
    if (value > v) {
        if (TweenScale* pulse = MarkerScale()) pulse->ForceIn();
        if (TweenColor* flash = MarkerColor()) flash->ForceIn();
        if (TweenAlpha* fade = TrailAlpha()) fade->ForceIn();
    }
    value = std::clamp(v, 0.0f, 1.0f);
    if (vk::Slider* bar = OwnSlider()) bar->SetValue(v);
}

}  // namespace game
