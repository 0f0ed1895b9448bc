/*
 * TweenBase runs the state changes and hands each value to Apply, which writes it to the first
 * component found.
 */
#include "game/tween/TweenAlpha.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace game {

// Without skipTest, SetState restarts a direction already taken, though In() and Out() still
// return early. With hierarchySnap, going out under an inactive parent also skips deactivation and
// destruction.
TweenAlpha::TweenAlpha()
    : TweenBase({.skipTest = false,
                 .activation = TweenRules::Activation::InOnly,
                 .activateAfterStateWrite = true,
                 .hierarchySnap = true,
                 .outActionsFirst = true}) {
    valueIn = 1.0f;
    timeIn = 1.0f;
    timeOut = 1.0f;
}

void TweenAlpha::Awake() {
    // Same search order as Apply, so the origin belongs to the component written: origin 0.8 times
    // 0.5 gives 0.4.
    if (auto* g = CachedComponent(*this, canvasGroup)) originValue = g->alpha;
    else if (auto* i = CachedComponent(*this, image)) originValue = i->color.a;
    else if (auto* t = CachedComponent(*this, text)) originValue = t->color.a;
    else if (auto* m = CachedComponent(*this, textMesh)) originValue = m->color.a;
}

void TweenAlpha::Apply(const float& v) {
    const float a = Mapped(originValue, v);
    if (auto* g = CachedComponent(*this, canvasGroup)) g->alpha = a;
    else if (auto* i = CachedComponent(*this, image)) i->color.a = a;
    else if (auto* t = CachedComponent(*this, text)) t->color.a = a;
    else if (auto* m = CachedComponent(*this, textMesh)) m->color.a = a;
}

}  // namespace game
