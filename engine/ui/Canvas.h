#pragma once
// A screen-space canvas: the root of an interface tree. Its rectangle covers the screen in
// interface units, scaled from a reference resolution so that the layout keeps its proportions
// on every screen. MatchWidthOrHeight: match 0 scales by the width, 1 by the height, between them
// by a blend of the two (in log space). Expand: by the smaller of the two, so the whole reference
// rectangle is always on screen and the canvas grows along the screen's longer side (a portrait
// layout keeps its height in a landscape window, its width in a taller one). Canvases draw in order of sortOrder (ties in the order they were enabled);
// within one, parents draw before children and siblings in sibling order, so later is on top.
// A canvas below another canvas is an ordinary element of the outer one.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace vk {

class Canvas : public Component {
public:
    enum class ScaleMode { MatchWidthOrHeight, Expand };

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    int sortOrder = 0;

    // Window pixels per interface unit.
    float ScaleFactor() const;
    // The canvas size in interface units and its rectangle, centred on the pivot (0, 0).
    glm::vec2 Size() const;
    Rect GetRect() const;
    glm::vec2 ScreenToCanvas(glm::vec2 screen) const;
    glm::vec2 CanvasToScreen(glm::vec2 point) const;
    // False for a canvas below another canvas.
    bool IsRoot() const;

    // The game's screen in pixels, shared by every canvas (the interface system sets it each
    // frame from the window).
    static glm::vec2 ScreenSize();
    static void SetScreenSize(glm::vec2 size);
    // Active root canvases in drawing order.
    static std::vector<Canvas*> Roots();

    void OnEnable() override;
    void OnDisable() override;
};

// Fades and switches off a part of the interface: alpha multiplies into every graphic below it,
// and clearing interactable or blocksRaycasts holds for the whole subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

namespace ui {
// What the canvas groups above an object (and on it) add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject& object);
}  // namespace ui

}  // namespace vk
