#pragma once
// Lays text out in a box: UTF-8, rich-text colour tags, upper-casing, line breaks at spaces and
// between CJK characters, alignment and truncation. Shared by canvas and scene labels.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/UiTypes.h"

namespace vk::ui {

struct TextStyle {
    float fontSize = 36.0f;    // em size, interface units
    Alignment alignment = Alignment::UpperLeft;
    bool wrap = true;          // break lines at the box's width; off: lines run past it
    bool truncate = false;     // leave out lines that do not fit in the box's height
    bool richText = true;      // <color=#RRGGBB>...</color> and <color=#RRGGBBAA>
    bool upperCase = false;
    float lineSpacing = 1.0f;  // times the font's line height
    Color color{1.0f};         // of untagged text; a tag's colour keeps this alpha as a factor
};

struct PlacedGlyph {
    char32_t codepoint;
    glm::vec2 pen;   // on the baseline, relative to the box's lower-left corner
    Color color;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;   // blanks left out
    std::vector<float> lineWidths;     // lines shown, top to bottom
    glm::vec2 extent{0.0f};            // widest line and the height of the lines shown
};

std::u32string DecodeUtf8(std::string_view text);   // bad bytes read as U+FFFD
std::string EncodeUtf8(std::u32string_view text);

struct StyledChar {
    char32_t codepoint;
    Color color;
};
// The characters to show: tags taken out (when richText), upper-cased (when upperCase). A tag
// that is malformed or unknown stays as text; a </color> without an open tag is dropped.
std::vector<StyledChar> StyleText(std::string_view text, const TextStyle& style);

TextLayout LayoutText(Font& font, std::string_view text, const TextStyle& style, glm::vec2 box);

// Adds the glyph quads of a layout whose box's lower-left corner is at `origin`; glyphs are
// drawn at `pixelsPerUnit` window pixels per interface unit.
void AppendGlyphs(UiMesh& mesh, Font& font, const TextLayout& layout, const TextStyle& style, glm::vec2 origin,
                  float pixelsPerUnit);

}  // namespace vk::ui
