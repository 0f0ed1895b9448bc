#pragma once
// Layout groups place the active children of their element in a row, a column or a grid,
// inside the padding and with spacing between them, the whole block aligned by childAlignment.
// Children keep their own sizes in rows and columns (the grid gives each its cell size); the
// group moves their anchors to its upper-left corner. Every active group is laid out again each
// frame before the interface is hit-tested and drawn (no walk at all while none is active);
// Rebuild does it at once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace vk {

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;

    void Rebuild();
    // Places the children in the group's rectangle `rect` (its own space).
    virtual void Arrange(const Rect& rect) = 0;

    // Whether any group is active and enabled anywhere.
    static bool AnyActive();
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Active children with a RectTransform, in sibling order.
    std::vector<RectTransform*> Children() const;
    // Puts a child's upper-left corner at `corner` (from the group's upper-left, y down) with
    // the given size; `scale` is how much of the child's scale counts for its placement.
    static void Place(RectTransform& child, glm::vec2 corner, glm::vec2 size, glm::vec2 scale);
};

// A row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childScaleWidth = false;    // a child's x scale counts toward its width in the layout
    bool childScaleHeight = false;   // likewise for the height

    void Arrange(const Rect& rect) override;

protected:
    explicit LinearLayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

// Cells filled left to right, then top to bottom.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;   // flexible: as many columns as fit
    int constraintCount = 2;

    void Arrange(const Rect& rect) override;
};

}  // namespace vk
