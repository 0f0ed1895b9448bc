#pragma once
// The OpenGL 3.3 side of the renderer (module-internal): needs a current context.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Overlay.h"

namespace vk {
class Camera;
}

namespace vk::render {

struct FrameStats;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    bool Ok() const { return ok_; }

    // Draws the scene as every active camera sees it, post-processes it onto the screen and
    // draws the overlay on top.
    void DrawFrame(const DrawList& list, const OverlayFrame& overlay, glm::ivec2 screen, FrameStats& stats);
    // The screen's pixels, top row first, RGBA.
    std::vector<std::uint8_t> ReadScreen(glm::ivec2 size) const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        unsigned long long version = 0;
        unsigned long long lastUse = 0;
    };
    struct Program {
        unsigned id = 0;
        int Loc(const char* name) const;
    };

    void EnsureTargets(glm::ivec2 sceneSize);
    void EnsureShadowMap(int size);
    GpuMesh& Upload(const Mesh& mesh);
    unsigned TextureName(Texture2D& texture);
    void BindInstances(const DrawBatch& b);
    void DrawCamera(const Camera& cam, const DrawList& list, bool firstCamera, FrameStats& stats);
    void ShadowPass(const DrawList& list, const glm::mat4& lightViewProj, FrameStats& stats);
    void DrawParticles(const glm::mat4& viewProj, const glm::vec3& right, const glm::vec3& up,
                       const glm::vec3& cameraPos, FrameStats& stats);
    void DrawLines(const glm::mat4& viewProj, const glm::vec3& cameraPos, FrameStats& stats);
    void DrawOutlines(const DrawList& list, const glm::mat4& viewProj, glm::ivec2 size, FrameStats& stats);
    void PostPass(glm::ivec2 screen, FrameStats& stats);
    void DrawOverlay(const OverlayFrame& overlay, glm::ivec2 screen, FrameStats& stats);
    void CollectGarbage();

    bool ok_ = false;
    Program lit_, depth_, particle_, line_, outline_, post_, overlay_;
    std::unordered_map<unsigned long long, GpuMesh> meshes_;
    unsigned long long frame_ = 0;
    unsigned instanceVbo_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0, particleVbo_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    glm::ivec2 sceneSize_{0};
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    unsigned whiteTex_ = 0, dotTex_ = 0;
    std::shared_ptr<TextureReleaseList> deadTextures_ = std::make_shared<TextureReleaseList>();
    glm::mat4 lightViewProj_{1.0f};
    bool shadowOn_ = false;
};

}  // namespace vk::render
