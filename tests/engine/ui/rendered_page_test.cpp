// Draws an interface page into a real window (a virtual display in CI) and checks the captured
// pixels inside the rectangles of its text, bar, icon and button.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/TempDir.h"
#include "support/Screenshot.h"

using namespace vk;

namespace {

using Shot = vk::test::Shot;

struct PixelBox {
    glm::vec2 lo, hi;
    glm::vec2 At(float fx, float fy) const { return lo + (hi - lo) * glm::vec2(fx, fy); }
};

PixelBox BoxOf(const RectTransform& rt) {
    auto c = rt.ScreenCorners();
    PixelBox b{c[0], c[0]};
    for (auto p : c) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}

struct Ink {
    int lit = 0, total = 0;
    float meanX = 0;
};

// Pixels much brighter than the dark page: the white text.
Ink InkIn(const Shot& s, const PixelBox& b) {
    Ink ink;
    for (int y = int(b.lo.y); y < int(b.hi.y); ++y)
        for (int x = int(b.lo.x); x < int(b.hi.x); ++x) {
            ++ink.total;
            if (glm::dot(s.At({x, y}), glm::vec3(1.0f / 3)) > 0.6f) {
                ++ink.lit;
                ink.meanX += float(x);
            }
        }
    if (ink.lit) ink.meanX /= float(ink.lit);
    return ink;
}

void ExpectColor(glm::vec3 got, glm::vec3 want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 0.06f) << what;
    EXPECT_NEAR(got.g, want.g, 0.06f) << what;
    EXPECT_NEAR(got.b, want.b, 0.06f) << what;
}

class RenderedPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        window = test::OpenTestWindow(whyNot);
        if (!window) GTEST_SKIP() << whyNot;
        renderer = &engine.AddSystem<render::RenderSystem>(window.get());
        UiHooks hooks;
        hooks.screenSize = [] { return Input::ScreenSize(); };
        engine.AddSystem<UiSystem>(std::move(hooks));
        ui::SetSpriteFolder(std::string(VARKOTH_SOURCE_DIR) + "/content/sprites");
    }

    RectTransform& Element(const char* name, Component& parent, glm::vec2 at, glm::vec2 size) {
        GameObject& o = GameObject::Create(name, &parent.transform());
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return rt;
    }
    Text& Label(const char* name, Component& parent, glm::vec2 at, glm::vec2 size, const char* text, float fontSize) {
        Text& t = Element(name, parent, at, size).gameObject().AddComponent<Text>();
        t.text = text;
        t.fontSize = fontSize;
        t.alignment = Alignment::MiddleCenter;
        return t;
    }

    Shot Capture(std::string file = "") {
        if (file.empty()) file = dir.File("page.png");
        return test::CaptureFrame(engine, *renderer, file, 0.02f);
    }

    test::TempDir dir;
    std::unique_ptr<render::Window> window;   // outlives the engine and its renderer
    Engine engine;
    render::RenderSystem* renderer = nullptr;
};

TEST_F(RenderedPageTest, TextBarIconAndButtonAppearInTheirRectangles) {
    const glm::vec3 page(0.08f, 0.10f, 0.16f), red(0.9f, 0.1f, 0.1f), track(0.25f, 0.25f, 0.25f);
    const glm::vec3 green(0.2f, 0.7f, 0.3f);
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();

    RectTransform& background = Element("Background", canvas, {0, 0}, {0, 0});
    background.FillParent();
    background.gameObject().AddComponent<Image>().color = Color(page, 1);

    Text& title = Label("Title", canvas, {0, 700}, {800, 140}, "机甲战场", 100);
    Text& health = Label("Health", canvas, {0, 500}, {900, 100}, "Health 1450/1450", 70);

    RectTransform& bar = Element("Bar", canvas, {0, 300}, {800, 60});
    bar.gameObject().AddComponent<Image>().color = Color(track, 1);
    RectTransform& fillRect = Element("Fill", bar, {0, 0}, {0, 0});
    fillRect.FillParent();
    Image& fill = fillRect.gameObject().AddComponent<Image>();
    fill.color = Color(red, 1);
    fill.type = Image::Type::Filled;
    fill.fillAmount = 0.6f;

    RectTransform& icon = Element("Icon", canvas, {0, 0}, {256, 256});
    Image& iconImage = icon.gameObject().AddComponent<Image>();
    iconImage.sprite = ui::GetSprite("NormalRifle");
    ASSERT_TRUE(iconImage.sprite);

    RectTransform& button = Element("Start", canvas, {0, -300}, {500, 160});
    Image& face = button.gameObject().AddComponent<Image>();
    face.sprite = ui::GetSprite("Button");
    face.type = Image::Type::Sliced;
    face.color = Color(green, 1);
    button.gameObject().AddComponent<Button>();
    Text& caption = Label("Caption", button, {0, 0}, {480, 140}, "开始 START", 60);

    engine.Frame(0.02f);
    Shot shot = Capture();
    ASSERT_EQ(glm::ivec2(shot.w, shot.h), Input::ScreenSize());

    // The bar: red over its first 60 %, the track after it.
    PixelBox barBox = BoxOf(bar);
    ExpectColor(shot.At(barBox.At(0.3f, 0.5f)), red, "filled part of the bar");
    ExpectColor(shot.At(barBox.At(0.57f, 0.5f)), red, "just before the fill's end");
    ExpectColor(shot.At(barBox.At(0.63f, 0.5f)), track, "just after the fill's end");
    ExpectColor(shot.At(barBox.At(0.9f, 0.5f)), track, "empty part of the bar");

    // Both texts show ink inside their rectangles, centred, and none just below them.
    for (Text* t : {&title, &health, &caption}) {
        PixelBox box = BoxOf(*t->GetComponent<RectTransform>());
        Ink ink = InkIn(shot, box);
        EXPECT_GT(ink.lit, ink.total / 40) << t->text;
        EXPECT_NEAR(ink.meanX, (box.lo.x + box.hi.x) / 2, (box.hi.x - box.lo.x) * 0.1f) << t->text;
    }
    PixelBox gap = BoxOf(*health.GetComponent<RectTransform>());
    gap.lo.y += 60;   // the strip between the health text and the bar
    gap.hi.y += 50;
    EXPECT_EQ(InkIn(shot, gap).lit, 0);

    // The icon: its blue frame at the left edge, its dark fill inside.
    PixelBox iconBox = BoxOf(icon);
    ExpectColor(shot.At(iconBox.At(6.0f / 128, 0.5f)), glm::vec3(0x5a, 0xa9, 0xff) / 255.0f, "icon frame");
    ExpectColor(shot.At(iconBox.At(20.0f / 128, 20.0f / 128)), glm::vec3(0x1d, 0x2b, 0x44) / 255.0f, "icon fill");
    ExpectColor(shot.At(iconBox.At(0.5f, -0.05f)), page, "above the icon");

    // The button's face is green around its caption.
    PixelBox buttonBox = BoxOf(button);
    ExpectColor(shot.At(buttonBox.At(0.05f, 0.5f)), green, "button face");
    ExpectColor(shot.At(buttonBox.At(0.5f, 0.08f)), green, "button face above the caption");
}

