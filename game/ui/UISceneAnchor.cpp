/*
 * Projects the target's position plus sceneOffset onto the canvas and adds uiOffset afterwards;
 * without a target or canvas root, both uiPos and the element keep their last values.
 */
#include "game/ui/UISceneAnchor.h"

#include "engine/ui/RectTransform.h"
#include "game/tween/CachedComponent.h"
#include "game/ui/UIGame.h"

namespace game {

void UISceneAnchor::LateUpdate() {
    vk::Transform* t = target.Get();
    if (!t) return;
    UIGame* root = UIGame::instance.Get();
    if (!root) return;   // no canvas to place it on
    uiPos = root->WorldToCanvas(t->Position() + sceneOffset) + uiOffset;
    if (vk::RectTransform* rect = CachedComponent(*this, rectTransform)) rect->anchoredPosition = uiPos;
}

}  // namespace game
