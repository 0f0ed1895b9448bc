#include "engine/render/Overlay.h"

#include <map>


namespace vk::render {

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

// The GPU copy is freed by the renderer that made it, at its next frame, where its context is
// current; a texture that outlives its renderer has nothing left to free.
Texture2D::~Texture2D() {
    if (!glName_) return;
    if (auto list = releaseTo_.lock()) list->push_back(glName_);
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
