#pragma once
// A TrueType font read with stb_truetype, and its glyph atlas: glyphs are drawn into one texture
// at the pixel sizes the interface asks for, the first time each is needed.
//
// A font may be a chain of font files: each character is drawn from the first file that has it,
// on one baseline, with line metrics that hold every file's glyphs (one line height). The game's
// font is a Latin sans (letters, digits of one width, punctuation) in front of a CJK font. A CJK
// font alone has no Latin letters: printable ASCII then falls back to its full-width forms, set at
// their own width (digits all at the same width, so counters keep still).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace vk::render {
class Texture2D;
}

namespace vk::ui {

class Font {
public:
    // The game's font (VARKOTH_LATIN_FONT_FILE in front of VARKOTH_FONT_FILE), read once; a file
    // that cannot be read is logged and left out; null when neither can.
    static std::shared_ptr<Font> Default();
    // Null (logged) when the file cannot be read or is not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The files in order of preference; unreadable ones are logged and left out, null when none is left.
    static std::shared_ptr<Font> LoadChain(const std::vector<std::string>& paths);
    ~Font();

    // Metrics for an em size in any unit (interface units or pixels). Descent is below zero.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;
    float Advance(char32_t c, float size);
    bool HasGlyph(char32_t c);

    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};   // in the atlas, upper-left and lower-right
        glm::vec2 offset{0.0f};   // pixels from the pen on the baseline to the bitmap's upper-left, y down
        glm::vec2 size{0.0f};     // pixels; zero for blanks
    };
    // The glyph drawn at a whole pixel size (clamped to 4..256).
    const Glyph& Rasterize(char32_t c, int pixelSize);
    // The atlas texture. Glyphs drawn since the last Upload reach it at the next Upload.
    const std::shared_ptr<render::Texture2D>& Texture();
    void Upload();
    // Upload for every font alive (the interface calls it once it has built a frame).
    static void UploadAll();
    // Grows each time the atlas grows or is cleared; glyphs fetched before then are stale.
    unsigned Generation() const { return generation_; }

private:
    Font() = default;
    struct Resolved {
        int face = 0;         // file of the chain
        int index = 0;        // glyph in that file
        float advance = 0.0f; // em
        float shift = 0.0f;   // em added to the pen before drawing
    };
    const Resolved& Resolve(char32_t c);
    bool Place(int w, int h, int& x, int& y);
    void Clear();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<char32_t, Resolved> resolved_;
    std::unordered_map<unsigned long long, Glyph> glyphs_;
    std::vector<unsigned char> pixels_;
    int atlasW_ = 1024, atlasH_ = 512;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    bool dirty_ = true;
    unsigned generation_ = 0;
    std::shared_ptr<render::Texture2D> texture_;
};

}  // namespace vk::ui
