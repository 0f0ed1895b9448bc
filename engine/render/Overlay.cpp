#include "engine/render/Overlay.h"

#include <map>

#include "engine/render/GlResources.h"

namespace vk::render {

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

// Never destroyed: textures held by other statics (the interface's font) are let go at exit,
// after the statics made later than them, this list included, are gone.
std::vector<unsigned>& DeadTextureNames() {
    static auto* names = new std::vector<unsigned>;
    return *names;
}

// The GPU copy is freed by the renderer at its next frame, where a context is current.
Texture2D::~Texture2D() {
    if (glName_) DeadTextureNames().push_back(glName_);
}

void Texture2D::Update(int width, int height, std::vector<std::uint8_t> rgba) {
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    ++version_;
}

namespace {
std::map<int, std::function<void(OverlayFrame&)>>& Sources() {
    static std::map<int, std::function<void(OverlayFrame&)>> sources;
    return sources;
}
int g_nextSource = 1;
}  // namespace

int AddOverlaySource(std::function<void(OverlayFrame&)> source) {
    int id = g_nextSource++;
    Sources()[id] = std::move(source);
    return id;
}
void RemoveOverlaySource(int id) { Sources().erase(id); }
OverlayFrame CollectOverlay() {
    OverlayFrame frame;
    for (auto& [id, source] : Sources()) source(frame);
    return frame;
}

}  // namespace vk::render
