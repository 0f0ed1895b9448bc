/*
 * Resizes a rectangle through its size delta, finding the component when a value is first applied.
 */
#include "game/tween/TweenSize.h"

#include "engine/ui/RectTransform.h"

namespace game {

TweenSize::TweenSize() : TweenBase({.startLatch = true}) {
    valueIn = {100.0f, 100.0f};
    valueOut = {50.0f, 50.0f};
}

void TweenSize::Apply(const glm::vec2& v) {
    vk::RectTransform* rt = CachedComponent(*this, rectTransform);
    if (!rt) return;
    // Waits for the first value that finds a rectangle; rereading later would add to an already
    // tweened size.
    if (relative && !originValueSet) {
        originValue = rt->sizeDelta;
        originValueSet = true;
    }
    const glm::vec2 s = relative ? originValue + v : v;
    if (x) rt->sizeDelta.x = s.x;
    if (y) rt->sizeDelta.y = s.y;
}

}  // namespace game
