/*
 * Moves the object through its rect transform or, without one, its transform, using an origin that
 * Awake captures once.
 */
#include "game/tween/TweenPosition.h"

#include "engine/ui/RectTransform.h"

namespace game {

TweenPosition::TweenPosition() : TweenBase({}) {}

void TweenPosition::Awake() {
    rectTransform = GetComponent<vk::RectTransform>();
    if (rectTransform) originValue = glm::vec3(rectTransform->anchoredPosition, 0.0f);
    else originValue = local ? transform().LocalPosition() : transform().Position();
}

void TweenPosition::Apply(const glm::vec3& v) {
    const glm::vec3 p = relative ? originValue + v : v;
    if (vk::RectTransform* rt = rectTransform.Get()) {
        if (x) rt->anchoredPosition.x = p.x;
        if (y) rt->anchoredPosition.y = p.y;
        return;
    }
    vk::Transform& t = transform();
    // Starting from the current position lets unflagged axes be written back unchanged.
    glm::vec3 cur = local ? t.LocalPosition() : t.Position();
    if (x) cur.x = p.x;
    if (y) cur.y = p.y;
    if (z) cur.z = p.z;
    if (local) t.SetLocalPosition(cur);
    else t.SetPosition(cur);
}

}  // namespace game
