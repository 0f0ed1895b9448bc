/*
 * Builds a pop from the template of its type, then fills in its number and place before starting
 * its animation.
 */
#include "game/ui/UIHudArea.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIHudItem.h"

namespace game {

UIHudItem* UIHudArea::Add(int value, const glm::vec2& worldPos, Type type) {
    UIGame* root = UIGame::instance.Get();
    const glm::vec2 point = root ? root->WorldToCanvas(glm::vec3(worldPos, 0.0f)) : glm::vec2(0.0f);
    const PrefabInfo* info = nullptr;
    // The first entry of the type wins; later duplicates are ignored.
    for (const PrefabInfo& p : prefabInfos)
        if (p.type == type) {
            info = &p;
            break;
        }
    if (!info || info->prefab.empty()) return nullptr;
    vk::GameObject* made = vk::Instantiate(info->prefab, &transform());
    if (!made) return nullptr;
    UIHudItem* item = made->GetComponent<UIHudItem>();
    if (!item) {
        vk::log::Error("UIHudArea: the template \"" + info->prefab + "\" carries no UIHudItem");
        // Destroyed, not given back to the pool, because Instantiate made it.
        vk::Destroy(made);
        return nullptr;
    }
    item->SetPoint(value);
    // Placed on the root's rectangle, while a position tween on a child adds the offsets of the
    // steps.
    if (auto* rect = made->GetComponent<vk::RectTransform>()) rect->anchoredPosition = point;
    item->In();
    return item;
}

}  // namespace game
