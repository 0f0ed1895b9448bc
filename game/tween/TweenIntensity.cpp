/*
 * Applies each tweened value to the light.
 */
#include "game/tween/TweenIntensity.h"

#include "engine/render/Light.h"

namespace game {

TweenIntensity::TweenIntensity() : TweenBase({.activateAfterStateWrite = true, .outActionsFirst = true}) {
    valueIn = 1.0f;
    timeIn = 1.0f;
    timeOut = 1.0f;
    startState = true;
}

void TweenIntensity::Apply(const float& v) {
    vk::Light* l = CachedComponent(*this, light);
    if (!l) return;
    // Read once, before the first write; reading again would compound: intensity 2 at 0.5 becomes
    // 1, then 0.5.
    if (multiplier && !originValueSetted) {
        originValue = l->intensity;
        originValueSetted = true;
    }
    l->intensity = Mapped(originValue, v);
}

}  // namespace game
