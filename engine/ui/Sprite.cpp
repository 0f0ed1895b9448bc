/*
 * Turns a folder of PNG files and recipes into one texture plus a table of named regions.
 * LoadSpriteFolder gathers plain pixel images, Build filters, packs and copies them into a single
 * buffer, and each Sprite then points at the shared texture with its own UV range. The globals
 * g_atlas and g_folder hold the current result, which Sprites and GetSprite create on first use.
 * They are plain globals, so callers on several threads must take turns.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <stb_image.h>
#include <stb_rect_pack.h>

#include "engine/core/ContentDir.h"
#include "engine/core/Log.h"
#include "engine/render/Overlay.h"
#include "engine/ui/SpriteRecipe.h"

namespace vk::ui {

namespace {

constexpr int kGutter = 2;       // pixels around each sprite, filled with its edge pixels
constexpr int kMaxAtlas = 4096;

// Copies an image into the atlas and extends its edge pixels into the gutter, so filtering at
// the sprite's edge never picks up a neighbour.
void Blit(std::vector<unsigned char>& atlas, int atlasW, const SpriteImage& img, int x, int y) {
    // Runs past the image on all sides and clamps the source, so x -2 and -1 both read column 0.
    // The caller must leave kGutter free pixels around (x, y).
    for (int yy = -kGutter; yy < img.height + kGutter; ++yy)
        for (int xx = -kGutter; xx < img.width + kGutter; ++xx) {
            int sx = std::clamp(xx, 0, img.width - 1), sy = std::clamp(yy, 0, img.height - 1);
            const unsigned char* src = &img.rgba[(size_t(sy) * img.width + sx) * 4];
            unsigned char* dst = &atlas[(size_t(y + yy) * atlasW + (x + xx)) * 4];
            std::copy(src, src + 4, dst);
        }
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::Build(std::vector<SpriteImage> images) {
    // Unique, non-empty images.
    std::vector<SpriteImage> kept;
    std::set<std::string, std::less<>> names;
    for (auto& img : images) {
        // Blit indexes rgba by width and height alone, so the buffer must match them exactly.
        if (img.width <= 0 || img.height <= 0 || img.rgba.size() != size_t(img.width) * img.height * 4) {
            log::Error("Sprite \"" + img.name + "\" has no pixels; left out of the atlas");
            continue;
        }
        // A name is taken only by an image that passed the pixel check; a dropped empty one does
        // not block a later image of the same name.
        if (!names.insert(img.name).second) {
            log::Error("Sprite name \"" + img.name + "\" appears twice; the later one is left out of the atlas");
            continue;
        }
        kept.push_back(std::move(img));
    }

    std::vector<stbrp_rect> rects(kept.size());
    for (size_t i = 0; i < kept.size(); ++i) {
        // The id leads from a packed rectangle back to its image in kept.
        rects[i].id = int(i);
        rects[i].w = kept[i].width + 2 * kGutter;
        rects[i].h = kept[i].height + 2 * kGutter;
    }
    // Grows by doubling the shorter side, height first: 256x256, 256x512 (width by height),
    // 512x512, and so on up to kMaxAtlas squared.
    int width = 256, height = 256;
    bool packed = false;
    while (!packed) {
        // One node per pixel of width is what the packer needs to use the full target, so nodes
        // and context are rebuilt for each size.
        std::vector<stbrp_node> nodes(static_cast<size_t>(width));
        stbrp_context ctx;
        stbrp_init_target(&ctx, width, height, nodes.data(), int(nodes.size()));
        packed = stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1;
        if (packed) break;
        // At the largest size the loop gives up, but rectangles that did fit keep was_packed and
        // are still used below.
        if (width == kMaxAtlas && height == kMaxAtlas) break;
        if (height <= width) height *= 2;
        else width *= 2;
    }

    auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
    std::vector<unsigned char> pixels(size_t(width) * height * 4, 0);
    std::vector<std::pair<size_t, stbrp_rect>> placed;
    for (auto& r : rects) {
        if (!r.was_packed) {
            log::Error("Sprite \"" + kept[size_t(r.id)].name + "\" does not fit in the atlas; left out");
            continue;
        }
        Blit(pixels, width, kept[size_t(r.id)], r.x + kGutter, r.y + kGutter);
        placed.push_back({size_t(r.id), r});
    }
    // The texture takes over the pixels, so all blits must be done before this; the sprites come
    // after because they share the pointer.
    atlas->texture_ = std::make_shared<render::Texture2D>(width, height, std::move(pixels));
    for (auto& [index, r] : placed) {
        const SpriteImage& img = kept[index];
        auto s = std::make_shared<Sprite>();
        s->name = img.name;
        s->texture = atlas->texture_;
        s->size = {float(img.width), float(img.height)};
        s->border = img.border;
        glm::vec2 texel(1.0f / float(width), 1.0f / float(height));
        // Skips the gutter: a 64 pixel wide image packed at x 0 in a 256 wide atlas runs from
        // 2/256 to 66/256.
        s->uvMin = glm::vec2(float(r.x + kGutter), float(r.y + kGutter)) * texel;
        s->uvMax = s->uvMin + s->size * texel;
        atlas->sprites_[s->name] = s;
    }
    return atlas;
}

SpritePtr SpriteAtlas::Find(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    for (auto& [name, s] : sprites_) out.push_back(name);
    return out;
}

std::vector<SpriteImage> LoadSpriteFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<SpriteImage> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        log::Error("Sprite folder " + folder + " is missing");
        return out;
    }
    std::vector<fs::path> files;
    // An error while walking ends the loop, and the files found so far are still loaded.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    // Directory order is unspecified; sorting makes it repeatable which of two equal names Build
    // keeps.
    std::sort(files.begin(), files.end());
    for (auto& path : files) {
        std::string ext = path.extension().string();
        if (ext == ".png") {
            int w = 0, h = 0, n = 0;
            unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
            if (!data) {
                log::Error("Sprite " + path.string() + " cannot be read: " + stbi_failure_reason());
                continue;
            }
            SpriteImage img;
            // The folder is not part of the name, so equal file names in two subfolders clash in
            // Build.
            img.name = path.stem().string();
            img.width = w;
            img.height = h;
            img.rgba.assign(data, data + size_t(w) * h * 4);
            stbi_image_free(data);
            out.push_back(std::move(img));
        } else if (ext == ".json") {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            if (!in) {
                log::Error("Sprite recipe " + path.string() + " cannot be read");
                continue;
            }
            for (auto& img : DrawRecipe(text.str(), path.filename().string())) out.push_back(std::move(img));
        }
    }
    return out;
}

namespace {
std::string g_folder;
std::shared_ptr<SpriteAtlas> g_atlas;
}  // namespace

std::string DefaultSpriteFolder() { return ContentDir() + "/sprites"; }

// A new folder replaces the atlas. Sprites already handed out keep their texture alive through
// their own pointers, but a reference obtained from Sprites() must not be held across this call.
void SetSpriteFolder(const std::string& folder) {
    if (g_atlas && g_folder == folder) return;
    g_folder = folder;
    g_atlas = SpriteAtlas::Build(LoadSpriteFolder(folder));
    log::Info("Sprite atlas: " + std::to_string(g_atlas->Count()) + " sprites from " + folder);
}

// A missing folder still yields an atlas, just an empty one, so the dereference holds.
const SpriteAtlas& Sprites() {
    if (!g_atlas) SetSpriteFolder(g_folder.empty() ? DefaultSpriteFolder() : g_folder);
    return *g_atlas;
}

SpritePtr GetSprite(std::string_view name) { return Sprites().Find(name); }

}  // namespace vk::ui
