#pragma once
// Sprites: named regions of one atlas texture, packed at start from the sprite folder, which
// holds PNG files (the sprite is named after the file) and drawing recipes (see SpriteRecipe.h).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace vk::render {
class Texture2D;
}

namespace vk {

struct Sprite {
    std::string name;
    std::shared_ptr<render::Texture2D> texture;
    glm::vec2 uvMin{0.0f};   // the sprite's upper-left corner in the texture
    glm::vec2 uvMax{1.0f};   // its lower-right corner
    glm::vec2 size{0.0f};    // pixels
    glm::vec4 border{0.0f};  // nine-slice borders in pixels: left, bottom, right, top
};
using SpritePtr = std::shared_ptr<const Sprite>;

namespace ui {

// One sprite's pixels before packing (RGBA8, rows from the top).
struct SpriteImage {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    glm::vec4 border{0.0f};
};

class SpriteAtlas {
public:
    // Packs the images into one texture. A name seen before is logged as an error and that
    // image dropped; an image with no pixels is logged and dropped.
    static std::shared_ptr<SpriteAtlas> Build(std::vector<SpriteImage> images);

    // Exact, case-sensitive lookup; null when missing.
    SpritePtr Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t Count() const { return sprites_.size(); }
    const std::shared_ptr<render::Texture2D>& Texture() const { return texture_; }

private:
    std::map<std::string, SpritePtr, std::less<>> sprites_;
    std::shared_ptr<render::Texture2D> texture_;
};

// Reads a sprite folder: every *.png and every *.json recipe file, in name order. Files that
// cannot be read are logged and skipped.
std::vector<SpriteImage> LoadSpriteFolder(const std::string& folder);

// "sprites" in the game's content folder.
std::string DefaultSpriteFolder();
// The game's atlas: built from the sprite folder on first use, or at once by SetSpriteFolder
// (which keeps the atlas it already built from that folder).
void SetSpriteFolder(const std::string& folder);
const SpriteAtlas& Sprites();
SpritePtr GetSprite(std::string_view name);

}  // namespace ui
}  // namespace vk
