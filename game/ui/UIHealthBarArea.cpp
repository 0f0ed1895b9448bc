/*
 * Takes a bar from the pool under this area and ties it to its target through the anchor beside
 * it. The bar is returned as the template left it: showing it is up to the caller.
 */
#include "game/ui/UIHealthBarArea.h"

#include "engine/core/Log.h"
#include "engine/services/Pool.h"
#include "game/ui/UIHealthBarHUD.h"
#include "game/ui/UISceneAnchor.h"

namespace game {

UIHealthBarHUD* UIHealthBarArea::AddHealthBar(vk::Transform* target, const glm::vec3& offset) {
    vk::PoolManager* pool = vk::PoolManager::Instance();
    if (!pool) return nullptr;
    vk::GameObject* made = pool->Take(healthBarPrefab, &transform());
    if (!made) return nullptr;
    UISceneAnchor* anchor = made->GetComponent<UISceneAnchor>();
    UIHealthBarHUD* bar = made->GetComponent<UIHealthBarHUD>();
    if (!anchor || !bar) {
        vk::log::Error("UIHealthBarArea: the template \"" + healthBarPrefab +
                       "\" needs a UIHealthBarHUD and a UISceneAnchor");
        pool->Return(made);
        return nullptr;
    }
    // Written at every take, since a pooled object may still hold the target of its last use.
    anchor->target = target;
    anchor->sceneOffset = offset;
    return bar;
}

}  // namespace game
