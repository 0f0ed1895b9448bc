#pragma once
// The OpenGL 3.3 side of the renderer (module-internal): needs a current context.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Overlay.h"

namespace vk {
class Camera;
class ParticleSystem;
}  // namespace vk

namespace vk::render {

struct FrameStats;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    bool Ok() const { return ok_; }

    // A frame: BeginFrame readies the scene target (false: nothing to draw into), DrawCamera draws
    // one camera's list (the first camera of the frame starts from a target cleared to black, or
    // to its own background), and EndFrame post-processes the scene onto the screen and draws the
    // overlay on top (a frame without cameras shows black).
    bool BeginFrame(glm::ivec2 screen);
    void DrawCamera(const Camera& cam, const CameraView& view, const DrawList& list, bool firstCamera, FrameStats& stats);
    void EndFrame(const OverlayFrame& overlay, glm::ivec2 screen, FrameStats& stats);
    // The screen's pixels, top row first, RGBA.
    std::vector<std::uint8_t> ReadScreen(glm::ivec2 size) const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        unsigned long long version = 0;
        unsigned long long lastUse = 0;
    };
    // Uniform locations are looked up once, when the programs are linked.
    struct Program {
        unsigned id = 0;
        int Loc(const char* name) const;
    };
    struct LitProgram : Program {
        int viewProj = -1, lightViewProj = -1, texST = -1, ambient = -1, hasDir = -1, dirDir = -1, dirColor = -1,
            shadowStrength = -1, shadowTexel = -1, pointCount = -1, pointPos = -1, pointColor = -1, cameraPos = -1,
            fogColor = -1, fogRange = -1;
    };
    // The lit program comes in variants, one per combination of these: the shadow look-up, the
    // texture read, the lighting itself, the fog and the point lights are compiled in only where a
    // draw uses them.
    enum LitVariant {
        kLitShadows = 1,
        kLitTextured = 2,
        kLitUnlit = 4,
        kLitFog = 8,
        kLitPointLights = 16,
        kLitSoftShadows = 32,   // with kLitShadows only
        kLitVariants = 64
    };
    struct DepthProgram : Program {
        int lightViewProj = -1;
    };
    // Particles as soft round dots, and shaped by a texture of their own.
    enum ParticleVariant { kParticleDot = 0, kParticleTextured = 1, kParticleVariants = 2 };
    struct ParticleProgram : Program {
        int viewProj = -1, right = -1, up = -1, tint = -1;
    };
    struct LineProgram : Program {
        int viewProj = -1;
    };
    struct OutlineProgram : Program {
        int viewProj = -1, model = -1, center = -1, width = -1, screen = -1, color = -1;
    };
    // The screen pass without the vignette where a look has none (a full-screen pass is the
    // costliest per pixel on a software rasteriser), and with it.
    enum PostVariant { kPostPlain = 0, kPostVignette = 1, kPostVariants = 2 };
    struct PostProgram : Program {
        int grade = -1, gradeOffset = -1, vigIntensity = -1, vigSmooth = -1, vigColor = -1, vigCenter = -1,
            aspect = -1;
    };
    struct OverlayProgram : Program {
        int screen = -1;
    };
    void FindUniforms();

    void EnsureTargets(glm::ivec2 sceneSize);
    void EnsureShadowMap(int size);
    GpuMesh& Upload(const Mesh& mesh);
    unsigned TextureName(Texture2D& texture);
    void BindInstances(const DrawBatch& b);
    void BindShadowInstances(const ShadowBatch& b);
    void ShadowPass(const DrawList& list, const glm::mat4& lightViewProj, FrameStats& stats);
    void DrawParticles(const CameraView& view, FrameStats& stats);
    void DrawLines(const glm::mat4& viewProj, const glm::vec3& cameraPos, FrameStats& stats);
    void DrawOutlines(const DrawList& list, const glm::mat4& viewProj, glm::ivec2 size, FrameStats& stats);
    void PostPass(glm::ivec2 screen, FrameStats& stats);
    void DrawOverlay(const OverlayFrame& overlay, glm::ivec2 screen, FrameStats& stats);
    void CollectGarbage();

    bool ok_ = false;
    LitProgram lit_[kLitVariants];
    DepthProgram depth_;
    ParticleProgram particle_[kParticleVariants];
    LineProgram line_;
    OutlineProgram outline_;
    PostProgram post_[kPostVariants];
    OverlayProgram overlay_;
    std::unordered_map<unsigned long long, GpuMesh> meshes_;
    unsigned long long frame_ = 0;
    unsigned instanceVbo_ = 0;
    unsigned quadVao_ = 0, quadVbo_ = 0, particleVbo_ = 0;
    unsigned lineVao_ = 0, lineVbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    unsigned emptyVao_ = 0;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    glm::ivec2 sceneSize_{0};
    // Whether the scene target was cleared this frame, and whether its stencil is still clear
    // (the outlines mark it).
    bool sceneCleared_ = false, stencilClear_ = false;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    unsigned whiteTex_ = 0;
    std::shared_ptr<TextureReleaseList> deadTextures_ = std::make_shared<TextureReleaseList>();
    // Reused from frame to frame.
    std::vector<std::pair<float, size_t>> particleOrder_;   // distance, place among the systems
    std::vector<const ParticleSystem*> particleSystems_;
    std::vector<float> particleData_;
    std::vector<float> lineVerts_;
    std::vector<glm::vec3> lineSides_;
};

}  // namespace vk::render
