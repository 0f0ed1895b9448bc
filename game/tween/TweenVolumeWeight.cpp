/*
 * Drives a volume's weight, combining the tweened value with the starting weight when the base
 * needs one.
 */
#include "game/tween/TweenVolumeWeight.h"

#include "engine/render/PostProcess.h"

namespace game {

TweenVolumeWeight::TweenVolumeWeight() : TweenBase({}) {
    valueIn = 1.0f;
    timeIn = 1.0f;
    timeOut = 1.0f;
}

void TweenVolumeWeight::Apply(const float& v) {
    vk::PostProcessVolume* vol = CachedComponent(*this, volume);
    if (!vol) return;
    // Captured ahead of the write below, which overwrites the weight.
    if (UsesOrigin() && !originValueSetted) {
        originValue = vol->weight;
        originValueSetted = true;
    }
    vol->weight = Mapped(originValue, v);
}

}  // namespace game
