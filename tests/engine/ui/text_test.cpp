/*
 * Exercises the UI text code: font loading and metrics, line layout, colour tags, upper-casing and
 * UTF-8 conversion. The fixture asks for the default font before a test body runs, and its helpers
 * wrap LayoutText so that a case can be stated as a string, a box and a style. Expected widths and
 * positions are computed from the font's own metrics instead of being written as pixel numbers.
 * StyleText and the UTF-8 functions are called directly, without a layout.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

using namespace vk;
using namespace vk::ui;

namespace {

class TextTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test dereferences a null
    // font.
    void SetUp() override {
        font = Font::Default();
        ASSERT_TRUE(font) << "the game's font " << VARKOTH_FONT_FILE;
    }
    TextLayout Lay(const std::string& text, glm::vec2 box, TextStyle style = {}) {
        return LayoutText(*font, text, style, box);
    }
    // Joins the laid-out glyphs in their stored order. Spaces and line breaks leave no glyph,
    // which is why "one two" is expected as "onetwo".
    std::u32string Shown(const TextLayout& layout) {
        std::u32string out;
        for (auto& g : layout.glyphs) out += g.codepoint;
        return out;
    }
    // Wrapping is off, so the zero box cannot break the text and the extent is the natural width
    // of one line. The default of 36 has to equal TextStyle's own default size, because tests
    // compare these widths with layouts made from an unchanged style.
    float Width(const std::string& text, float size = 36.0f) {
        TextStyle s;
        s.fontSize = size;
        s.wrap = false;
        return LayoutText(*font, text, s, {0, 0}).extent.x;
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, AFontThatCannotBeReadIsLoggedAndNotUsed) {
    LogCapture log;
    log::SetStderr(false);
    EXPECT_FALSE(Font::Load("/nonexistent/font.ttf"));
    // This path names a text file, so loading fails on the content and not on a missing file. It
    // must give the same message, hence the count of two.
    EXPECT_FALSE(Font::Load(std::string(VARKOTH_SOURCE_DIR) + "/CMakeLists.txt"));
    log::SetStderr(true);
    EXPECT_EQ(log.Count("cannot be read"), 2);
}

TEST_F(TextTest, LatinLettersAndDigitsHaveGlyphs) {
    for (char32_t c : std::u32string(U"Az09%中文")) EXPECT_TRUE(font->HasGlyph(c)) << uint32_t(c);
    EXPECT_LT(font->Advance(U'i', 36), font->Advance(U'W', 36)) << "letters are set at their own widths";
    EXPECT_EQ(font->Advance(U'1', 36), font->Advance(U'8', 36)) << "digits share one width";
    EXPECT_LT(font->Advance(U'A', 36), font->Advance(U'中', 36));
}

// The game's font is a chain: Latin from the Latin font, CJK and the line metrics as the CJK font
// has them, so a line of both has one height and English is set at its own letter widths.
TEST_F(TextTest, LatinComesFromTheLatinFontInFrontOfTheCjkFont) {
    // The CJK font loaded alone is the reference: the chain must agree with it on 中 and the line
    // metrics, and differ from it on Latin letters.
    auto cjk = Font::Load(VARKOTH_FONT_FILE);
    ASSERT_TRUE(cjk);
    EXPECT_EQ(font->Advance(U'中', 36), cjk->Advance(U'中', 36));
    EXPECT_FLOAT_EQ(font->LineHeight(36), cjk->LineHeight(36)) << "one line height, as before";
    EXPECT_FLOAT_EQ(font->Ascent(36), cjk->Ascent(36));
    EXPECT_FLOAT_EQ(font->Descent(36), cjk->Descent(36));
    EXPECT_NE(font->Advance(U'l', 36), cjk->Advance(U'l', 36)) << "not the full-width form";
    // Full-width forms of l and m would have equal advances, a ratio of 1, so a ratio below 0.4
    // shows proportional letters.
    EXPECT_LT(font->Advance(U'l', 36), 0.4f * font->Advance(U'm', 36));
    for (char32_t d = U'0'; d <= U'9'; ++d) EXPECT_EQ(font->Advance(d, 36), font->Advance(U'0', 36)) << char(d);

    // A file of the chain that cannot be read is logged and left out; the rest still draws.
    LogCapture log;
    log::SetStderr(false);
    auto rest = Font::LoadChain({"/nonexistent/latin.ttf", VARKOTH_FONT_FILE});
    log::SetStderr(true);
    ASSERT_TRUE(rest);
    EXPECT_EQ(log.Count("cannot be read"), 1);
    EXPECT_EQ(rest->Advance(U'l', 36), cjk->Advance(U'l', 36)) << "the full-width fallback again";
    EXPECT_FALSE(Font::LoadChain({"/nonexistent/latin.ttf"}));
}

struct WrapCase {
    const char* name;
    const char* text;
    const char* fits;   // the box is just wide enough for this
    std::vector<std::u32string> lines;
};

TEST_F(TextTest, LinesBreakAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
    const WrapCase cases[] = {
        {"words", "one two three", "one two", {U"onetwo", U"three"}},
        {"hard break", "ab\ncd", "abcdef", {U"ab", U"cd"}},
        {"cjk", "中文字符测试", "中文", {U"中文", U"字符", U"测试"}},
        {"cjk after a word", "Go 中文", "Go 中", {U"Go中", U"文"}},
    };
    for (const auto& c : cases) {
        // One unit of slack keeps rounding from breaking text that should just fit. The hard-break
        // case measures "abcdef", wider than "abcd", so nothing but the newline can split it.
        float width = Width(c.fits) + 1.0f;
        TextLayout layout = Lay(c.text, {width, 500});
        ASSERT_EQ(layout.lineWidths.size(), c.lines.size()) << c.name;
        // Runs on across the lines. In "one two three" the first line takes glyphs 0 to 5 and the
        // second starts at glyph 6. Glyphs of one line share exactly the same pen.y, so equality
        // finds the line's end; a case needs at least one glyph in each line.
        size_t at = 0;
        for (size_t n = 0; n < c.lines.size(); ++n) {
            std::u32string line;
            float baseline = layout.glyphs[at].pen.y;
            while (at < layout.glyphs.size() && layout.glyphs[at].pen.y == baseline) line += layout.glyphs[at++].codepoint;
            EXPECT_EQ(line, c.lines[n]) << c.name << " line " << n;
            EXPECT_LE(layout.lineWidths[n], width + 1e-3f) << c.name << " line " << n;
        }
    }
    // A word longer than the box breaks where it overflows.
    TextLayout longWord = Lay("abcdefghij", {Width("abcd") + 0.5f, 500});
    EXPECT_GE(longWord.lineWidths.size(), 2u);
    EXPECT_EQ(Shown(longWord), U"abcdefghij");
}

TEST_F(TextTest, WrapOffAndTruncate) {
    TextStyle s;
    s.wrap = false;
    TextLayout runOn = Lay("one two three", {40, 500}, s);
    EXPECT_EQ(runOn.lineWidths.size(), 1u) << "runs past the box";
    EXPECT_GT(runOn.extent.x, 40);

    s = TextStyle{};
    s.truncate = true;
    // Two lines need one line step between baselines plus the height of one line. Descent is
    // negative, so subtracting it adds the part below the baseline. A third line would need
    // another LineHeight, which the extra 1 does not give.
    float twoLines = font->LineHeight(36) + (font->Ascent(36) - font->Descent(36)) + 1.0f;
    TextLayout cut = Lay("1\n2\n3\n4\n5", {500, twoLines}, s);
    EXPECT_EQ(Shown(cut), U"12");
    s.truncate = false;
    EXPECT_EQ(Shown(Lay("1\n2\n3\n4\n5", {500, twoLines}, s)), U"12345");
}

struct AlignCase {
    Alignment alignment;
    float x;          // pen of the first glyph
    float baseline;   // of the only line
};

// The box has its origin at the lower left with y upwards. With an ascent of 30 and a descent of
// -10, the line is 40 high: centred in 200 its top is at 120 and its baseline at 90, while at the
// bottom the baseline is at 10.
TEST_F(TextTest, AlignmentPlacesTheLineInTheBox) {
    const glm::vec2 box(400, 200);
    const float w = Width("Hi");
    const float ascent = font->Ascent(36), descent = font->Descent(36);
    const AlignCase cases[] = {
        {Alignment::UpperLeft, 0, box.y - ascent},
        {Alignment::MiddleCenter, (box.x - w) / 2, (box.y + ascent - descent) / 2 - ascent},
        {Alignment::LowerRight, box.x - w, -descent},
    };
    for (const auto& c : cases) {
        TextStyle s;
        s.alignment = c.alignment;
        TextLayout layout = Lay("Hi", box, s);
        ASSERT_FALSE(layout.glyphs.empty());
        EXPECT_NEAR(layout.glyphs[0].pen.x, c.x, 1e-3f) << int(c.alignment);
        EXPECT_NEAR(layout.glyphs[0].pen.y, c.baseline, 1e-3f) << int(c.alignment);
    }
}

TEST_F(TextTest, ColourTagsColourTheirTextAndAreNotShown) {
    TextStyle s;
    s.color = Color(1, 1, 1, 0.5f);
    // The tags nest, so closing green returns to red for d, and closing red returns to the style's
    // colour for e.
    auto chars = StyleText("a<color=#FF0000>b<color=#00FF0080>c</color>d</color>e</color><color=red>f<b", s);
    std::u32string text;
    for (auto& c : chars) text += c.codepoint;
    EXPECT_EQ(text, U"abcde<color=red>f<b") << "unknown and malformed tags stay as text";
    // A tag's alpha multiplies the style's: 80 in hex is 128, giving 128 / 255 * 0.5, about 0.25.
    // A tag without alpha keeps the style's 0.5.
    const Color white(1, 1, 1, 0.5f), red(1, 0, 0, 0.5f), green(0, 1, 0, 128.0f / 255.0f * 0.5f);
    EXPECT_EQ(chars[0].color, white);
    EXPECT_EQ(chars[1].color, red);
    EXPECT_EQ(chars[2].color, green);
    EXPECT_EQ(chars[3].color, red);
    EXPECT_EQ(chars[4].color, white);

    s.richText = false;
    // The opening tag is 15 characters, x is 1 and the closing tag is 8, which makes 24.
    EXPECT_EQ(StyleText("<color=#FF0000>x</color>", s).size(), 24u) << "tags are text without rich text";
}

TEST_F(TextTest, UpperCaseLeavesTagsAndCjkAlone) {
    TextStyle s;
    s.upperCase = true;
    std::u32string text;
    auto chars = StyleText("low <color=#ff00aa>é中</color>", s);
    for (auto& c : chars) text += c.codepoint;
    EXPECT_EQ(text, U"LOW É中");
    // StyleText keeps the space, so index 4 is é, the first character inside the tag. The hex
    // digits aa are 170.
    EXPECT_EQ(chars[4].color, Color(1, 0, 170.0f / 255.0f, 1));
}

TEST_F(TextTest, Utf8DecodingReplacesBadBytes) {
    // The literal is split because a hex escape would otherwise take the b as a further digit.
    EXPECT_EQ(DecodeUtf8("a\xE4\xB8\xAD" "b"), U"a中b");
    // A lone FF gives one replacement character; the sequence cut off after two of its three bytes
    // gives one for each byte.
    EXPECT_EQ(DecodeUtf8("a\xFF" "b\xE4\xB8"), U"a\uFFFDb\uFFFD\uFFFD");
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD") << "an overlong form";
    EXPECT_EQ(EncodeUtf8(U"x中€"), "x\xE4\xB8\xAD\xE2\x82\xAC");
}

}  // namespace
