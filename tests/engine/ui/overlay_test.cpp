/*
 * Builds the interface's draw list and checks its triangles as numbers: positions in screen
 * pixels, colours, texture coordinates and covered area. Each test sets up canvases and elements
 * through the fixture, then calls Build(), which collects what is in the scene at that moment, so
 * a changed property shows in the next Build() without running an engine frame. Unless a test
 * changes the screen it is 1080 x 1920 with one unit to a pixel, which puts the centre at (540,
 * 960). Pixel y grows downwards, so the low y of a box is its top edge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using namespace vk;

namespace {

struct Bounds {
    // Starts inside out, so that the first vertex sets both corners. With no vertices the corners
    // keep these values and mean nothing; check the count first.
    glm::vec2 lo{1e9f}, hi{-1e9f};
    size_t vertices = 0;
};

Bounds BoundsOf(const render::OverlayFrame& frame) {
    Bounds b;
    for (auto& batch : frame.batches)
        for (auto& v : batch.vertices) {
            b.lo = glm::min(b.lo, glm::vec2(v.x, v.y));
            b.hi = glm::max(b.hi, glm::vec2(v.x, v.y));
            ++b.vertices;
        }
    return b;
}

// Takes every three vertices as a triangle and adds half the cross product of two sides. The
// absolute value makes the winding irrelevant, and overlapping triangles count twice. A 100 x 100
// quad gives 5000 + 5000.
float Area(const render::OverlayFrame& frame) {
    float area = 0.0f;
    for (auto& batch : frame.batches)
        for (size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
            auto& a = batch.vertices[i];
            auto& b = batch.vertices[i + 1];
            auto& c = batch.vertices[i + 2];
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
    return area;
}

// Starts from a new frame on each call, so results can be compared without earlier batches mixed
// in.
render::OverlayFrame Build() {
    render::OverlayFrame frame;
    UiSystem::BuildOverlay(frame);
    return frame;
}

void ExpectBounds(const Bounds& b, glm::vec2 lo, glm::vec2 hi, const std::string& what) {
    EXPECT_NEAR(b.lo.x, lo.x, 1e-2f) << what;
    EXPECT_NEAR(b.lo.y, lo.y, 1e-2f) << what;
    EXPECT_NEAR(b.hi.x, hi.x, 1e-2f) << what;
    EXPECT_NEAR(b.hi.y, hi.y, 1e-2f) << what;
}

class OverlayTest : public test::UiTest {
protected:
    Image& MakeImage(Component& parent, glm::vec2 at, glm::vec2 size) {
        // MakeTarget has just added the Image, so the lookup finds one.
        return *MakeTarget("Image", parent, at, size).GetComponent<Image>();
    }
};

TEST_F(OverlayTest, ElementsLandOnTheirPixelsAtAnyScreenSize) {
    SetScreen({540, 960});   // half the reference: one unit is half a pixel
    Image& bar = MakeImage(MakeCanvas(), {100, 0}, {200, 40});
    // The screen centre is (270, 480). An offset of 100 units is 50 pixels and the size is 100 x
    // 20 pixels, so the bar spans 320 ± 50 by 480 ± 10.
    ExpectBounds(BoundsOf(Build()), {270, 470}, {370, 490}, "bar");
    bar.transform().SetLocalScale({2, 1, 1});
    ExpectBounds(BoundsOf(Build()), {220, 470}, {420, 490}, "bar scaled about its centre");
}

struct FillCase {
    int origin;
    float amount;
    float lo, hi;   // pixels across
};

TEST_F(OverlayTest, HorizontalFillCoversItsShareFromTheOrigin) {
    Image& bar = MakeImage(MakeCanvas(), {0, 0}, {200, 40});
    bar.type = Image::Type::Filled;
    // The whole bar runs from 440 to 640. A quarter is 50 pixels from the chosen end, and 1.5 is
    // held to the full width.
    const FillCase cases[] = {
        {Image::Left, 0.25f, 440, 490}, {Image::Right, 0.25f, 590, 640}, {Image::Left, 1.5f, 440, 640}};
    for (auto c : cases) {
        bar.fillOrigin = c.origin;
        bar.fillAmount = c.amount;
        Bounds b = BoundsOf(Build());
        EXPECT_NEAR(b.lo.x, c.lo, 1e-2f) << c.origin << " " << c.amount;
        EXPECT_NEAR(b.hi.x, c.hi, 1e-2f) << c.origin << " " << c.amount;
    }
    bar.fillAmount = 0.0f;
    // An empty fill must give no vertices at all, not a quad of zero width.
    EXPECT_EQ(BoundsOf(Build()).vertices, 0u);
}

TEST_F(OverlayTest, RadialFillSweepsFromItsOrigin) {
    Image& dial = MakeImage(MakeCanvas(), {0, 0}, {100, 100});
    dial.type = Image::Type::Filled;
    dial.fillMethod = Image::FillMethod::Radial360;
    dial.fillOrigin = Image::Top;
    dial.fillAmount = 0.5f;
    render::OverlayFrame half = Build();
    // Half of the 100 x 100 square.
    EXPECT_NEAR(Area(half), 5000, 1);
    EXPECT_GE(BoundsOf(half).lo.x, 540 - 1e-3f) << "clockwise from the top: the right half";
    dial.fillAmount = 0.125f;
    render::OverlayFrame eighth = Build();
    // An eighth of a turn from the top reaches exactly the corner, which leaves one triangle with
    // two sides of 50 pixels: 50 * 50 / 2 = 1250.
    EXPECT_NEAR(Area(eighth), 1250, 1);
    ExpectBounds(BoundsOf(eighth), {540, 910}, {590, 960}, "up to the upper-right corner");
    dial.fillClockwise = false;
    EXPECT_LE(BoundsOf(Build()).hi.x, 540 + 1e-3f) << "anticlockwise: to the left";
}

TEST_F(OverlayTest, NineSliceKeepsTheBordersAndStretchesTheMiddle) {
    ui::SpriteImage img;
    img.name = "Panel";
    img.width = img.height = 40;
    img.rgba.assign(40 * 40 * 4, 255);
    img.border = {10, 10, 10, 10};
    auto atlas = ui::SpriteAtlas::Build({img});
    Image& panel = MakeImage(MakeCanvas(), {0, 0}, {200, 100});
    panel.sprite = atlas->Find("Panel");
    panel.type = Image::Type::Sliced;
    render::OverlayFrame frame = Build();
    ASSERT_EQ(frame.batches.size(), 1u);
    const auto& v = frame.batches[0].vertices;
    // Three columns by three rows make nine quads, each of two triangles with six vertices.
    ASSERT_EQ(v.size(), 9u * 6u);
    // The first quad is the lower-left corner: 10 x 10 pixels showing the sprite's corner.
    float minX = 1e9f, maxX = -1e9f, minU = 1e9f, maxU = -1e9f;
    for (int i = 0; i < 6; ++i) {
        minX = std::min(minX, v[size_t(i)].x);
        maxX = std::max(maxX, v[size_t(i)].x);
        minU = std::min(minU, v[size_t(i)].u);
        maxU = std::max(maxU, v[size_t(i)].u);
    }
    EXPECT_NEAR(minX, 440, 1e-2f);
    EXPECT_NEAR(maxX, 450, 1e-2f);
    const auto& s = *panel.sprite;
    // The border takes 10 of the sprite's 40 pixels, a quarter of its width in the atlas.
    EXPECT_NEAR(maxU - minU, (s.uvMax.x - s.uvMin.x) * 0.25f, 1e-6f);

    // The two borders need 20 units and the panel has 15. The drawn box must keep to the panel,
    // 540 ± 7.5 across, and not spill over.
    panel.GetComponent<RectTransform>()->sizeDelta = {15, 15};   // smaller than both borders
    Bounds small = BoundsOf(Build());
    ExpectBounds(small, {532.5f, 952.5f}, {547.5f, 967.5f}, "borders shrink to fit");
}

TEST_F(OverlayTest, CanvasOrderGroupsAndTintSetTheDrawnColours) {
    // Front is created first but has the higher sortOrder, so its place at the end of the list
    // comes from the order value and not from creation.
    Canvas& front = MakeCanvas("Front", 2);
    Canvas& back = MakeCanvas("Back", 1);
    RectTransform& panel = MakeElement("Panel", back, {0, 0}, {500, 500});
    panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& faded = MakeImage(panel, {0, 0}, {100, 100});
    faded.color = Color(1, 0, 0, 1);
    Image& tinted = MakeImage(front, {200, 0}, {100, 100});
    // A fade of zero length takes effect at once, with no frame run in between.
    tinted.CrossFadeTint(Color(0.5f, 0.5f, 0.5f, 1), 0.0f);
    MakeImage(front, {-200, 0}, {100, 100}).gameObject().SetActive(false);
    MakeImage(back, {-200, 0}, {100, 100}).color.a = 0.0f;   // hit, but changes no pixel: not drawn
    // 0.003 * 255 is about 0.77, which rounds to 1 and not to 0, so this image still changes
    // pixels.
    MakeImage(back, {-200, 200}, {100, 100}).color.a = 0.003f;   // faint, still drawn

    render::OverlayFrame frame = Build();
    std::vector<render::OverlayVertex> all;
    for (auto& b : frame.batches) all.insert(all.end(), b.vertices.begin(), b.vertices.end());
    // Three quads of six vertices are left: the faded image, the faint one and the tinted one. The
    // checks below read the first vertex of each, at 0, 6 and 12.
    ASSERT_EQ(all.size(), 18u);
    EXPECT_EQ(all[0].r, 255);
    EXPECT_EQ(all[0].g, 0);
    EXPECT_EQ(all[0].a, 128) << "the group halves the alpha";
    EXPECT_EQ(all[6].a, 1) << "the faint image; the clear one before it is left out";
    EXPECT_EQ(all[12].r, 128) << "the front canvas comes last, with its tint";
    EXPECT_EQ(all[12].a, 255);
}

TEST_F(OverlayTest, TextDrawsItsGlyphsInsideItsRectangle) {
    RectTransform& box = MakeElement("Label", MakeCanvas(), {0, 0}, {300, 200});
    Text& label = box.gameObject().AddComponent<Text>();
    label.text = "Health 生命值 1450/1450";
    label.fontSize = 40;
    render::OverlayFrame frame = Build();
    Bounds b = BoundsOf(frame);
    // More than ten quads. The label has 18 characters besides its spaces, so this fails if a
    // large part of them gets no glyph.
    EXPECT_GT(b.vertices, 6u * 10u);
    // The box is 300 x 200 about the centre, from (390, 860) to (690, 1060), with one pixel of
    // slack at each edge.
    EXPECT_GE(b.lo.x, 390 - 1);
    EXPECT_LE(b.hi.x, 690 + 1);
    EXPECT_GE(b.lo.y, 860 - 1);
    EXPECT_LE(b.hi.y, 1060 + 1);
    ASSERT_TRUE(frame.batches[0].texture);
    const auto& pixels = frame.batches[0].texture->Pixels();
    bool inked = false;
    // Looks at the last of every four bytes and stops at the first that is not zero.
    for (size_t i = 3; i < pixels.size() && !inked; i += 4) inked = pixels[i] > 0;
    EXPECT_TRUE(inked) << "the glyphs reached the atlas texture";
}

TEST_F(OverlayTest, AnOutlinedTextDrawsItsRimUnderItsGlyphs) {
    RectTransform& box = MakeElement("Label", MakeCanvas(), {0, 0}, {300, 200});
    Text& label = box.gameObject().AddComponent<Text>();
    label.text = "9:51";
    label.fontSize = 60;
    label.color = Color(0.0f, 1.0f, 0.0f, 0.5f);
    // Measured before the outline is set, as the baseline for the vertex count and the edges
    // below.
    const Bounds plain = BoundsOf(Build());

    label.outlineWidth = 4.0f;
    label.outlineColor = Color(1.0f, 0.0f, 0.0f, 0.8f);
    const render::OverlayFrame frame = Build();
    const Bounds rimmed = BoundsOf(frame);
    EXPECT_EQ(rimmed.vertices, plain.vertices * 9) << "eight copies round the glyphs";
    // The screen is the canvas's size, so 4 units are 4 pixels each way.
    EXPECT_NEAR(rimmed.lo.x, plain.lo.x - 4.0f, 0.01f);
    EXPECT_NEAR(rimmed.hi.y, plain.hi.y + 4.0f, 0.01f);
    ASSERT_FALSE(frame.batches.empty());
    const auto& v = frame.batches[0].vertices;
    const size_t rim = plain.vertices * 8;
    for (size_t i = 0; i < v.size(); ++i) {
        const bool isRim = i < rim;   // drawn first, so the glyphs go over it
        EXPECT_EQ(v[i].r, isRim ? 255 : 0) << i;
        EXPECT_EQ(v[i].g, isRim ? 0 : 255) << i;
        // The rim's alpha is multiplied by the text's: 0.8 * 0.5 * 255 = 102, against 127.5 for
        // the glyphs. The tolerance of 1 leaves room for rounding to a byte.
        EXPECT_NEAR(v[i].a, isRim ? 0.8f * 0.5f * 255.0f : 0.5f * 255.0f, 1.0f) << "the rim fades with the text";
        // One wrong vertex usually means many, so the loop stops at the first instead of logging
        // each.
        if (::testing::Test::HasFailure()) break;
    }
}

TEST_F(OverlayTest, SceneLabelsAreDrawnWhereTheProjectorPutsThem) {
    // One world unit is 100 pixels; z is the distance in front.
    ui::SetWorldProjector([](const glm::vec3& p) -> std::optional<ui::ScreenProjection> {
        // No projection means that the point is not in front of the viewer, and its label must be
        // skipped.
        if (p.z <= 0) return std::nullopt;
        return ui::ScreenProjection{{540 + p.x * 100, 960 - p.y * 100}, 100.0f, p.z};
    });
    auto label = [&](const char* name, glm::vec3 at) -> WorldText& {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        WorldText& t = o.AddComponent<WorldText>();
        t.text = "+25";
        t.characterSize = 0.4f;
        return t;
    };
    label("Near", {1, 0, 5});
    Bounds near = BoundsOf(Build());
    ASSERT_GT(near.vertices, 0u);
    // The point at x = 1 projects to 540 + 100 = 640.
    EXPECT_NEAR((near.lo.x + near.hi.x) / 2, 640, 4) << "centred on its point";
    // A characterSize of 0.4 units at 100 pixels a unit gives 40 pixels.
    EXPECT_LT(near.hi.y - near.lo.y, 40 + 1) << "about 40 pixels high";
    EXPECT_GT(near.hi.y - near.lo.y, 15);

    label("Behind", {-1, 0, -3});
    label("Far", {-2, 0, 50});
    render::OverlayFrame frame = Build();
    ASSERT_FALSE(frame.batches.empty());
    // The far label projects to 340 and the near one to 640, so the x of the first vertex tells
    // which was drawn first. Far labels have to come first for nearer ones to cover them.
    EXPECT_LT(frame.batches[0].vertices[0].x, 540) << "the far label is drawn first";
    // The labels share the same text, so two visible ones have exactly twice the vertices of one.
    EXPECT_EQ(BoundsOf(frame).vertices, near.vertices * 2) << "nothing for the label behind the viewer";
    // The projector is set globally and would otherwise stay in use for later tests.
    ui::SetWorldProjector(nullptr);
}

}  // namespace
