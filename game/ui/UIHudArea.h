#pragma once
// Short pops over points of the scene ("+ 5" and the like): each kind has its own template,
// made anew for every pop, which animates and removes itself.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class UIHudItem;

class UIHudArea : public vk::Component {
public:
    enum class Type { AddPoint = 0 };

    struct PrefabInfo {
        Type type = Type::AddPoint;
        std::string prefab;   // template carrying a UIHudItem; empty: nothing is shown
    };

    std::vector<PrefabInfo> prefabInfos;

    // A pop of `value` at the canvas point of (worldPos, 0); none when the type has no template.
    UIHudItem* Add(int value, const glm::vec2& worldPos, Type type);
};

}  // namespace game
