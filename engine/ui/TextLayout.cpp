/*
 * Turns a UTF-8 string into positioned, coloured glyphs and then into textured quads. LayoutText
 * has StyleText decode the string and strip its tags, splits the characters into lines, and places
 * each line in the box from its width and the block's height. AppendGlyphs later rasterizes the
 * placed glyphs at the wanted pixel size. Layout and drawing share the style's font size, so the
 * same style must go to both or the advances no longer match the quads.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace vk::ui {

// A lead byte gives the number of continuation bytes, and each of those adds six bits. The bytes
// E2 82 AC give extra = 2, then 0x2, 0x82 and finally 0x20AC. kMin holds the smallest code point
// allowed for each length, which rejects overlong forms.
std::u32string DecodeUtf8(std::string_view s) {
    static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra > 0 ? char32_t(c & (0x3F >> extra)) : 0;
        bool ok = extra > 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + size_t(k) >= s.size() || (static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        }
        // The ok test must come first: extra is -1 for a bad lead byte and would index outside
        // kMin.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Skip one byte, not the whole announced length, so a valid character right after a
            // broken sequence is still read.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// The reverse of DecodeUtf8: the value's size picks one to four bytes, so 0x20AC becomes E2 82 AC.
// Surrogates and values past 0x10FFFF are not filtered here.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    // Latin-1 letters also lie 32 apart. 0xF7 is the division sign, and 0xFF stays as it is
    // because its capital is outside this block.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

// Ignores ASCII case on the text's side only, so `word` must be given in lower case.
bool StartsWith(const std::u32string& s, size_t at, std::u32string_view word) {
    if (at + word.size() > s.size()) return false;
    for (size_t k = 0; k < word.size(); ++k) {
        char32_t a = s[at + k], b = word[k];
        if (a >= U'A' && a <= U'Z') a += 32;
        if (a != b) return false;
    }
    return true;
}

// Characters between which a line may break without a space.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace

std::vector<StyledChar> StyleText(std::string_view text, const TextStyle& style) {
    std::u32string s = DecodeUtf8(text);
    std::vector<StyledChar> out;
    std::vector<Color> stack;
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (style.richText && c == U'<') {
            if (StartsWith(s, i, U"</color>")) {
                if (!stack.empty()) stack.pop_back();
                // Seven here and one from the loop's own step cover the eight characters of the
                // tag.
                i += 7;
                continue;
            }
            if (StartsWith(s, i, U"<color=")) {
                size_t close = s.find(U'>', i);
                if (close != std::u32string::npos) {
                    std::u32string value = s.substr(i + 7, close - i - 7);
                    if (value.size() >= 2 && value.front() == U'"' && value.back() == U'"')
                        value = value.substr(1, value.size() - 2);
                    std::string ascii;
                    // A non-ASCII character becomes '?', which makes the colour parse fail, and
                    // the tag is then shown as text.
                    for (char32_t v : value) ascii += v < 0x80 ? char(v) : '?';
                    if (auto col = ParseHexColor(ascii)) {
                        stack.push_back(Color(col->r, col->g, col->b, col->a * style.color.a));
                        i = close;
                        continue;
                    }
                }
            }
        }
        // Dropping carriage returns makes a CR LF pair count as one line break.
        if (c == U'\r') continue;
        out.push_back({style.upperCase ? Upper(c) : c, stack.empty() ? style.color : stack.back()});
    }
    return out;
}

TextLayout LayoutText(Font& font, std::string_view text, const TextStyle& style, glm::vec2 box) {
    std::vector<StyledChar> chars = StyleText(text, style);
    const float size = style.fontSize;
    auto advance = [&](char32_t c) { return c == U'\t' ? font.Advance(U' ', size) * 4.0f : font.Advance(c, size); };

    // Lines as ranges [begin, end) of `chars`, breaks decided greedily.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t begin = 0;
    float width = 0.0f;
    size_t lastBreak = 0;   // a break is possible before this index (0: none yet)
    float widthAtBreak = 0.0f;
    // Width without the blanks at the end, so that centred and right-aligned lines are placed by
    // their visible part. Blanks inside the line count, because the next visible character resets
    // `trailing`.
    auto trimmedWidth = [&](size_t b, size_t e) {
        float w = 0.0f, trailing = 0.0f;
        for (size_t k = b; k < e; ++k) {
            float a = advance(chars[k].codepoint);
            w += a;
            trailing = IsSpace(chars[k].codepoint) ? trailing + a : 0.0f;
        }
        return w - trailing;
    };
    auto push = [&](size_t b, size_t e) { lines.push_back({b, e, trimmedWidth(b, e)}); };
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].codepoint;
        if (c == U'\n') {
            push(begin, i);
            begin = i + 1;
            width = 0.0f;
            lastBreak = 0;
            continue;
        }
        // A break goes before a visible character, so the blanks ahead of it stay at the end of
        // the previous line.
        if (i > begin && (IsSpace(chars[i - 1].codepoint) || IsCjk(c) || IsCjk(chars[i - 1].codepoint)) && !IsSpace(c)) {
            lastBreak = i;
            widthAtBreak = width;
        }
        float a = advance(c);
        // Blanks may hang past the edge without causing a wrap. The i > begin test leaves at least
        // one character on each line, however narrow the box, and the small tolerance absorbs
        // rounding in the summed widths.
        if (style.wrap && box.x > 0.0f && !IsSpace(c) && width + a > box.x + 1e-3f && i > begin) {
            // Go back to the last possible break, or split the word here if the line has none.
            // With advances of 2 and a box 10 wide, "abc def" overflows at 'e': the cut is at 'd',
            // the first line is 6 wide after trimming, and width restarts at 10 - 8 = 2 for the
            // 'd' carried over.
            size_t cut = lastBreak > begin ? lastBreak : i;
            push(begin, cut);
            width = lastBreak > begin ? width - widthAtBreak : 0.0f;
            begin = cut;
            lastBreak = 0;
        }
        width += a;
    }
    // The last line is pushed even when it is empty, so there is at least one line and
    // lines.size() - 1 below cannot wrap around.
    push(begin, chars.size());

    const float lineHeight = font.LineHeight(size) * style.lineSpacing;
    const float ascent = font.Ascent(size), descent = font.Descent(size);
    const glm::vec2 align = AlignmentFraction(style.alignment);
    // Line spacing applies between baselines, not above the first line or below the last. In a box
    // 100 high, a block of 40 has its upper edge at 100, 70 or 40 for upper, middle and lower
    // alignment.
    float blockHeight = (ascent - descent) + lineHeight * float(lines.size() - 1);
    // Baseline of the first line, from the box's bottom.
    float top = box.y - (box.y - blockHeight) * (1.0f - align.y);
    TextLayout out;
    float shownTop = 0.0f, shownBottom = 0.0f;
    for (size_t n = 0; n < lines.size(); ++n) {
        float baseline = top - ascent - lineHeight * float(n);
        // Lines that stick out are dropped whole. The loop goes on instead of stopping, since a
        // tall block aligned to the middle or bottom loses its first lines while later ones still
        // fit.
        if (style.truncate && (baseline + descent < -1e-3f || baseline + ascent > box.y + 1e-3f)) continue;
        if (out.lineWidths.empty()) shownTop = baseline + ascent;
        shownBottom = baseline + descent;
        const Line& line = lines[n];
        out.lineWidths.push_back(line.width);
        out.extent.x = std::max(out.extent.x, line.width);
        // A line wider than the box gets a negative start and, when centred, sticks out equally on
        // both sides. In a box of zero width a centred line of 30 starts at -15, which is how
        // scene labels centre on their point.
        float x = (box.x - line.width) * align.x;
        for (size_t k = line.begin; k < line.end; ++k) {
            char32_t c = chars[k].codepoint;
            if (!IsSpace(c)) out.glyphs.push_back({c, {x, baseline}, chars[k].color});
            x += advance(c);
        }
    }
    out.extent.y = out.lineWidths.empty() ? 0.0f : shownTop - shownBottom;
    return out;
}

void AppendGlyphs(UiMesh& mesh, Font& font, const TextLayout& layout, const TextStyle& style, glm::vec2 origin,
                  float pixelsPerUnit) {
    // A font size of 36 at 2 pixels per unit is rasterized at 72 pixels, and each raster pixel
    // then covers 0.5 units. The scale uses the size held to 4..256, so it is right only while
    // Rasterize keeps to the same limits.
    int pixels = std::max(1, int(std::lround(style.fontSize * pixelsPerUnit)));
    float unitsPerPixel = style.fontSize / float(std::clamp(pixels, 4, 256));
    for (const PlacedGlyph& g : layout.glyphs) {
        const Font::Glyph& raster = font.Rasterize(g.codepoint, pixels);
        if (raster.size.x <= 0.0f) continue;
        glm::vec2 pen = origin + g.pen;
        // Raster offsets run downwards from the pen while the mesh has y up, hence the
        // subtraction. With offset.y = -20, size.y = 25 and 0.5 units per pixel, the quad reaches
        // from 2.5 below the baseline to 10 above it.
        glm::vec2 lo(pen.x + raster.offset.x * unitsPerPixel, pen.y - (raster.offset.y + raster.size.y) * unitsPerPixel);
        glm::vec2 hi(pen.x + (raster.offset.x + raster.size.x) * unitsPerPixel, pen.y - raster.offset.y * unitsPerPixel);
        mesh.AddQuad(lo, hi, raster.uvMin, raster.uvMax, g.color);
    }
    // Read after the loop, since rasterizing new glyphs can change the atlas.
    mesh.texture = font.Texture();
}

}  // namespace vk::ui
