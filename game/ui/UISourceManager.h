#pragma once
// The card icons by name: a card's icon name is the name of its sprite. The table is built anew
// from the authored sprite list at every run start, so it is empty before the first one.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace game {

class UISourceManager : public vk::Component {
public:
    // Set in the scene; every sprite has its own name.
    std::vector<vk::SpritePtr> UpgradeTextures;

    // The sprite of that exact name; none (and an error logged) when the table lacks it.
    vk::SpritePtr GetImageByName(const std::string& upgradeName) const;

    void Awake() override { RegisterEvent(); }
    void OnDestroy() override { UnRegisterEvent(); }

private:
    void InitTexturesDictionary();
    void RegisterEvent();
    void UnRegisterEvent();

    std::map<std::string, vk::SpritePtr> textures;
};

}  // namespace game
