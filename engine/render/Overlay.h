#pragma once
// Screen-space 2D drawing on top of the 3D scene, used by the interface canvas. Coordinates are
// window pixels with the origin at the top left, y down. Headless runs accept and discard it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vk::render {

// GPU texture names a renderer deletes at its next frame; owned by that renderer.
using TextureReleaseList = std::vector<unsigned>;

// An RGBA8 image uploaded to the GPU on first use (and again after Update). Made and updated on
// the main thread; cheap to keep around without a window.
class Texture2D {
public:
    Texture2D(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return rgba_; }
    // Replace the pixels (same or new size); uploaded again before the next draw.
    void Update(int width, int height, std::vector<std::uint8_t> rgba);
    unsigned long long Version() const { return version_; }
    // The GPU copy (renderer use): its name, 0 while not uploaded, and the release list of the
    // renderer that made it, which frees it when the texture goes. Once that renderer is gone the
    // name means nothing: the texture reads as not uploaded and its destructor frees nothing.
    unsigned GlNameFor(const TextureReleaseList* renderer) const {
        return releaseTo_.lock().get() == renderer ? glName_ : 0;
    }
    void SetGlName(unsigned name, unsigned long long uploadedVersion, const std::shared_ptr<TextureReleaseList>& renderer) {
        glName_ = name;
        uploadedVersion_ = uploadedVersion;
        releaseTo_ = renderer;
    }
    unsigned long long UploadedVersion() const { return uploadedVersion_; }
    bool LinearFilter = true;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    unsigned long long version_ = 1;
    unsigned glName_ = 0;
    unsigned long long uploadedVersion_ = 0;
    std::weak_ptr<TextureReleaseList> releaseTo_;
};

struct OverlayVertex {
    float x, y;         // pixels, origin top left
    float u, v;         // texture coordinates, origin top left
    std::uint8_t r, g, b, a;
};

// Triangles that share one texture and one clip rectangle.
struct OverlayBatch {
    std::shared_ptr<Texture2D> texture;   // null: plain colour
    std::vector<OverlayVertex> vertices;  // three per triangle
    bool clip = false;
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;   // pixels
};

// What the interface wants drawn this frame, in order (later batches on top).
struct OverlayFrame {
    std::vector<OverlayBatch> batches;
};

}  // namespace vk::render

namespace vk::render {
// Where the renderer gets the overlay each frame: every source registered here is asked, in
// order, during the render pass (after the 3D scene). Returns an id for RemoveOverlaySource.
int AddOverlaySource(std::function<void(OverlayFrame&)> source);
void RemoveOverlaySource(int id);
// Collects the overlay from every source (the renderer calls this once per drawn frame).
OverlayFrame CollectOverlay();
}  // namespace vk::render
