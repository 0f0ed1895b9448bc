#pragma once
// Visits every active object of a root canvas in drawing order (parents before children,
// siblings in order), with its rectangle, its map to canvas space and its canvas groups.
#include <functional>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vk::ui {

struct ElementVisit {
    GameObject* object;
    Rect rect;             // own space
    glm::mat3 toCanvas;    // own space to canvas space
    GroupState group;      // canvas groups on the object and above it
};

void WalkCanvas(Canvas& canvas, const std::function<void(const ElementVisit&)>& visit);

}  // namespace vk::ui
