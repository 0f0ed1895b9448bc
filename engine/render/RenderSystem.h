#pragma once
// The renderer as a frame system. With a window it draws every active camera's view of the scene
// (shadows, lit meshes, particles, lines, outlines, post-processing), then the interface overlay;
// without one (headless) it draws nothing, but still resets the scene's lighting at scene loads.
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"

namespace vk::render {

class Window;
class GlRenderer;

// Summed over the frame's cameras.
struct FrameStats {
    int drawCalls = 0;
    int batches = 0;
    int instances = 0;       // drawn in the cameras' views
    int shadowCasters = 0;   // drawn into the shadow map
    int particles = 0;
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Window* window = nullptr);
    ~RenderSystem() override;

    void Render() override;
    void EndFrame() override;

    // Writes the frame drawn `afterFrames` frames from now (1: this coming frame) to a PNG file.
    void RequestScreenshot(std::string path, int afterFrames = 1);
    bool ScreenshotPending() const { return !screenshotPath_.empty(); }
    // Result of the last screenshot: true when the file was written.
    bool ScreenshotWritten() const { return screenshotOk_; }

    // While off, frames run as usual (the screen size is kept up to date and the interface still
    // lays out its overlay) but nothing is drawn or shown: a late moment of a run is reached
    // quickly and looks as it would had every frame been drawn.
    void SetDrawing(bool on) { drawing_ = on; }
    bool Drawing() const { return drawing_; }

    bool HasContext() const { return gl_ != nullptr; }
    const FrameStats& LastFrame() const { return stats_; }
    // The last camera's list.
    const DrawList& LastDrawList() const { return list_; }

private:
    Window* window_;
    std::unique_ptr<GlRenderer> gl_;
    DrawList list_;
    FrameStats stats_;
    std::string screenshotPath_;
    int screenshotCountdown_ = 0;
    bool screenshotOk_ = false;
    bool drawing_ = true;
    int resetHook_ = 0;
    Engine* engine_ = nullptr;
};

}  // namespace vk::render
