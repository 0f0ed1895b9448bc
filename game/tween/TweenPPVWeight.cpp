/*
 * Drives the volume's weight through TweenBase.
 */
#include "game/tween/TweenPPVWeight.h"

#include "engine/render/PostProcess.h"

namespace game {

TweenPPVWeight::TweenPPVWeight() : TweenBase({.startLatch = true}) {
    valueIn = 1.0f;
    timeIn = 1.0f;
    timeOut = 1.0f;
}

void TweenPPVWeight::Awake() { postProcessVolume = GetComponent<vk::PostProcessVolume>(); }

void TweenPPVWeight::Apply(const float& v) {
    vk::PostProcessVolume* volume = postProcessVolume.Get();
    if (!volume) return;
    // The origin is read before the first write so it stays unscaled: origin 0.2 with value 0.5
    // gives 0.7 relative, 0.1 multiplied.
    if (UsesOrigin() && !originValueSetted) {
        originValue = volume->weight;
        originValueSetted = true;
    }
    volume->weight = Mapped(originValue, v);
}

}  // namespace game