// An English and a Chinese line in the game's font (a Latin font in front of the CJK one), and the
// English line in the CJK font alone as it was drawn before, from its full-width forms. The shot
// is kept as build/screenshots/font_lines.png.
TEST_F(RenderedPageTest, EnglishAndChineseLinesShareOneBaselineAndLatinIsProportional) {
    GameObject& root = GameObject::Create("Canvas");
    root.AddComponent<RectTransform>();
    Canvas& canvas = root.AddComponent<Canvas>();
    RectTransform& background = Element("Background", canvas, {0, 0}, {0, 0});
    background.FillParent();
    background.gameObject().AddComponent<Image>().color = Color(0.08f, 0.10f, 0.16f, 1);

    const char* english = "Will it fill 1111 or 8888?";
    Text& before = Label("CJK font only", canvas, {0, 500}, {1040, 120}, english, 64);
    before.font = ui::Font::Load(VARKOTH_FONT_FILE);
    ASSERT_TRUE(before.font);
    Text& after = Label("English", canvas, {0, 300}, {1040, 120}, english, 64);
    Text& chinese = Label("Chinese", canvas, {0, 100}, {1040, 120}, "机甲战场，钢铁前行。", 64);
    // One line of both: the baseline that the Latin and the CJK glyphs sit on.
    Text& mixed = Label("Mixed", canvas, {0, -100}, {1040, 120}, "HHHH中中中中", 64);
    for (Text* t : {&before, &after, &chinese, &mixed}) t->alignment = Alignment::MiddleLeft;

    engine.Frame(0.02f);
    const std::string folder = std::string(VARKOTH_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    Shot shot = Capture(folder + "/font_lines.png");
    ASSERT_FALSE(shot.px.empty());

    // Lit rows and columns of a label's rectangle, or of a part of it.
    struct Extent {
        float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    };
    auto extentIn = [&](const PixelBox& b) {
        Extent e;
        for (int y = int(b.lo.y); y < int(b.hi.y); ++y)
            for (int x = int(b.lo.x); x < int(b.hi.x); ++x)
                if (glm::dot(shot.At({x, y}), glm::vec3(1.0f / 3)) > 0.6f) {
                    e.top = std::min(e.top, float(y));
                    e.bottom = std::max(e.bottom, float(y));
                    e.left = std::min(e.left, float(x));
                    e.right = std::max(e.right, float(x));
                }
        return e;
    };
    for (Text* t : {&before, &after, &chinese}) {
        Ink ink = InkIn(shot, BoxOf(*t->GetComponent<RectTransform>()));
        EXPECT_GT(ink.lit, ink.total / 60) << t->gameObject().Name();
    }
    // Latin letters at their own widths: the line is narrower than the CJK font's full-width forms
    // set it, and the digits keep one width.
    const Extent wasWide = extentIn(BoxOf(*before.GetComponent<RectTransform>()));
    const Extent nowWide = extentIn(BoxOf(*after.GetComponent<RectTransform>()));
    EXPECT_LT(nowWide.right - nowWide.left, 0.95f * (wasWide.right - wasWide.left));
    auto font = ui::Font::Default();
    EXPECT_EQ(font->Advance(U'1', 64), font->Advance(U'8', 64));

    // In the mixed line the Latin capitals and the CJK characters stand on one baseline: the Hs
    // end on it, the CJK glyphs reach at most a little below it.
    PixelBox mixedBox = BoxOf(*mixed.GetComponent<RectTransform>());
    const float split = mixedBox.lo.x + mixed.Layout().glyphs[4].pen.x * (mixedBox.hi.x - mixedBox.lo.x) / 1040.0f;
    PixelBox latinPart = mixedBox, cjkPart = mixedBox;
    latinPart.hi.x = split;
    cjkPart.lo.x = split;
    const Extent latin = extentIn(latinPart), cjk = extentIn(cjkPart);
    const float em = 64.0f * (mixedBox.hi.y - mixedBox.lo.y) / 120.0f;
    EXPECT_NEAR(cjk.bottom, latin.bottom, 0.15f * em) << "one baseline";
    EXPECT_GE(cjk.bottom, latin.bottom - 1.0f);
    EXPECT_NEAR(cjk.top, latin.top, 0.2f * em) << "letters and characters of one size";
}

}  // namespace
