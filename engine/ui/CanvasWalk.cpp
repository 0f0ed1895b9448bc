/*
 * Walks a canvas depth first, handing rectangle, canvas map and group state down from parent to
 * child. WalkCanvas seeds these values at the root, and Walk derives each child's from its
 * parent's, so no element has to climb back up the tree.
 */
#include "engine/ui/CanvasWalk.h"

#include "engine/core/GameObject.h"

namespace vk::ui {

namespace {

GroupState Combine(GroupState s, const GameObject& o) {
    for (auto* g : o.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    return s;
}

void Walk(GameObject& o, const Rect& parentRect, const glm::mat3& parentToCanvas, const GroupState& parentGroup,
          const std::function<void(const ElementVisit&)>& visit) {
    // Returning before the visit also leaves out everything below an inactive object.
    if (!o.ActiveInHierarchy()) return;
    ElementVisit v{&o, parentRect, parentToCanvas, Combine(parentGroup, o)};
    // An object without a RectTransform keeps its parent's rectangle and map, and its children are
    // laid out against those.
    if (auto* rt = o.GetComponent<RectTransform>()) {
        v.rect = RectInParent(*rt, parentRect);
        // The parent's map stands on the left because a point goes from own space to the parent's
        // first, then to the canvas.
        v.toCanvas = parentToCanvas * ElementToParent(*rt, parentRect);
    }
    visit(v);
    const auto& children = o.transform().Children();
    for (size_t i = 0; i < children.size(); ++i) Walk(children[i]->gameObject(), v.rect, v.toCanvas, v.group, visit);
}

}  // namespace

void WalkCanvas(Canvas& canvas, const std::function<void(const ElementVisit&)>& visit) {
    GameObject& root = canvas.gameObject();
    if (!root.ActiveInHierarchy()) return;
    // GroupStateOf also counts groups on objects above the canvas, which the walk itself never
    // visits.
    ElementVisit v{&root, canvas.GetRect(), glm::mat3(1.0f), GroupStateOf(root)};
    visit(v);
    const auto& children = root.transform().Children();
    for (size_t i = 0; i < children.size(); ++i) Walk(children[i]->gameObject(), v.rect, v.toCanvas, v.group, visit);
}

}  // namespace vk::ui
