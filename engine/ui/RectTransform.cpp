/*
 * Works out where an interface element lies by walking up its Transform parents on each call;
 * nothing is cached, so a change to an ancestor shows in the next query. ElementRect derives
 * rectangles from the root canvas down, and ElementToCanvas multiplies one map per level; the
 * RectTransform methods hand them their own object. Screen queries pass through canvas space, with
 * the root canvas converting to and from window pixels. SetWidth and SetHeight solve against the
 * parent's current size, so with spread anchors the result follows later parent resizes.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace vk {

namespace ui {

// The size is the anchor span plus sizeDelta, shifted so the pivot is the origin: anchors 0 to 1
// in a parent 200 wide, sizeDelta.x -20 and pivot.x 0.5 give width 180 and x -90.
Rect RectInParent(const RectTransform& rt, const Rect& parent) {
    glm::vec2 size = (rt.anchorMax - rt.anchorMin) * parent.Size() + rt.sizeDelta;
    return {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
}

glm::vec2 PivotInParent(const RectTransform& rt, const Rect& parent) {
    glm::vec2 lo = parent.Min() + rt.anchorMin * parent.Size();
    glm::vec2 hi = parent.Min() + rt.anchorMax * parent.Size();
    return lo + (hi - lo) * rt.pivot + rt.anchoredPosition;
}

// The first two columns are the turned and scaled axes, the third is the pivot's place. With z
// dropped, a 60 degree turn about y leaves the x axis at half length, so the element looks half as
// wide.
glm::mat3 ElementToParent(const RectTransform& rt, const Rect& parent) {
    const Transform& t = rt.transform();
    // Rotation and scale seen face-on: the x-y part of the 3D map.
    glm::mat3 rs = glm::mat3_cast(t.LocalRotation());
    glm::vec3 s = t.LocalScale();
    rs[0] *= s.x;
    rs[1] *= s.y;
    glm::vec2 p = PivotInParent(rt, parent);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(rs[0].x, rs[0].y, 0.0f);
    m[1] = glm::vec3(rs[1].x, rs[1].y, 0.0f);
    m[2] = glm::vec3(p, 1.0f);
    return m;
}

namespace {
bool IsRootCanvasObject(const GameObject& o) {
    auto* c = o.GetComponent<Canvas>();
    return c && c->Enabled() && c->IsRoot();
}
Rect ParentRect(const GameObject& o) {
    const Transform* p = o.transform().Parent();
    return p ? ElementRect(p->gameObject()) : Rect{};
}
}  // namespace

// The canvas test comes first, so a RectTransform on an enabled root canvas object is ignored and
// the climb ends there.
Rect ElementRect(const GameObject& o) {
    if (IsRootCanvasObject(o)) return o.GetComponent<Canvas>()->GetRect();
    if (auto* rt = o.GetComponent<RectTransform>()) return RectInParent(*rt, ParentRect(o));
    return ParentRect(o);
}

// The parent map stands on the left because points are column vectors: the element's own map
// applies first. A plain object adds nothing, not even its Transform.
glm::mat3 ElementToCanvas(const GameObject& o) {
    if (IsRootCanvasObject(o)) return glm::mat3(1.0f);
    const Transform* p = o.transform().Parent();
    glm::mat3 parent = p ? ElementToCanvas(p->gameObject()) : glm::mat3(1.0f);
    if (auto* rt = o.GetComponent<RectTransform>()) return parent * ElementToParent(*rt, ParentRect(o));
    return parent;
}

bool InvertAffine(const glm::mat3& m, glm::mat3& inverse) {
    float det = m[0].x * m[1].y - m[1].x * m[0].y;
    if (std::fabs(det) < 1e-12f) return false;
    inverse = glm::inverse(m);
    return true;
}

}  // namespace ui

Rect RectTransform::GetRect() const { return ui::ElementRect(gameObject()); }

// Inverts RectInParent: width 150 with anchors 0 to 1 in a parent 200 wide stores -50.
void RectTransform::SetWidth(float width) {
    glm::vec2 parent = gameObject().transform().Parent()
                           ? ui::ElementRect(gameObject().transform().Parent()->gameObject()).Size()
                           : glm::vec2(0.0f);
    sizeDelta.x = width - parent.x * (anchorMax.x - anchorMin.x);
}

void RectTransform::SetHeight(float height) {
    glm::vec2 parent = gameObject().transform().Parent()
                           ? ui::ElementRect(gameObject().transform().Parent()->gameObject()).Size()
                           : glm::vec2(0.0f);
    sizeDelta.y = height - parent.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetSize(glm::vec2 size) {
    SetWidth(size.x);
    SetHeight(size.y);
}

glm::vec2 RectTransform::OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
glm::vec2 RectTransform::OffsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }

// Shrinking by d while moving the pivot by d * (1 - pivot) leaves OffsetMax as it was: with pivot
// 0.5 and d 10, the size drops by 10 and the position rises by 5.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
    glm::vec2 d = offset - OffsetMin();
    sizeDelta -= d;
    anchoredPosition += d * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    glm::vec2 d = offset - OffsetMax();
    sizeDelta += d;
    anchoredPosition += d * pivot;
}

void RectTransform::FillParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
}

glm::vec2 RectTransform::LocalPosition() const {
    const Transform* p = transform().Parent();
    return ui::PivotInParent(*this, p ? ui::ElementRect(p->gameObject()) : Rect{});
}

void RectTransform::SetLocalPosition(glm::vec2 position) { anchoredPosition += position - LocalPosition(); }

glm::mat3 RectTransform::LocalToParent() const {
    const Transform* p = transform().Parent();
    return ui::ElementToParent(*this, p ? ui::ElementRect(p->gameObject()) : Rect{});
}

glm::mat3 RectTransform::LocalToCanvas() const { return ui::ElementToCanvas(gameObject()); }

// Keeps climbing after a hit, so the last enabled canvas found, the outermost, wins.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->Enabled()) found = c;
    return found;
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screen, glm::vec2& local) const {
    Canvas* canvas = RootCanvas();
    if (!canvas) return false;
    glm::mat3 inverse;
    if (!ui::InvertAffine(LocalToCanvas(), inverse)) return false;
    local = ui::Apply(inverse, canvas->ScreenToCanvas(screen));
    return true;
}

// local is set only on success, so the rectangle test must stay behind the &&.
bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    glm::vec2 local;
    return ScreenPointToLocalPoint(screen, local) && GetRect().Contains(local);
}

glm::vec2 RectTransform::LocalToScreenPoint(glm::vec2 local) const {
    Canvas* canvas = RootCanvas();
    glm::vec2 c = ui::Apply(LocalToCanvas(), local);
    return canvas ? canvas->CanvasToScreen(c) : c;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
    Rect r = GetRect();
    return {LocalToScreenPoint(r.Min()), LocalToScreenPoint({r.x, r.y + r.height}), LocalToScreenPoint(r.Max()),
            LocalToScreenPoint({r.x + r.width, r.y})};
}

}  // namespace vk
