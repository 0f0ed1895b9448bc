#pragma once
// Text labels: on a canvas (Text, a graphic filling its rectangle) and in the 3D scene
// (WorldText, drawn over the scene at its object's position, always facing the viewer).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace vk {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.0f;
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;
    bool truncate = false;
    bool richText = true;
    bool upperCase = false;
    float lineSpacing = 1.0f;
    std::shared_ptr<ui::Font> font;   // null: the game's font
    // A dark rim round the glyphs, so the text reads over a busy scene: `outlineWidth` interface
    // units wide (0: none), its alpha times the glyphs' own.
    float outlineWidth = 0.0f;
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.85f};

    ui::TextStyle Style() const;
    // The layout in the element's rectangle; glyph pens are relative to its lower-left corner.
    const ui::TextLayout& Layout();
    // Size of the text set on one line per paragraph (no wrapping).
    glm::vec2 PreferredSize();

    void Populate(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) override;

private:
    ui::Font* UsedFont();
    const ui::TextLayout& LayoutIn(glm::vec2 box);
    struct Key {
        std::string text;
        ui::TextStyle style;
        glm::vec2 box;
        const ui::Font* font;
    };
    std::optional<Key> key_;
    ui::TextLayout layout_;
};

class WorldText : public Component {
public:
    std::string text;
    float characterSize = 0.5f;   // em size in world units
    Color color{1.0f};
    Alignment alignment = Alignment::MiddleCenter;   // of the text around the object's position
    bool richText = true;
    bool upperCase = false;
    float lineSpacing = 1.0f;
    std::shared_ptr<ui::Font> font;   // null: the game's font

    void OnEnable() override;
    void OnDisable() override;
    static std::vector<WorldText*> AllActive();
};

namespace ui {
// Where a world point lands on the screen: window pixels, how many pixels one world unit spans
// there, and the distance in front of the viewer.
struct ScreenProjection {
    glm::vec2 pixel{0.0f};
    float pixelsPerUnit = 0.0f;
    float depth = 0.0f;
};
// Nothing for a point behind the viewer (or with no camera).
using WorldProjector = std::function<std::optional<ScreenProjection>(const glm::vec3&)>;
// Scene labels are drawn only once a projector is set (the interface's install sets one that
// uses the main camera).
void SetWorldProjector(WorldProjector projector);
const WorldProjector& GetWorldProjector();
}  // namespace ui

}  // namespace vk
