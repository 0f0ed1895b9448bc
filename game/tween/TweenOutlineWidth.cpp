/*
 * Drives the outline's width through TweenBase; a SetState before the first frame makes Start
 * leave the value alone.
 */
#include "game/tween/TweenOutlineWidth.h"

#include "engine/render/Outline.h"

namespace game {

TweenOutlineWidth::TweenOutlineWidth() : TweenBase({.startLatch = true, .triggerBeforeInEvent = true}) {
    valueIn = 1.0f;
    ignoreTimeScale = false;
}

void TweenOutlineWidth::Apply(const float& v) {
    if (vk::Outline* o = CachedComponent(*this, outline)) o->width = v;
}

// Ignores the direction, so the outline is also on while it shrinks.
void TweenOutlineWidth::ActivateForChange(bool) {
    if (!enableWhenIn) return;
    if (vk::Outline* o = CachedComponent(*this, outline)) o->SetEnabled(true);
}

// Runs after onOutComplete, as outActionsFirst is off.
void TweenOutlineWidth::OutActions() {
    if (disableWhenOut)
        if (vk::Outline* o = CachedComponent(*this, outline)) o->SetEnabled(false);
    if (disactiveWhenOut) gameObject().SetActive(false);
}

}  // namespace game
