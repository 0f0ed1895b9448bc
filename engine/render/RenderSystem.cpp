#include "engine/render/RenderSystem.h"

#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraImpulse.h"
#include "engine/render/CameraView.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Overlay.h"
#include "engine/render/Quality.h"
#include "engine/render/Window.h"

namespace vk::render {

RenderSystem::RenderSystem(Window* window) : window_(window), engine_(Engine::CurrentOrNull()) {
    if (window_) {
        gl_ = std::make_unique<GlRenderer>();
        if (!gl_->Ok()) {
            log::Error("The renderer could not start; nothing will be drawn");
            gl_.reset();
        }
    }
    // Each scene starts with the default lighting and no shake left over.
    if (engine_)
        resetHook_ = engine_->AddResetHook([] {
            RenderSettings::Reset();
            impulse::ClearAll();
        });
}

RenderSystem::~RenderSystem() {
    // The id stays 0 when there was no engine to hook into.
    if (engine_ && resetHook_) engine_->RemoveResetHook(resetHook_);
}

void RenderSystem::RequestScreenshot(std::string path, int afterFrames) {
    screenshotPath_ = std::move(path);
    // Zero or negative counts mean the coming frame; a new request replaces one still pending.
    screenshotCountdown_ = std::max(1, afterFrames);
    screenshotOk_ = false;
}

void RenderSystem::Render() {
    if (!gl_) return;   // headless: nothing is drawn
    glm::ivec2 screen = window_->DrawableSize();
    Input::SetScreenSize(screen);
    stats_ = FrameStats{};
    OverlayFrame overlay = CollectOverlay();
    const QualityProfile& quality = QualitySettings::Current();
    if (drawing_ && gl_->BeginFrame(screen)) {
        bool first = true;
        // Each camera draws only what lies inside its view, and its shadow map holds only the
        // casters inside the map's volume whose shadows can fall inside the view.
        for (Camera* cam : Camera::AllActive()) {
            CameraView view = CameraView::Of(*cam);
            const glm::vec3 sunDirection = view.sun ? view.sun->transform().Forward() : glm::vec3(0.0f, -1.0f, 0.0f);
            // Small round meshes are measured against the pixels they are drawn into: the scene
            // target's and the shadow map's.
            const DetailScale detail{view.viewProj, float(screen.y) * quality.renderScale, view.lightViewProj,
                                     float(view.shadowSize)};
            list_.Build(view.position, &view.frustum, view.shadows ? &view.shadowFrustum : nullptr, &sunDirection,
                        quality.meshLod ? &detail : nullptr);
            stats_.batches += int(list_.BatchCount());
            stats_.instances += int(list_.InstanceCount());
            stats_.shadowCasters += int(list_.ShadowCasterCount());
            gl_->DrawCamera(*cam, view, list_, first, stats_);
            first = false;
        }
        gl_->EndFrame(overlay, screen, stats_);
    }

    if (!screenshotPath_.empty() && --screenshotCountdown_ <= 0) {
        if (!drawing_) {
            log::Error("The screenshot's frame was not drawn: " + screenshotPath_);
            screenshotPath_.clear();
            return;
        }
        std::vector<std::uint8_t> px = gl_->ReadScreen(screen);
        screenshotOk_ = stbi_write_png(screenshotPath_.c_str(), screen.x, screen.y, 4, px.data(), screen.x * 4) != 0;
        if (screenshotOk_) log::Info("Screenshot written to " + screenshotPath_);
        else log::Error("Cannot write the screenshot " + screenshotPath_);
        screenshotPath_.clear();
    }
}

void RenderSystem::EndFrame() {
    if (gl_ && drawing_) window_->Swap();
}

}  // namespace vk::render
