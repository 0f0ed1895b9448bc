#pragma once
// The rectangle of an interface element inside its parent's rectangle. Units are interface
// units of the canvas (its reference resolution), y up. The element's position comes from its
// anchors, pivot and anchored position; its Transform's local scale and rotation turn and size
// it about the pivot (the Transform's local position plays no part).
//
//   anchorMin/anchorMax: corners of the anchor box as fractions of the parent's rectangle
//   pivot:               the point of the element that is placed, as a fraction of its size
//   anchoredPosition:    the pivot's offset from its place in the anchor box
//   sizeDelta:           the size beyond the anchor box (the whole size when the anchors meet)
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace vk {

class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The rectangle in the element's own space, where the pivot is (0, 0).
    Rect GetRect() const;
    glm::vec2 Size() const { return GetRect().Size(); }
    // Resizes within the current anchors (only sizeDelta changes).
    void SetWidth(float width);
    void SetHeight(float height);
    void SetSize(glm::vec2 size);

    // Lower-left and upper-right edges relative to the anchor box's corners.
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);
    // Anchors at the parent's corners, no offsets: the element covers its parent.
    void FillParent();

    // The pivot's position in the parent's own space; writing it moves anchoredPosition.
    glm::vec2 LocalPosition() const;
    void SetLocalPosition(glm::vec2 position);

    // Affine maps (3x3, column vectors) from the element's own space.
    glm::mat3 LocalToParent() const;
    glm::mat3 LocalToCanvas() const;

    // The outermost canvas above (or on) this element; null outside any canvas.
    Canvas* RootCanvas() const;
    // Window pixels (origin top left, y down) to the element's own space. False outside a canvas
    // or when the element is scaled flat.
    bool ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const;
    bool ContainsScreenPoint(glm::vec2 screen) const;
    glm::vec2 LocalToScreenPoint(glm::vec2 local) const;
    // Corners in window pixels: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec2, 4> ScreenCorners() const;
};

namespace ui {
// Rectangle and placement rules shared by the canvas walk and the element queries.
Rect RectInParent(const RectTransform& rt, const Rect& parentRect);           // own space
glm::vec2 PivotInParent(const RectTransform& rt, const Rect& parentRect);
glm::mat3 ElementToParent(const RectTransform& rt, const Rect& parentRect);
// Own-space rectangle of any object below a canvas: a root canvas's rectangle, a
// RectTransform's, or for a plain object its parent's.
Rect ElementRect(const GameObject& object);
glm::mat3 ElementToCanvas(const GameObject& object);
bool InvertAffine(const glm::mat3& m, glm::mat3& inverse);
inline glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }
}  // namespace ui

}  // namespace vk
