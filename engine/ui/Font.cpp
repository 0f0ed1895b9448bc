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
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 1.0f;   // em per font unit
    int ascent = 0, descent = 0, lineGap = 0;
    float narrowPad = 0.0f;     // font units between fallback letters
    float digitWidth = 0.0f;    // font units, widest fallback digit
};

namespace {
constexpr int kMaxAtlas = 4096;

std::vector<std::weak_ptr<Font>>& LoadedFonts() {
    static std::vector<std::weak_ptr<Font>> fonts;
    return fonts;
}
constexpr char32_t kFullWidthBang = 0xFF01;
}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) data.clear();
    auto font = std::shared_ptr<Font>(new Font());
    font->impl_ = std::make_unique<Impl>();
    Impl& im = *font->impl_;
    im.data = std::move(data);
    int offset = im.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(im.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&im.info, im.data.data(), offset)) {
        log::Error("Font " + path + " cannot be read");
        return nullptr;
    }
    im.emScale = stbtt_ScaleForMappingEmToPixels(&im.info, 1.0f);
    stbtt_GetFontVMetrics(&im.info, &im.ascent, &im.descent, &im.lineGap);
    im.narrowPad = 0.1f / im.emScale;
    for (char32_t d = U'0'; d <= U'9'; ++d) {
        int g = stbtt_FindGlyphIndex(&im.info, int(kFullWidthBang + (d - 0x21)));
        int x0, y0, x1, y1;
        if (g && stbtt_GetGlyphBox(&im.info, g, &x0, &y0, &x1, &y1)) im.digitWidth = std::max(im.digitWidth, float(x1 - x0));
    }
    font->pixels_.assign(size_t(font->atlasW_) * font->atlasH_ * 4, 0);
    for (size_t i = 0; i < font->pixels_.size(); i += 4) font->pixels_[i] = font->pixels_[i + 1] = font->pixels_[i + 2] = 255;
    LoadedFonts().push_back(font);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    static SharedCache<std::shared_ptr<Font>> font([] { return Load(VARKOTH_FONT_FILE); });
    return font.Get();
}

Font::~Font() = default;

float Font::Ascent(float size) const { return float(impl_->ascent) * impl_->emScale * size; }
float Font::Descent(float size) const { return float(impl_->descent) * impl_->emScale * size; }
float Font::LineHeight(float size) const {
    return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScale * size;
}

const Font::Resolved& Font::Resolve(char32_t c) {
    auto it = resolved_.find(c);
    if (it != resolved_.end()) return it->second;
    Impl& im = *impl_;
    Resolved r;
    r.index = stbtt_FindGlyphIndex(&im.info, int(c));
    int adv = 0, lsb = 0;
    if (r.index == 0 && c >= 0x21 && c <= 0x7E) {
        int g = stbtt_FindGlyphIndex(&im.info, int(kFullWidthBang + (c - 0x21)));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (g && stbtt_GetGlyphBox(&im.info, g, &x0, &y0, &x1, &y1)) {
            r.index = g;
            float width = float(x1 - x0);
            bool digit = c >= U'0' && c <= U'9';
            float cell = digit ? im.digitWidth : width;
            r.advance = cell + im.narrowPad;
            r.shift = -float(x0) + (cell - width) * 0.5f + im.narrowPad * 0.5f;
            return resolved_.emplace(c, r).first->second;
        }
    }
    stbtt_GetGlyphHMetrics(&im.info, r.index, &adv, &lsb);
    r.advance = float(adv);
    return resolved_.emplace(c, r).first->second;
}

float Font::Advance(char32_t c, float size) { return Resolve(c).advance * impl_->emScale * size; }

bool Font::HasGlyph(char32_t c) { return Resolve(c).index != 0; }

bool Font::Place(int w, int h, int& x, int& y) {
    if (w + 2 > atlasW_) return false;
    if (penX_ + w + 1 > atlasW_) {
        penX_ = 1;
        penY_ += rowH_ + 1;
        rowH_ = 0;
    }
    while (penY_ + h + 1 > atlasH_) {
        if (atlasH_ >= kMaxAtlas) return false;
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
    unsigned long long key = (static_cast<unsigned long long>(c) << 16) | unsigned(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Impl& im = *impl_;
    float scale = stbtt_ScaleForMappingEmToPixels(&im.info, float(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&im.info, r.index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    int w = x1 - x0, h = y1 - y0;
    g.offset = {float(x0) + r.shift * scale, float(y0)};
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (!Place(w, h, ax, ay)) {
            Clear();
            if (!Place(w, h, ax, ay)) return glyphs_[key] = g;   // larger than the atlas: drawn blank
        }
        std::vector<unsigned char> cover(size_t(w) * h);
        stbtt_MakeGlyphBitmap(&im.info, cover.data(), w, h, w, scale, scale, r.index);
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx) pixels_[(size_t(ay + yy) * atlasW_ + ax + xx) * 4 + 3] = cover[size_t(yy) * w + xx];
        g.size = {float(w), float(h)};
        g.uvMin = {float(ax) / float(atlasW_), float(ay) / float(atlasH_)};
        g.uvMax = {float(ax + w) / float(atlasW_), float(ay + h) / float(atlasH_)};
        dirty_ = true;
    }
    return glyphs_[key] = g;
}

const std::shared_ptr<render::Texture2D>& Font::Texture() {
    if (!texture_) {
        texture_ = std::make_shared<render::Texture2D>(atlasW_, atlasH_, pixels_);
        dirty_ = false;
    }
    return texture_;
}

void Font::Upload() {
    if (texture_ && dirty_) texture_->Update(atlasW_, atlasH_, pixels_);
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
