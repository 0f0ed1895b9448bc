/*
 * Builds a name-to-sprite map from the authored list when GameStartEvent fires and answers icon
 * lookups from it. Registering and unregistering name the same object and method, so the pair must
 * be changed together.
 */
#include "game/ui/UISourceManager.h"

#include "engine/core/Log.h"
#include "game/core/EventChannels.h"

namespace game {

void UISourceManager::RegisterEvent() { GameStartEvent::Register({this, &UISourceManager::InitTexturesDictionary}); }

void UISourceManager::UnRegisterEvent() {
    GameStartEvent::UnRegister({this, &UISourceManager::InitTexturesDictionary});
}

void UISourceManager::InitTexturesDictionary() {
    // emplace does not overwrite an existing name, so without this clear a sprite from the
    // previous run would win over the current list's.
    textures.clear();
    for (const vk::SpritePtr& sprite : UpgradeTextures) {
        if (!sprite) {
            vk::log::Error("The icon table of " + DebugName() + " holds an empty sprite entry");
            continue;
        }
        // A second sprite of one name would make lookups depend on the list's order: keep the first.
        if (!textures.emplace(sprite->name, sprite).second)
            vk::log::Error("The icon table of " + DebugName() + " holds the sprite \"" + sprite->name +
                           "\" twice; the first is kept");
    }
}

vk::SpritePtr UISourceManager::GetImageByName(const std::string& upgradeName) const {
    auto it = textures.find(upgradeName);
    if (it != textures.end() && it->second) return it->second;
    vk::log::Error("获取图片资源失败，检查名字是否正确？名字为：" + upgradeName);
    return nullptr;
}

}  // namespace game
