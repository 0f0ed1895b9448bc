/*
 * Finds transforms by name or tag, resets them, and sets or tests layers. The searches recurse
 * depth first and return the first match, or null. Those covering a whole hierarchy climb to its
 * root and then use the same downward search.
 */
#include "game/core/TransformUtils.h"

#include <cstdint>

namespace game {
namespace {

// Tests a transform before its children. An inactive or dead object ends its whole branch, while
// `skip` is only passed over itself: its children can still match.
vk::Transform* FirstWithTag(vk::Transform& t, std::string_view tag, const vk::Transform& skip) {
    const vk::GameObject& o = t.gameObject();
    if (!o.IsAlive() || !o.ActiveInHierarchy()) return nullptr;
    if (&t != &skip && o.CompareTag(tag)) return &t;
    for (vk::Transform* c : t.Children())
        if (vk::Transform* found = FirstWithTag(*c, tag, skip)) return found;
    return nullptr;
}

}  // namespace

vk::Transform* FindTransform::FindChild(const vk::Transform& trsParent, std::string_view childName) {
    if (childName.find('/') != std::string_view::npos) {
        // The path is tried afresh from each transform the recursion reaches, so "a/b" can also
        // match deeper down.
        if (vk::Transform* t = trsParent.Find(childName)) return t;
    } else {
        for (vk::Transform* c : trsParent.Children())
            if (c->gameObject().IsAlive() && c->gameObject().Name() == childName) return c;
    }
    // From here a deep match under the first child beats a shallower one under the second.
    for (vk::Transform* c : trsParent.Children())
        if (vk::Transform* found = FindChild(*c, childName)) return found;
    return nullptr;
}

vk::Transform* FindTransform::FindSelfChild(const vk::Transform& self, std::string_view childName) {
    return FindChild(self, childName);
}

vk::Transform& FindTransform::FindUpParent(vk::Transform& trans) { return trans.Root(); }

vk::Transform* FindTransform::FindTarget(vk::Transform& thisObj, std::string_view childName) {
    // The root itself is no candidate, as only what lies below it is compared.
    return FindChild(FindUpParent(thisObj), childName);
}

vk::Transform* FindTransform::FindChildWithTag(vk::Transform& child, std::string_view tag) {
    return FirstWithTag(FindUpParent(child), tag, child);
}

void TransformUtils::Clear(vk::Transform& transform) {
    transform.SetLocalPosition(glm::vec3(0.0f));
    // glm::quat takes w first, so this is the identity.
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
}

void LayerUtils::SetLayerAllChildren(vk::Transform& root, int layer) {
    root.gameObject().SetLayer(layer);
    for (vk::Transform* c : root.Children()) SetLayerAllChildren(*c, layer);
}

bool LayerUtils::Contains(int layerMask, int layer) {
    if (layer < 0 || layer > 31) return false;
    // Mask 5 holds layers 0 and 2. The shift is unsigned so that layer 31 works, and the range
    // check above keeps out shifts that C++ leaves undefined.
    return (std::uint32_t(layerMask) & (std::uint32_t(1) << layer)) != 0;
}

void TransformUtils::SetChildActive(vk::GameObject& object, std::string_view childName, bool active) {
    if (vk::Transform* child = object.transform().Find(childName)) child->gameObject().SetActive(active);
}

}  // namespace game
