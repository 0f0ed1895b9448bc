/*
 * Runs the interface once per frame and turns it into batches of screen triangles. BeginFrame
 * takes in the screen size and pointers and passes the joystick axes on; later the renderer calls
 * BuildOverlay through the source registered in the constructor. Scene labels and canvas graphics
 * both become a UiMesh first, and Emit converts that to pixels and appends it to the frame. Batch
 * order is drawing order, so labels lie beneath the canvases.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace vk {

// The callback captures nothing because BuildOverlay is static. The returned id is kept so that
// the destructor can take the source out of the renderer again.
UiSystem::UiSystem(UiHooks hooks) : hooks_(std::move(hooks)) {
    overlaySource_ = render::AddOverlaySource([](render::OverlayFrame& frame) { BuildOverlay(frame); });
}

UiSystem::~UiSystem() { render::RemoveOverlaySource(overlaySource_); }

void UiSystem::BeginFrame() {
    if (hooks_.screenSize) {
        glm::ivec2 s = hooks_.screenSize();
        // A size with a zero side is ignored, and the canvases keep the last usable one.
        if (s.x > 0 && s.y > 0) Canvas::SetScreenSize(glm::vec2(s));
    }
    // Layout comes before the events so that pointers are tested against this frame's rectangles,
    // and the joysticks are read after the events that may move them.
    LayoutAll();
    if (hooks_.pointers) events_.Process(hooks_.pointers());
    glm::vec2 axes(0.0f);
    for (auto* j : VariableJoystick::AllActive()) axes += j->Direction();
    // Several sticks add up, each axis limited on its own: 0.8 and 0.6 to the right give 1. The
    // axes are sent even when they are zero, so a released stick does not leave its last value
    // behind.
    axes = glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f));
    if (hooks_.joystickAxes) hooks_.joystickAxes(axes.x, axes.y);
}

void UiSystem::LayoutAll() {
    // Spares walking the canvases when there is nothing to arrange.
    if (!LayoutGroup::AnyActive()) return;
    for (Canvas* canvas : Canvas::Roots())
        ui::WalkCanvas(*canvas, [](const ui::ElementVisit& v) {
            for (auto* g : v.object->GetComponents<LayoutGroup>())
                if (g->Enabled()) g->Arrange(v.rect);
        });
}

namespace {

// Clamps before scaling, because a value above 1 would wrap around in eight bits. 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Appends a mesh, mapping its points to window pixels and multiplying its colours. Triangles with
// no opacity at any corner change no pixel and are left out: clear images that only catch taps
// (whole-screen panels among them) would otherwise cost the rasteriser a screenful each.
template <class ToScreen>
void Emit(render::OverlayFrame& frame, const UiMesh& mesh, const ToScreen& toScreen, const Color& multiply) {
    // Chosen at the first visible triangle, so a fully clear mesh adds no batch. The pointer stays
    // valid because no batch is added after it is set within this call.
    std::vector<render::OverlayVertex>* out = nullptr;
    for (size_t i = 0; i + 3 <= mesh.vertices.size(); i += 3) {
        render::OverlayVertex corners[3];
        for (size_t k = 0; k < 3; ++k) {
            const UiVertex& v = mesh.vertices[i + k];
            glm::vec2 p = toScreen(v.position);
            Color c = v.color * multiply;
            corners[k] = {p.x, p.y, v.uv.x, v.uv.y, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
        }
        // Tested on the rounded bytes, so an opacity below half a step of 255 also counts as none.
        if (corners[0].a == 0 && corners[1].a == 0 && corners[2].a == 0) continue;
        if (!out) {
            // Only the last batch may be extended; joining an earlier one with the same texture
            // would change what covers what. A batch with a clip is not reused, as its clip would
            // cut this mesh too.
            if (frame.batches.empty() || frame.batches.back().texture != mesh.texture || frame.batches.back().clip)
                frame.batches.push_back(render::OverlayBatch{mesh.texture, {}, false, 0, 0, 0, 0});
            out = &frame.batches.back().vertices;
        }
        out->insert(out->end(), std::begin(corners), std::end(corners));
    }
}

void DrawSceneLabels(render::OverlayFrame& frame) {
    const ui::WorldProjector& project = ui::GetWorldProjector();
    if (!project) return;
    struct Item {
        WorldText* label;
        ui::ScreenProjection at;
    };
    std::vector<Item> items;
    // Labels that are behind the viewer, empty or without a usable scale are dropped before
    // sorting.
    for (WorldText* t : WorldText::AllActive())
        if (auto at = project(t->transform().Position()); at && at->pixelsPerUnit > 0.0f && !t->text.empty())
            items.push_back({t, *at});
    // Far labels first, so near ones cover them.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.at.depth > b.at.depth; });
    for (auto& item : items) {
        WorldText& t = *item.label;
        ui::Font* font = t.font ? t.font.get() : ui::Font::Default().get();
        if (!font) continue;
        ui::TextStyle style;
        // A characterSize of 0.5 where a world unit spans 80 pixels gives a 40-pixel font.
        style.fontSize = t.characterSize * item.at.pixelsPerUnit;   // laid out in pixels
        style.alignment = t.alignment;
        style.wrap = false;
        style.richText = t.richText;
        style.upperCase = t.upperCase;
        style.lineSpacing = t.lineSpacing;
        style.color = t.color;
        // The empty box makes the alignment work around the object's point: the text is centred on
        // it, or starts or ends there.
        ui::TextLayout layout = ui::LayoutText(*font, t.text, style, glm::vec2(0.0f));
        UiMesh mesh;
        // Pixels with y up, the label's point at the origin.
        ui::AppendGlyphs(mesh, *font, layout, style, glm::vec2(0.0f), 1.0f);
        // Window pixels run downwards, so the layout's y is subtracted.
        glm::vec2 at = item.at.pixel;
        Emit(frame, mesh, [&](glm::vec2 p) { return glm::vec2(at.x + p.x, at.y - p.y); }, Color(1.0f));
    }
}

// Each graphic builds its mesh in its own rectangle; the points then go through the element's
// transform to the canvas and from there to the window. Tint and group opacity are multiplied in
// by Emit, and a graphic they make fully clear is skipped before its mesh is built.
void DrawCanvas(render::OverlayFrame& frame, Canvas& canvas) {
    const float scale = canvas.ScaleFactor();
    ui::WalkCanvas(canvas, [&](const ui::ElementVisit& v) {
        if (v.group.alpha <= 0.0f) return;
        for (auto* g : v.object->GetComponents<Graphic>()) {
            if (!g->Enabled()) continue;
            Color multiply = g->Tint();
            multiply.a *= v.group.alpha;
            if (multiply.a <= 0.0f) continue;
            UiMesh mesh;
            g->Populate(mesh, v.rect, scale);
            Emit(frame, mesh, [&](glm::vec2 p) { return canvas.CanvasToScreen(ui::Apply(v.toCanvas, p)); }, multiply);
        }
    });
}

// A changed value means glyph positions handed out earlier may be stale. It follows the default
// font and is 0 when there is none.
unsigned FontGeneration() {
    auto font = ui::Font::Default();
    return font ? font->Generation() : 0u;
}

}  // namespace

void UiSystem::BuildOverlay(render::OverlayFrame& frame) {
    // Laid out again, since objects may have changed between BeginFrame and drawing.
    LayoutAll();
    // Batches already in the frame belong to others. A second attempt cuts back to this count,
    // dropping only what the first one added.
    const size_t start = frame.batches.size();
    // A glyph atlas that grows or starts again while the frame is built moves the glyphs drawn
    // before; build the frame once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        unsigned generation = FontGeneration();
        frame.batches.resize(start);
        DrawSceneLabels(frame);
        for (Canvas* canvas : Canvas::Roots()) DrawCanvas(frame, *canvas);
        if (FontGeneration() == generation) break;
    }
    // Comes after both attempts, when the glyphs this frame needs have been rasterized.
    ui::Font::UploadAll();
}

}  // namespace vk
