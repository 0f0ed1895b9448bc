/*
 * Scales the object and, where Awake found a horizontal row on the parent, makes that row lay
 * itself out again.
 */
#include "game/tween/TweenScale.h"

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

TweenScale::TweenScale()
    : TweenBase({.activation = TweenRules::Activation::InOnly, .completionWritesState = false}) {
    valueIn = {1.0f, 1.0f, 0.0f};
}

void TweenScale::Awake() {
    vk::Transform* parent = transform().Parent();
    // The row is looked up once, so after a move to another parent the old row would still be
    // rebuilt.
    if (parent && GetComponent<vk::RectTransform>())
        layoutGroup = parent->gameObject().GetComponent<vk::HorizontalLayoutGroup>();
}

void TweenScale::Apply(const glm::vec3& v) {
    vk::Transform& t = transform();
    glm::vec3 scale = t.LocalScale();
    if (relative && !originScaleSetted) {
        originScale = scale;
        originScaleSetted = true;
    }
    // Relative adds, it does not multiply: origin 1 and value 0.5 give 1.5.
    const glm::vec3 s = relative ? originScale + v : v;
    if (x) scale.x = s.x;
    if (y) scale.y = s.y;
    if (z) scale.z = s.z;
    t.SetLocalScale(scale);
    if (vk::HorizontalLayoutGroup* group = layoutGroup.Get()) group->Rebuild();
}

}  // namespace game
