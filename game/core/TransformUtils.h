#pragma once
// Child lookups, transform reset and layer helpers.
#include <string_view>

#include "engine/core/GameObject.h"

namespace game {

struct FindTransform {
    // A descendant named childName ("a/b" is a path below the parent): the direct children
    // first, then each child's subtree in order. Null when nothing matches.
    static vk::Transform* FindChild(const vk::Transform& trsParent, std::string_view childName);
    static vk::Transform* FindSelfChild(const vk::Transform& self, std::string_view childName);
    // The topmost ancestor (the transform itself when it has no parent).
    static vk::Transform& FindUpParent(vk::Transform& trans);
    // A search of the whole hierarchy the object belongs to.
    static vk::Transform* FindTarget(vk::Transform& thisObj, std::string_view childName);
    // The first active transform of the whole hierarchy, in hierarchy order, that carries `tag`
    // and is not `child` itself.
    static vk::Transform* FindChildWithTag(vk::Transform& child, std::string_view tag);
};

struct TransformUtils {
    // Local position 0, no local rotation, local scale 1.
    static void Clear(vk::Transform& transform);
    // Switches the child found by name (Transform::Find) on or off; nothing when there is none.
    static void SetChildActive(vk::GameObject& object, std::string_view childName, bool active);
};

struct LayerUtils {
    // The root and every descendant, active or not.
    static void SetLayerAllChildren(vk::Transform& root, int layer);
    // Whether the mask holds the layer; false for layers outside 0..31.
    static bool Contains(int layerMask, int layer);
};

struct LayerMaskUtils {
    static bool Includes(int layerMask, int layer) { return LayerUtils::Contains(layerMask, layer); }
};

}  // namespace game
