/*
 * Builds canvas text meshes and keeps the registry of scene labels. Text gathers its public fields
 * into a style, lays the string out through a one-entry cache shared by Layout and Populate, and
 * appends glyph quads, rim first. WorldText only registers itself while enabled; a renderer can
 * fetch the labels with AllActive and place them with the projector stored here.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace vk {

ui::TextStyle Text::Style() const {
    ui::TextStyle s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    s.wrap = wrap;
    s.truncate = truncate;
    s.richText = richText;
    s.upperCase = upperCase;
    s.lineSpacing = lineSpacing;
    s.color = color;
    return s;
}

ui::Font* Text::UsedFont() { return font ? font.get() : ui::Font::Default().get(); }

namespace {
// Decides whether a cached layout is still valid, so a field added to TextStyle must be compared
// here too, or changing it would leave the old layout in use.
bool SameStyle(const ui::TextStyle& a, const ui::TextStyle& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.wrap == b.wrap && a.truncate == b.truncate &&
           a.richText == b.richText && a.upperCase == b.upperCase && a.lineSpacing == b.lineSpacing &&
           a.color == b.color;
}
}  // namespace

const ui::TextLayout& Text::Layout() { return LayoutIn(ui::ElementRect(gameObject()).Size()); }

// Lays out again only when text, style, box or font differs from the last call. The returned
// reference is to the single cached layout, so a later call with other inputs overwrites it.
const ui::TextLayout& Text::LayoutIn(glm::vec2 box) {
    ui::Font* f = UsedFont();
    Key key{text, Style(), box, f};
    if (key_ && key_->text == key.text && SameStyle(key_->style, key.style) && key_->box == key.box && key_->font == f)
        return layout_;
    layout_ = f ? ui::LayoutText(*f, text, key.style, key.box) : ui::TextLayout{};
    key_ = std::move(key);
    return layout_;
}

// Works on a fresh layout each call and leaves the cache alone. With wrapping and truncation off,
// the zero box neither breaks nor drops lines.
glm::vec2 Text::PreferredSize() {
    ui::Font* f = UsedFont();
    if (!f) return glm::vec2(0.0f);
    ui::TextStyle s = Style();
    s.wrap = false;
    s.truncate = false;
    return ui::LayoutText(*f, text, s, glm::vec2(0.0f)).extent;
}

void Text::Populate(UiMesh& mesh, const Rect& rect, float pixelsPerUnit) {
    ui::Font* f = UsedFont();
    if (!f || text.empty()) return;
    const ui::TextLayout& layout = LayoutIn(rect.Size());
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        // The glyphs eight times round their place in the rim's colour, under the glyphs.
        const size_t first = mesh.vertices.size();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                // Normalizing puts the diagonal copies at the same distance as the straight ones:
                // for width 2 they shift about 1.41 on each axis.
                const glm::vec2 offset = glm::normalize(glm::vec2(float(dx), float(dy))) * outlineWidth;
                ui::AppendGlyphs(mesh, *f, layout, Style(), rect.Min() + offset, pixelsPerUnit);
            }
        // Recolours only the vertices added since `first`, leaving earlier mesh content alone.
        // Each keeps its own alpha as a factor: 0.5 under a rim alpha of 0.85 gives 0.425.
        for (size_t i = first; i < mesh.vertices.size(); ++i) {
            UiVertex& v = mesh.vertices[i];
            const float alpha = v.color.a;
            v.color = outlineColor;
            v.color.a *= alpha;
        }
    }
    ui::AppendGlyphs(mesh, *f, layout, Style(), rect.Min(), pixelsPerUnit);
}

namespace {
// A function-local static is built on first use, so it is ready whichever caller comes first.
std::vector<Ref<WorldText>>& Labels() {
    static std::vector<Ref<WorldText>> list;
    return list;
}
// Empty until SetWorldProjector is called, so callers must test it before invoking it.
ui::WorldProjector& Projector() {
    static ui::WorldProjector projector;
    return projector;
}
}  // namespace

void WorldText::OnEnable() { Labels().push_back(Ref<WorldText>(this)); }

void WorldText::OnDisable() {
    auto& list = Labels();
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<WorldText>& t) { return !t || t.Get() == this; }),
               list.end());
}

// Drops dead references first, since the loop below dereferences each one. The result holds plain
// pointers in the order the labels were enabled.
std::vector<WorldText*> WorldText::AllActive() {
    auto& list = Labels();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<WorldText>& t) { return !t; }), list.end());
    std::vector<WorldText*> out;
    for (auto& t : list)
        if (t->IsActiveAndEnabled()) out.push_back(t.Get());
    return out;
}

namespace ui {
void SetWorldProjector(WorldProjector projector) { Projector() = std::move(projector); }
const WorldProjector& GetWorldProjector() { return Projector(); }
}  // namespace ui

}  // namespace vk
