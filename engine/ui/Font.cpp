/*
 * Finds a glyph for each character in a chain of font files, draws its coverage into a CPU-side
 * RGBA atlas and copies that atlas to a texture on upload. Advance, HasGlyph and Rasterize all go
 * through Resolve, which remembers its answer per character. Rasterize then reserves room with
 * Place, which can make the atlas taller; when no room is left, Clear empties it and Rasterize
 * tries once more. Both growth and clearing raise generation_, because texture coordinates handed
 * out earlier no longer fit. Changed pixels only set dirty_, so many new glyphs cost one texture
 * update at the next Upload.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/SharedCache.h"
#include "engine/render/Overlay.h"

namespace vk::ui {

struct Font::Impl {
    struct Face {
        std::vector<unsigned char> data;
        stbtt_fontinfo info{};
        float emScale = 1.0f;       // em per font unit
        float digitWidth = 0.0f;    // em, widest full-width digit (0: the file has none)
    };
    std::vector<Face> faces;        // in order of preference
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;   // em, spanning every face
};

namespace {
constexpr int kMaxAtlas = 4096;
constexpr float kNarrowPad = 0.1f;   // em between full-width fallback letters

// Weak references, so this list never keeps a font alive; UploadAll drops the entries that have
// expired.
std::vector<std::weak_ptr<Font>>& LoadedFonts() {
    static std::vector<std::weak_ptr<Font>> fonts;
    return fonts;
}
// Printable ASCII 0x21..0x7E maps onto U+FF01..U+FF5E by one constant offset: 'A' (0x41) becomes
// U+FF21. Callers must stay inside that range, since the subtraction is unchecked.
constexpr char32_t kFullWidthBang = 0xFF01;
char32_t FullWidth(char32_t c) { return kFullWidthBang + (c - 0x21); }
}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) { return LoadChain({path}); }

std::shared_ptr<Font> Font::LoadChain(const std::vector<std::string>& paths) {
    auto im = std::make_unique<Impl>();
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        Impl::Face face;
        face.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) face.data.clear();
        // Empty data gets offset -1 here, so stb_truetype is not called on a file that did not
        // open.
        int offset = face.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face.data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
            log::Error("Font " + path + " cannot be read");
            continue;
        }
        face.emScale = stbtt_ScaleForMappingEmToPixels(&face.info, 1.0f);
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
        // Descent is negative, so the deepest one is the minimum. Ascents 0.9 and 0.8 with
        // descents -0.1 and -0.2 give 0.9 and -0.2, which holds the glyphs of both files.
        im->ascent = std::max(im->ascent, float(ascent) * face.emScale);
        im->descent = std::min(im->descent, float(descent) * face.emScale);
        im->lineGap = std::max(im->lineGap, float(lineGap) * face.emScale);
        for (char32_t d = U'0'; d <= U'9'; ++d) {
            int g = stbtt_FindGlyphIndex(&face.info, int(FullWidth(d)));
            int x0, y0, x1, y1;
            if (g && stbtt_GetGlyphBox(&face.info, g, &x0, &y0, &x1, &y1))
                face.digitWidth = std::max(face.digitWidth, float(x1 - x0) * face.emScale);
        }
        // Growth of the vector also moves each Face rather than copying it; a copy would leave
        // info pointing into the freed buffer of the old one.
        im->faces.push_back(std::move(face));
        // stbtt_fontinfo points into its data, which the move kept in place.
    }
    if (im->faces.empty()) return nullptr;
    // The constructor is private, so std::make_shared could not reach it.
    auto font = std::shared_ptr<Font>(new Font());
    font->impl_ = std::move(im);
    font->pixels_.assign(size_t(font->atlasW_) * font->atlasH_ * 4, 0);
    // White with zero alpha: only alpha carries the glyph's shape, and a filtered sample at a
    // glyph's edge does not mix in black.
    for (size_t i = 0; i < font->pixels_.size(); i += 4) font->pixels_[i] = font->pixels_[i + 1] = font->pixels_[i + 2] = 255;
    LoadedFonts().push_back(font);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static SharedCache<std::shared_ptr<Font>> font(
        [] { return LoadChain({VARKOTH_LATIN_FONT_FILE, VARKOTH_FONT_FILE}); });
    return font.Get();
}

Font::~Font() = default;

float Font::Ascent(float size) const { return impl_->ascent * size; }
float Font::Descent(float size) const { return impl_->descent * size; }
// Subtracting the negative descent adds it: 0.9, -0.2 and a gap of 0.1 make 1.2 em, or 24 at size
// 20.
float Font::LineHeight(float size) const { return (impl_->ascent - impl_->descent + impl_->lineGap) * size; }

// Tries the character itself in every file before any full-width form, so a real letter in a later
// file beats a fallback in an earlier one. Misses are remembered too. The returned reference
// survives later insertions, as unordered_map does not move its elements.
const Font::Resolved& Font::Resolve(char32_t c) {
    auto it = resolved_.find(c);
    if (it != resolved_.end()) return it->second;
    const auto& faces = impl_->faces;
    Resolved r;
    for (size_t f = 0; f < faces.size() && !r.index; ++f)
        if (int g = stbtt_FindGlyphIndex(&faces[f].info, int(c))) {
            r.face = int(f);
            r.index = g;
        }
    if (r.index == 0 && c >= 0x21 && c <= 0x7E) {
        // No file has the letter: the full-width form, narrowed to its ink.
        for (size_t f = 0; f < faces.size(); ++f) {
            const Impl::Face& face = faces[f];
            int g = stbtt_FindGlyphIndex(&face.info, int(FullWidth(c)));
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (!g || !stbtt_GetGlyphBox(&face.info, g, &x0, &y0, &x1, &y1)) continue;
            r.face = int(f);
            r.index = g;
            float width = float(x1 - x0) * face.emScale;
            bool digit = c >= U'0' && c <= U'9';
            // For a digit with ink from 0.35 to 0.65 em and a digitWidth of 0.5, the advance is
            // 0.6 and the shift -0.35 + 0.1 + 0.05 = -0.2. The ink then lies at 0.15..0.45,
            // centred in the advance.
            float cell = digit ? face.digitWidth : width;
            r.advance = cell + kNarrowPad;
            r.shift = -float(x0) * face.emScale + (cell - width) * 0.5f + kNarrowPad * 0.5f;
            return resolved_.emplace(c, r).first->second;
        }
    }
    // A character found nowhere arrives with face 0 and index 0, so it takes the advance of the
    // first file's missing-glyph shape.
    const Impl::Face& face = faces[size_t(r.face)];
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face.info, r.index, &adv, &lsb);
    r.advance = float(adv) * face.emScale;
    return resolved_.emplace(c, r).first->second;
}

float Font::Advance(char32_t c, float size) { return Resolve(c).advance * size; }

// Also true for a letter served by its full-width form, whose index is not 0.
bool Font::HasGlyph(char32_t c) { return Resolve(c).index != 0; }

// Packs glyphs left to right in rows, one pixel apart and one pixel in from the border, so
// neighbours do not touch. Returns false when the glyph is too wide or the atlas is already at its
// greatest height; x and y are then left unset.
bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > atlasW_) return false;
    // With penX_ at 1000, a glyph 30 wide needs 1031 of 1024 pixels and starts a new row below the
    // tallest glyph of this one.
    if (penX_ + w + 1 > atlasW_) {
        penX_ = 1;
        penY_ += rowH_ + 1;
        rowH_ = 0;
    }
    while (penY_ + h + 1 > atlasH_) {
        if (atlasH_ >= kMaxAtlas) return false;
        // Only the height doubles. The row length stays the same, so existing pixels keep their
        // place and resize merely appends rows at the bottom.
        atlasH_ *= 2;
        pixels_.resize(size_t(atlasW_) * atlasH_ * 4, 0);
        for (size_t i = size_t(atlasW_) * (atlasH_ / 2) * 4; i < pixels_.size(); i += 4)
            pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
        // Texture coordinates of earlier glyphs shrink with the taller atlas.
        for (auto& [key, g] : glyphs_) {
            g.uvMin.y *= 0.5f;
            g.uvMax.y *= 0.5f;
        }
        ++generation_;
    }
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowH_ = std::max(rowH_, h);
    return true;
}

// Keeps the atlas at its present size and forgets every glyph, so references returned by Rasterize
// before this call dangle.
void Font::Clear() {
    log::Warning("Glyph atlas is full; starting it again");
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    for (size_t i = 0; i < pixels_.size(); i += 4) pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    penX_ = penY_ = 1;
    rowH_ = 0;
    ++generation_;
    dirty_ = true;
}

const Font::Glyph& Font::Rasterize(char32_t c, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 256);
    const Resolved& r = Resolve(c);
    // The clamped size is at most 256 and fits the low 16 bits, so two different character and
    // size pairs cannot share a key.
    unsigned long long key = (static_cast<unsigned long long>(c) << 16) | unsigned(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const stbtt_fontinfo& info = impl_->faces[size_t(r.face)].info;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, float(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, r.index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    int w = x1 - x0, h = y1 - y0;
    // The bitmap box has y down from the baseline, so y0 is negative for a glyph that rises above
    // it. The shift is in em and is scaled to pixels here.
    g.offset = {float(x0) + r.shift * float(pixelSize), float(y0)};
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (!Place(w, h, ax, ay)) {
            Clear();
            // The blank is stored as well, so asking again for the same character and size finds
            // it instead of clearing the atlas each time.
            if (!Place(w, h, ax, ay)) return glyphs_[key] = g;   // larger than the atlas: drawn blank
        }
        std::vector<unsigned char> cover(size_t(w) * h);
        stbtt_MakeGlyphBitmap(&info, cover.data(), w, h, w, scale, scale, r.index);
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx) pixels_[(size_t(ay + yy) * atlasW_ + ax + xx) * 4 + 3] = cover[size_t(yy) * w + xx];
        g.size = {float(w), float(h)};
        // Computed after Place, which may just have changed atlasH_.
        g.uvMin = {float(ax) / float(atlasW_), float(ay) / float(atlasH_)};
        g.uvMax = {float(ax + w) / float(atlasW_), float(ay + h) / float(atlasH_)};
        dirty_ = true;
    }
    return glyphs_[key] = g;
}

// The texture is created on first request from the whole of pixels_, so nothing is left to upload
// at that moment.
const std::shared_ptr<render::Texture2D>& Font::Texture() {
    if (!texture_) {
        texture_ = std::make_shared<render::Texture2D>(atlasW_, atlasH_, pixels_);
        dirty_ = false;
    }
    return texture_;
}

void Font::Upload() {
    if (texture_ && dirty_) texture_->Update(atlasW_, atlasH_, pixels_);
    // Dropping the flag without a texture loses nothing, because Texture() later starts from the
    // complete pixels_.
    dirty_ = false;
}

void Font::UploadAll() {
    auto& fonts = LoadedFonts();
    for (auto it = fonts.begin(); it != fonts.end();) {
        if (auto f = it->lock()) {
            f->Upload();
            ++it;
        } else {
            it = fonts.erase(it);
        }
    }
}

}  // namespace vk::ui
