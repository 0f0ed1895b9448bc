/*
 * Maps window pixels to interface units centred on the screen and lists the canvases to draw. Size
 * and both point conversions go through ScaleFactor, which reads one screen size shared by the
 * canvases. OnEnable and OnDisable maintain a shared list, which Roots filters and sorts anew on
 * every call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace vk {

namespace {
glm::vec2 g_screen{1080.0f, 1920.0f};

std::vector<Ref<Canvas>>& EnabledCanvases() {
    static std::vector<Ref<Canvas>> list;
    return list;
}
}  // namespace

float Canvas::ScaleFactor() const {
    glm::vec2 screen = ScreenSize();
    // An empty screen or reference gives 1, which keeps the divisions and logarithms below, and
    // the division in Size, finite.
    if (screen.x <= 0.0f || screen.y <= 0.0f || referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    if (scaleMode == ScaleMode::Expand)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a reference of 1080x1920, a 2160x1920 screen and match 0.5, logW is 1 and logH is 0, so
    // the scale is 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

Rect Canvas::GetRect() const {
    glm::vec2 s = Size();
    return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
    glm::vec2 half = ScreenSize() * 0.5f;
    float k = ScaleFactor();
    // Window y grows downwards and canvas y upwards, hence the reversed subtraction: at scale 1 on
    // a 1080x1920 screen, (0, 0) becomes (-540, 960).
    return {(screen.x - half.x) / k, (half.y - screen.y) / k};
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 point) const {
    glm::vec2 half = ScreenSize() * 0.5f;
    float k = ScaleFactor();
    return {half.x + point.x * k, half.y - point.y * k};
}

bool Canvas::IsRoot() const {
    // The climb starts at the parent and skips disabled canvases, so a canvas below a disabled one
    // can still be a root.
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->Enabled()) return false;
    return true;
}

glm::vec2 Canvas::ScreenSize() { return g_screen; }
void Canvas::SetScreenSize(glm::vec2 size) { g_screen = size; }

std::vector<Canvas*> Canvas::Roots() {
    auto& list = EnabledCanvases();
    // Emptied references go first, because the loop below dereferences every entry.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& c) { return !c; }), list.end());
    std::vector<Canvas*> out;
    for (auto& c : list)
        if (c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c.Get());
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void Canvas::OnEnable() { EnabledCanvases().push_back(Ref<Canvas>(this)); }

void Canvas::OnDisable() {
    auto& list = EnabledCanvases();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; }),
               list.end());
}

namespace ui {
GroupState GroupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            // Alphas multiply, so 0.5 here and 0.5 on a parent give 0.25; a flag cleared at one
            // level cannot be set again by another.
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    return s;
}
}  // namespace ui

}  // namespace vk
