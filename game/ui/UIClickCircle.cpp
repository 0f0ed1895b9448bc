/*
 * Moves a circle to the pressed point and replays its alpha and scale tweens, with a haptic pulse.
 * The area converts the screen point to its own space, then through the canvas into the space of
 * the circle's parent.
 */
#include "game/ui/UIClickCircle.h"

#include "engine/ui/RectTransform.h"
#include "game/core/HapticManager.h"
#include "game/tween/TweenAlpha.h"
#include "game/tween/TweenScale.h"

namespace game {

void UIClickCircle::Show() {
    // ForceIn replays from the out value even when already in, so repeated presses animate again.
    if (TweenAlpha* a = tweenAlpha.Get()) a->ForceIn();
    if (TweenScale* s = tweenScale.Get()) s->ForceIn();
}

void UIClickCircleArea::Start() { rectTransform = GetComponent<vk::RectTransform>(); }

void UIClickCircleArea::OnPointerDown(vk::PointerEventData& data) {
    UIClickCircle* circle = clickCircle.Get();
    vk::RectTransform* area = rectTransform.Get();
    if (!circle || !area) return;
    glm::vec2 local{0.0f};
    if (!area->ScreenPointToLocalPoint(data.position, local)) return;
    // The point in the area's own space, carried into the space of the circle's parent.
    glm::vec2 inParent = local;
    vk::Transform* parent = circle->transform().Parent();
    // A circle directly under the area already shares its space, so local is used unchanged.
    if (parent && parent != &area->transform()) {
        glm::mat3 toCanvas = area->LocalToCanvas();
        glm::vec2 canvasPoint = vk::ui::Apply(toCanvas, local);
        glm::mat3 inverse;
        // A parent scaled to zero has no inverse; inParent then keeps the area's local point.
        if (vk::ui::InvertAffine(vk::ui::ElementToCanvas(parent->gameObject()), inverse))
            inParent = vk::ui::Apply(inverse, canvasPoint);
    }
    if (auto* rt = circle->GetComponent<vk::RectTransform>()) rt->SetLocalPosition(inParent);
    else circle->transform().SetLocalPosition({inParent.x, inParent.y, 0.0f});
    // Shown only after the move, so the animation starts at the new point.
    circle->Show();
    HapticManager::Instance().Trigger(hapticType);
}

}  // namespace game
