/*
 * Positions the children of an element as a row, column or grid. Rebuild passes the element's
 * rectangle to Arrange, which gathers the active children, measures the whole block, aligns it
 * inside the padding and hands each child to Place. The arithmetic runs from the upper-left corner
 * with y down, and Place alone converts it to anchored positions with y up. Enabling and disabling
 * keep a shared count of groups, which AnyActive reads.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace vk {

namespace {
int g_active = 0;   // groups between OnEnable and OnDisable
}  // namespace

void LayoutGroup::Rebuild() { Arrange(ui::ElementRect(gameObject())); }

bool LayoutGroup::AnyActive() { return g_active > 0; }
// An override in a derived group has to call this and OnDisable in pairs, or the count drifts.
void LayoutGroup::OnEnable() { ++g_active; }
void LayoutGroup::OnDisable() { --g_active; }

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().Children()) {
        GameObject& o = t->gameObject();
        // A hidden child takes no room, so the others close the gap.
        if (!o.IsAlive() || !o.ActiveSelf()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 corner, glm::vec2 size, glm::vec2 scale) {
    // With both anchors on one point, sizeDelta is the child's full size rather than a difference
    // from its parent's.
    child.anchorMin = child.anchorMax = glm::vec2(0.0f, 1.0f);
    child.sizeDelta = size;
    // The position is that of the pivot, whose y runs up from the child's bottom, hence 1 -
    // pivot.y. Corner (10, 20), size (100, 40), a centred pivot and scale 1 give (60, -40).
    child.anchoredPosition = {corner.x + size.x * child.pivot.x * scale.x,
                              -(corner.y + size.y * (1.0f - child.pivot.y) * scale.y)};
}

void LinearLayoutGroup::Arrange(const Rect& rect) {
    auto children = Children();
    if (children.empty()) return;
    // Index 0 is x and 1 is y, so the same code lays out rows and columns.
    const int along = axis_, across = 1 - axis_;
    const glm::vec2 inner(rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom);
    const glm::vec2 align = AlignmentFraction(childAlignment);
    // Fractions measured from the upper-left corner, y down.
    const glm::vec2 from(align.x, 1.0f - align.y);
    const glm::bvec2 useScale(childScaleWidth, childScaleHeight);

    std::vector<glm::vec2> sizes, scales;
    float total = 0.0f;
    for (auto* c : children) {
        glm::vec3 s3 = c->transform().LocalScale();
        glm::vec2 scale(useScale.x ? s3.x : 1.0f, useScale.y ? s3.y : 1.0f);
        // Read before Place changes the anchors, on which the size may depend; Place then fixes
        // this size.
        glm::vec2 size = c->Size();
        sizes.push_back(size);
        scales.push_back(scale);
        total += size[along] * scale[along];
    }
    total += spacing * float(children.size() - 1);

    const glm::vec2 start(padding.left, padding.top);
    // Three children of 80 with spacing 10 total 260; centred in 300 they start 20 past the
    // padding, at 20, 110 and 200. Children that do not fit make the difference negative and, when
    // centred, spill over both ends equally.
    float pos = start[along] + (inner[along] - total) * from[along];
    for (size_t i = 0; i < children.size(); ++i) {
        glm::vec2 corner;
        corner[along] = pos;
        corner[across] = start[across] + (inner[across] - sizes[i][across] * scales[i][across]) * from[across];
        Place(*children[i], corner, sizes[i], scales[i]);
        pos += sizes[i][along] * scales[i][along] + spacing;
    }
}

void GridLayoutGroup::Arrange(const Rect& rect) {
    auto children = Children();
    if (children.empty()) return;
    const int n = int(children.size());
    const glm::vec2 inner(rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom);
    int columns = 1;
    switch (constraint) {
    case Constraint::FixedColumnCount: columns = std::max(1, constraintCount); break;
    // Rounds up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    case Constraint::FixedRowCount: columns = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount); break;
    case Constraint::Flexible:
        // The last column needs no spacing after it, so one spacing is added to the width: (320 +
        // 10) / (100 + 10) gives 3 columns. The small extra keeps rounding from losing a column
        // that fits exactly.
        columns = cellSize.x + spacing.x > 0.0f ? int(std::floor((inner.x + spacing.x + 1e-3f) / (cellSize.x + spacing.x))) : n;
        break;
    }
    // At least one column even when none fits, and no more than there are children, so that
    // alignment uses the width really filled.
    columns = std::clamp(columns, 1, n);
    int rows = (n + columns - 1) / columns;
    glm::vec2 block(float(columns) * cellSize.x + float(columns - 1) * spacing.x,
                    float(rows) * cellSize.y + float(rows - 1) * spacing.y);
    glm::vec2 align = AlignmentFraction(childAlignment);
    glm::vec2 from(align.x, 1.0f - align.y);
    glm::vec2 start = glm::vec2(padding.left, padding.top) + (inner - block) * from;
    for (int i = 0; i < n; ++i) {
        // With 3 columns, child 4 lands in column 1 of row 1. A short last row starts at the
        // block's left edge and is not aligned by itself.
        glm::vec2 cell(float(i % columns), float(i / columns));
        Place(*children[size_t(i)], start + cell * (cellSize + spacing), cellSize, glm::vec2(1.0f));
    }
}

}  // namespace vk
