/*
 * TweenBase drives the colour over time and Apply writes each step to the target found.
 */
#include "game/tween/TweenColor.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game {

TweenColor::TweenColor()
    : TweenBase({.skipTest = false,
                 .activation = TweenRules::Activation::InOnly,
                 .activateAfterStateWrite = true,
                 .hierarchySnap = true,
                 .outActionsFirst = true}) {
    valueIn = {1.0f, 1.0f, 1.0f, 1.0f};
    valueOut = {0.5f, 0.5f, 0.5f, 1.0f};
    timeIn = 1.0f;
    timeOut = 1.0f;
}

// Pointing at the target's colour lets ignoreAlpha read its present alpha: (1, 0, 0, 1) over alpha
// 0.3 writes (1, 0, 0, 0.3).
void TweenColor::Apply(const vk::Color& v) {
    vk::Color* target = nullptr;
    if (auto* t = CachedComponent(*this, textUI)) target = &t->color;
    else if (auto* m = CachedComponent(*this, text)) target = &m->color;
    else if (auto* i = CachedComponent(*this, image)) target = &i->color;
    // Without a target the tween still runs and completes.
    if (!target) return;
    *target = ignoreAlpha ? vk::Color(v.r, v.g, v.b, target->a) : v;
}

}  // namespace game
