/*
 * Draws a frame with OpenGL: the cameras render into an offscreen scene target, which is then
 * graded onto the window with the overlay on top. The order is BeginFrame, DrawCamera for each
 * camera, then EndFrame, with the GL context current throughout. The passes share GL state: each
 * sets what it needs and puts culling and depth writes back, because the next pass and the next
 * clear count on them. Meshes and textures are uploaded when first drawn and again when their
 * version changes. Two flags, sceneCleared_ and stencilClear_, carry the state of the target from
 * pass to pass.
 */
#include "engine/render/GlRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraImpulse.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderSources.h"

namespace vk::render {
namespace {

// The source with defines put right after its version line (the variants of a program).
std::string WithDefines(std::string_view source, std::string_view defines) {
    // GLSL wants the version line before anything else but comments and blanks, so the defines
    // cannot simply go in front. In a source with no line break, find returns npos, the sum wraps
    // to 0 and the defines come first.
    const size_t afterVersion = source.find('\n') + 1;
    std::string s(source.substr(0, afterVersion));
    s += defines;
    s += source.substr(afterVersion);
    return s;
}

// Returns 0 after logging a failure; GL never gives 0 to a real shader, so callers can test the
// name itself. A compile log longer than the buffer is cut short.
unsigned Compile(GLenum type, const char* src, const char* name) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log::Error(std::string("Shader ") + name + " does not compile: " + buf);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* vs, const char* fs, const char* name) {
    unsigned v = Compile(GL_VERTEX_SHADER, vs, name);
    unsigned f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) return 0;
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so the
    // program becomes the sole thing to look after.
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log::Error(std::string("Shader ") + name + " does not link: " + buf);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// rgba must hold w * h * 4 bytes, as GL reads that many from the pointer. The new texture is left
// bound to the active unit.
unsigned MakeTexture(int w, int h, const std::vector<std::uint8_t>& rgba, bool linear) {
    unsigned t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The filters have to be set: GL's default minifying filter expects mipmaps, and a texture
    // without them would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

void SetBlend(BlendMode b) {
    if (b == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha gets its own factors in the transparent case so that an opaque target stays opaque:
    // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
    // 0.75.
    if (b == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// Gives -1 for a uniform the linked program does not use, as happens when a variant's defines
// leave it out. GL ignores values set at -1, so the drawing code can set the same uniforms on each
// variant without asking.
int GlRenderer::Program::Loc(const char* name) const { return glGetUniformLocation(id, name); }

// Runs once, after all programs have linked. Locations stay fixed until a program is linked again,
// so looking them up here spares string lookups while drawing.
void GlRenderer::FindUniforms() {
    for (LitProgram& l : lit_) {
        if (!l.id) continue;   // a variant never drawn with
        l.viewProj = l.Loc("uViewProj");
        l.lightViewProj = l.Loc("uLightViewProj");
        l.texST = l.Loc("uTexST");
        l.ambient = l.Loc("uAmbient");
        l.hasDir = l.Loc("uHasDir");
        l.dirDir = l.Loc("uDirDir");
        l.dirColor = l.Loc("uDirColor");
        l.shadowStrength = l.Loc("uShadowStrength");
        l.shadowTexel = l.Loc("uShadowTexel");
        l.pointCount = l.Loc("uPointCount");
        l.pointPos = l.Loc("uPointPos");
        l.pointColor = l.Loc("uPointColor");
        l.cameraPos = l.Loc("uCameraPos");
        l.fogColor = l.Loc("uFogColor");
        l.fogRange = l.Loc("uFogRange");
    }
    depth_.lightViewProj = depth_.Loc("uLightViewProj");
    for (ParticleProgram& p : particle_) {
        p.viewProj = p.Loc("uViewProj");
        p.right = p.Loc("uRight");
        p.up = p.Loc("uUp");
        p.tint = p.Loc("uTint");
    }
    line_.viewProj = line_.Loc("uViewProj");
    outline_.viewProj = outline_.Loc("uViewProj");
    outline_.model = outline_.Loc("uModel");
    outline_.center = outline_.Loc("uCenter");
    outline_.width = outline_.Loc("uWidth");
    outline_.screen = outline_.Loc("uScreen");
    outline_.color = outline_.Loc("uColor");
    for (PostProgram& p : post_) {
        p.grade = p.Loc("uGrade");
        p.gradeOffset = p.Loc("uGradeOffset");
        p.vigIntensity = p.Loc("uVigIntensity");
        p.vigSmooth = p.Loc("uVigSmooth");
        p.vigColor = p.Loc("uVigColor");
        p.vigCenter = p.Loc("uVigCenter");
        p.aspect = p.Loc("uAspect");
    }
    overlay_.screen = overlay_.Loc("uScreen");
    // Texture units never change.
    std::vector<std::pair<const Program*, std::pair<const char*, int>>> samplers = {
        {&particle_[kParticleTextured], {"uTex", 0}}, {&post_[kPostPlain], {"uScene", 0}}, {&post_[kPostVignette], {"uScene", 0}},
        {&overlay_, {"uTex", 0}}};
    // Unit 1 for the shadow map has to match the unit DrawCamera binds it to; the other textures
    // share unit 0. Samplers a variant lacks are skipped below by their negative location.
    for (const LitProgram& l : lit_) {
        if (!l.id) continue;
        samplers.push_back({&l, {"uTex", 0}});
        samplers.push_back({&l, {"uShadow", 1}});
    }
    for (const auto& [program, unit] : samplers) {
        // glUniform1i acts on the program in use, so each one must be made current before its
        // sampler is set.
        glUseProgram(program->id);
        if (int at = program->Loc(unit.first); at >= 0) glUniform1i(at, unit.second);
    }
    glUseProgram(0);
}

namespace {

// A software GL driver allocates and frees its buffers of vertices, instances and binned
// triangles at every draw. By default the C library hands large blocks straight back to the
// system (big ones are mapped and unmapped, free memory at the heap's top is trimmed), so every
// frame page-faults the same memory in again. Keep it instead: blocks up to 32 MB (the most the
// mapping threshold takes) come from the heap, and up to 64 MB of free heap stays.
void KeepFreedMemory() {
#ifdef __GLIBC__
    // Setting either threshold also turns off glibc's own adjusting of them, so both values stay
    // as given here.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace

GlRenderer::GlRenderer() {
    KeepFreedMemory();
    bool litOk = true;
    // v is a set of bits, one for each define: kLitShadows | kLitFog compiles the source with
    // SHADOWS and FOG. DrawCamera builds its index from the same bits, so a new bit needs a line
    // here and one there.
    for (int v = 0; v < kLitVariants; ++v) {
        if ((v & kLitSoftShadows) && !(v & kLitShadows)) continue;   // never drawn with
        std::string defines;
        if (v & kLitShadows) defines += "#define SHADOWS\n";
        if (v & kLitSoftShadows) defines += "#define SOFT_SHADOWS\n";
        if (v & kLitTextured) defines += "#define TEXTURED\n";
        if (v & kLitUnlit) defines += "#define UNLIT\n";
        if (v & kLitFog) defines += "#define FOG\n";
        if (v & kLitPointLights) defines += "#define POINT_LIGHTS\n";
        lit_[v].id = Link(shaders::kLitVert, WithDefines(shaders::kLitFrag, defines).c_str(), "lit");
        // A failure does not stop the loop, so one run logs each variant that does not build.
        litOk = litOk && lit_[v].id;
    }
    bool postOk = true;
    for (int v = 0; v < kPostVariants; ++v) {
        const char* defines = v == kPostVignette ? "#define VIGNETTE\n" : "";
        post_[v].id = Link(shaders::kPostVert, WithDefines(shaders::kPostFrag, defines).c_str(), "post");
        postOk = postOk && post_[v].id;
    }
    depth_.id = Link(shaders::kDepthVert, shaders::kDepthFrag, "depth");
    bool particleOk = true;
    for (int v = 0; v < kParticleVariants; ++v) {
        const char* defines = v == kParticleTextured ? "#define TEXTURED\n" : "";
        particle_[v].id = Link(shaders::kParticleVert, WithDefines(shaders::kParticleFrag, defines).c_str(), "particle");
        particleOk = particleOk && particle_[v].id;
    }
    line_.id = Link(shaders::kLineVert, shaders::kLineFrag, "line");
    outline_.id = Link(shaders::kOutlineVert, shaders::kOutlineFrag, "outline");
    overlay_.id = Link(shaders::kOverlayVert, shaders::kOverlayFrag, "overlay");
    ok_ = litOk && postOk && particleOk && depth_.id && line_.id && outline_.id && overlay_.id;
    // Stops before any buffer or vertex array is made; ok_ stays false to tell that the renderer
    // cannot draw.
    if (!ok_) return;
    FindUniforms();

    glGenBuffers(1, &instanceVbo_);
    // A core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes. PostPass uses this one for that.
    glGenVertexArrays(1, &emptyVao_);

    // Billboard corners and their per-particle stream.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(1);
    // Each particle is 8 floats: position and size in attribute 1, colour in attribute 2.
    // DrawParticles must append them in this order. The divisor of 1 steps the data once per
    // particle, while attribute 0 steps through the six corners.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &lineVao_);
    glBindVertexArray(lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    // Each ribbon vertex is 7 floats, position then colour. The push in DrawLines and its division
    // of the float count by 7 depend on this layout.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &overlayVao_);
    glBindVertexArray(overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    // The colour bytes are normalized on the way in: 255 reaches the shader as 1.0, 0 as 0.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, r)));
    glBindVertexArray(0);

    // Bound wherever a material or an overlay batch has no texture, so the sampler still reads a
    // defined colour.
    whiteTex_ = MakeTexture(1, 1, {255, 255, 255, 255}, false);
}

GlRenderer::~GlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return;   // the window went first: its context took everything along
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    // GL skips names that are 0 in these delete calls, so targets that were never created need no
    // test of their own.
    unsigned buffers[] = {instanceVbo_, quadVbo_, particleVbo_, lineVbo_, overlayVbo_};
    glDeleteBuffers(5, buffers);
    unsigned vaos[] = {quadVao_, lineVao_, overlayVao_, emptyVao_};
    glDeleteVertexArrays(4, vaos);
    unsigned textures[] = {whiteTex_, sceneColor_, shadowTex_};
    glDeleteTextures(3, textures);
    // Names queued since the last CollectGarbage would otherwise stay allocated until the context
    // goes.
    if (!deadTextures_->empty()) glDeleteTextures(GLsizei(deadTextures_->size()), deadTextures_->data());
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    for (Program* p : std::initializer_list<Program*>{&depth_, &particle_[kParticleDot], &particle_[kParticleTextured],
                                                       &line_, &outline_, &post_[kPostPlain],
                                                       &post_[kPostVignette], &overlay_})
        if (p->id) glDeleteProgram(p->id);
    for (LitProgram& l : lit_)
        if (l.id) glDeleteProgram(l.id);
}

// Does nothing while the size stays the same. On a change the GL names are kept and only their
// storage is made anew. The scene framebuffer ends up bound only when something was rebuilt, so
// BeginFrame binds it itself.
void GlRenderer::EnsureTargets(glm::ivec2 size) {
    if (size == sceneSize_ && sceneFbo_) return;
    sceneSize_ = size;
    if (!sceneFbo_) glGenFramebuffers(1, &sceneFbo_);
    if (!sceneColor_) glGenTextures(1, &sceneColor_);
    if (!sceneDepth_) glGenRenderbuffers(1, &sceneDepth_);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    // No pixels are given, so the contents are undefined until the first clear.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at the border from blending in the opposite edge when
    // PostPass stretches the scene over the window.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::Error("The scene render target is incomplete");
}

// Remakes the map only when the size changes. A size of 0 or less is remembered but leaves the old
// texture alone; the next positive size allocates again. On a rebuild the shadow framebuffer is
// left bound, so the caller has to return to the scene target.
void GlRenderer::EnsureShadowMap(int size) {
    if (size == shadowSize_) return;
    shadowSize_ = size;
    if (size <= 0) return;
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    if (!shadowTex_) glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, sampling gives the result of a depth test instead of the stored depth: 1
    // where the reference is at or nearer than the stored depth, else 0. The shader has to read it
    // through a shadow sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, so the colour buffers are switched off; some GL versions call
    // the framebuffer incomplete otherwise. The setting belongs to this framebuffer and does not
    // touch the scene's.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::Error("The shadow map is incomplete");
}

// Returns the GPU copy of a mesh, making or refreshing it when needed. The lookup inserts a blank
// entry for a mesh seen for the first time, and its zero vao is what triggers the creation of the
// buffers.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.Uid()];
    // Stamped before the early return, so that CollectGarbage also sees meshes that need no upload
    // as in use.
    g.lastUse = frame_;
    if (g.vao && g.version == mesh.Version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.version = mesh.Version();
    g.indexCount = int(mesh.indices.size());
    // The vertex array must be bound before the rest: it records the attribute pointers and the
    // index buffer binding, which is why the draw calls later bind nothing but the vertex array.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    return g;
}

// Returns the GL name for a texture, uploading its pixels if they are new or changed. It binds the
// texture only when it uploads, so callers bind the returned name themselves; an upload also
// replaces whatever the active unit had bound.
unsigned GlRenderer::TextureName(Texture2D& t) {
    unsigned name = t.GlNameFor(deadTextures_.get());
    if (name && t.UploadedVersion() == t.Version()) return name;
    if (!name) glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The pixels must cover the whole image at four bytes each: 64 by 64 needs 16384. With fewer,
    // glTexImage2D would read past the end of the array.
    bool valid = t.Width() > 0 && t.Height() > 0 && t.Pixels().size() >= size_t(t.Width() * t.Height() * 4);
    if (valid) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.Pixels().data());
    } else {
        // A single loud pixel stands in, and it is recorded under the current version like a real
        // upload.
        const std::uint8_t magenta[4] = {255, 0, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, magenta);
        log::Warning("A texture without pixels was drawn");
    }
    GLint filter = t.LinearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The texture also receives the list of dead names, which is where names wait for
    // CollectGarbage to delete them with the context current.
    t.SetGlName(name, t.Version(), deadTextures_);
    return name;
}

// The mesh's vertex array must be bound first, since the pointers are recorded in it. Attributes 0
// to 2 belong to the mesh; the instance takes 3 to 6 for the matrix columns, 7 for colour and 8
// for emission. They are set again at each draw because the shadow pass points 3 to 6 of the same
// vertex array at another layout.
void GlRenderer::BindInstances(const DrawBatch& b) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // New storage for each batch lets the driver keep the old block for draws still under way
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.instances.size() * sizeof(InstanceData)), b.instances.data(),
                 GL_STREAM_DRAW);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(GLuint(3 + c));
        glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(offsetof(InstanceData, model) + sizeof(glm::vec4) * size_t(c)));
        glVertexAttribDivisor(GLuint(3 + c), 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(offsetof(InstanceData, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(offsetof(InstanceData, emission)));
    glVertexAttribDivisor(8, 1);
}

// The shadow counterpart of BindInstances: bare matrices packed 64 bytes apart, where InstanceData
// is 96 bytes apart. It shares the buffer and attributes 3 to 6 with it, so a draw must follow the
// bind that matches its program.
void GlRenderer::BindShadowInstances(const ShadowBatch& b) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.models.size() * sizeof(glm::mat4)), b.models.data(), GL_STREAM_DRAW);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(GLuint(3 + c));
        glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(sizeof(glm::vec4) * size_t(c)));
        glVertexAttribDivisor(GLuint(3 + c), 1);
    }
}

// Fills the shadow map from the light's view. EnsureShadowMap must have run for this view's size.
// Its own framebuffer and viewport stay set afterwards, and DrawCamera puts the scene's back.
void GlRenderer::ShadowPass(const DrawList& list, const glm::mat4& lightViewProj, FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // A depth clear obeys the depth mask, so this depends on earlier passes having turned depth
    // writes back on.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth_.id);
    glUniformMatrix4fv(depth_.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the light, more on steep slopes, so that lit
    // surfaces do not shadow themselves through rounding.
    glPolygonOffset(2.0f, 4.0f);
    // Open meshes cast from both sides.
    const bool frontFaces = QualitySettings::Current().shadowFrontFaces;
    for (const ShadowBatch& b : list.shadowCasters) {
        if (b.mesh->indices.empty() || b.models.empty()) continue;
        // A closed mesh casts the same outline from its front faces alone, so the back ones can be
        // skipped when the quality level asks for it.
        if (frontFaces && b.mesh->closed) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        GpuMesh& g = Upload(*b.mesh);
        glBindVertexArray(g.vao);
        BindShadowInstances(b);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.models.size()));
        ++stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
}

// Counts the frame and collects garbage before looking at the size, so dead textures are freed
// even while the window has no area. When it returns false, no target has been prepared and the
// frame must not be drawn.
bool GlRenderer::BeginFrame(glm::ivec2 screen) {
    ++frame_;
    CollectGarbage();
    if (screen.x <= 0 || screen.y <= 0) return false;
    const QualityProfile& q = QualitySettings::Current();
    // Rounded to the nearest pixel and at least 1: a 1366 by 768 screen at scale 0.75 gives 1025
    // by 576. The lower bound keeps a tiny window from asking for an empty target.
    glm::ivec2 sceneSize = glm::max(glm::ivec2(1), glm::ivec2(glm::vec2(screen) * q.renderScale + 0.5f));
    EnsureTargets(sceneSize);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);   // front faces wind clockwise (see Mesh.h)

    // The target is cleared by the frame's first camera, after its shadow map: a clear here would
    // be a pass of its own over every pixel, since drawing the shadow map in between ends it.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneSize.x, sceneSize.y);
    sceneCleared_ = false;
    return true;
}

// Takes the finished scene to the window. The overlay comes after the post pass, so it is drawn at
// full window resolution and is not touched by the colour grading.
void GlRenderer::EndFrame(const OverlayFrame& overlay, glm::ivec2 screen, FrameStats& stats) {
    if (!sceneCleared_) {   // no camera drew
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        sceneCleared_ = stencilClear_ = true;
    }
    PostPass(screen, stats);
    DrawOverlay(overlay, screen, stats);
}

// Draws one camera into the scene target. The shadow map goes first because it uses another
// framebuffer; then come the clear, the uniforms, and the draws in an order where solid things
// fill the depth buffer before anything blends over them.
void GlRenderer::DrawCamera(const Camera& cam, const CameraView& view, const DrawList& list, bool firstCamera,
                            FrameStats& stats) {
    const RenderSettings& rs = RenderSettings::Get();
    const Light* sun = view.sun;
    const bool shadowOn = view.shadows;
    if (shadowOn) {
        EnsureShadowMap(view.shadowSize);
        ShadowPass(list, view.lightViewProj, stats);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, sceneSize_.x, sceneSize_.y);
    }

    // Clear as the camera asks; the first camera always starts from a clean target, black where
    // it does not clear to its background. Depth and stencil are cleared together (one pass).
    GLbitfield clear = 0;
    // A later camera that clears to a colour wipes what earlier cameras drew, as the clear covers
    // the whole target. To layer cameras, the later ones need DepthOnly or Nothing.
    if (cam.clearFlags == CameraClear::SolidColor) {
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1.0f);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    } else if (firstCamera) {
        glClearColor(0, 0, 0, 1);
        clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    } else if (cam.clearFlags == CameraClear::DepthOnly) {
        clear = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    // glClear leaves depth alone while the mask is off, so the mask is set first.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    // Lets the first outline pass after this clear skip a stencil clear of its own.
    if (clear & GL_STENCIL_BUFFER_BIT) stencilClear_ = true;
    sceneCleared_ = true;

    // The camera's uniforms go to every variant; each batch then picks its own.
    const int nPoints = int(view.points.size());
    // Room for the most lights CameraView::Of lets through; nPoints indexes these arrays without a
    // further check.
    glm::vec4 pointPos[CameraView::kMaxPointLights];
    glm::vec3 pointColor[CameraView::kMaxPointLights];
    for (int i = 0; i < nPoints; ++i) {
        const Light& p = *view.points[size_t(i)];
        // The light's range travels in w, kept at 0.01 or more so that it is never zero.
        pointPos[i] = glm::vec4(p.transform().Position(), std::max(0.01f, p.range));
        pointColor[i] = p.color * p.intensity;
    }
    // With no fog end set, the fog ends at the far clip plane.
    const float fogEnd = rs.fogEndDistance > 0.0f ? rs.fogEndDistance : cam.farClipPlane;
    for (const LitProgram& l : lit_) {
        glUseProgram(l.id);
        glUniformMatrix4fv(l.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
        glUniformMatrix4fv(l.lightViewProj, 1, GL_FALSE, glm::value_ptr(view.lightViewProj));
        glUniform3fv(l.ambient, 1, glm::value_ptr(rs.ambientLight));
        glUniform1i(l.hasDir, sun ? 1 : 0);
        if (sun) {
            // The direction the light travels, not the direction towards it.
            glm::vec3 dir = sun->transform().Forward();
            glm::vec3 col = sun->color * sun->intensity;
            glUniform3fv(l.dirDir, 1, glm::value_ptr(dir));
            glUniform3fv(l.dirColor, 1, glm::value_ptr(col));
            glUniform1f(l.shadowStrength, std::clamp(sun->shadowStrength, 0.0f, 1.0f));
        }
        if (shadowOn) glUniform2f(l.shadowTexel, 1.0f / float(shadowSize_), 1.0f / float(shadowSize_));
        glUniform1i(l.pointCount, nPoints);
        if (nPoints > 0) {
            glUniform4fv(l.pointPos, nPoints, glm::value_ptr(pointPos[0]));
            glUniform3fv(l.pointColor, nPoints, glm::value_ptr(pointColor[0]));
        }
        glUniform3fv(l.cameraPos, 1, glm::value_ptr(view.eye));
        glUniform3fv(l.fogColor, 1, glm::value_ptr(rs.fogColor));
        glUniform2f(l.fogRange, rs.fogStartDistance, fogEnd);
    }
    glActiveTexture(GL_TEXTURE1);
    // Without shadows unit 1 is emptied. The active unit then goes back to 0, because the texture
    // binds and uploads that follow act on whichever unit is active.
    glBindTexture(GL_TEXTURE_2D, shadowOn ? shadowTex_ : 0);
    glActiveTexture(GL_TEXTURE0);

    auto drawBatches = [&](const std::vector<DrawBatch>& batches) {
        // Remembers the variant within one list only. It starts over for each list because the
        // outlines change the program between the opaque and the transparent one.
        int bound = -1;
        for (const DrawBatch& b : batches) {
            if (b.mesh->indices.empty() || b.instances.empty()) continue;
            const Material& m = *b.material;
            SetBlend(m.blend);
            // Blended surfaces are tested against depth but do not write it, so one does not hide
            // another that is drawn after it.
            glDepthMask(m.blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
            const bool unlit = m.shading == Shading::Unlit;
            // Soft shadows are added only together with shadows, which is why the constructor can
            // leave out the variant bits that have them alone.
            const int shadows = shadowOn ? kLitShadows | (view.softShadows ? kLitSoftShadows : 0) : 0;
            // Unlit materials drop the shadow and point light bits, which keeps them to variants
            // that are cheaper. A lit, textured material in fog with hard shadows and no point
            // lights picks kLitShadows | kLitTextured | kLitFog.
            const int variant = (unlit ? kLitUnlit : shadows | (nPoints > 0 ? kLitPointLights : 0)) |
                                (m.mainTexture ? kLitTextured : 0) | (rs.fog ? kLitFog : 0);
            if (variant != bound) glUseProgram(lit_[variant].id);
            bound = variant;
            glUniform4f(lit_[variant].texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                        m.mainTextureOffset.y);
            // The upload inside TextureName may bind the texture already, but a texture that is up
            // to date is not bound there, so the bind here is needed.
            glBindTexture(GL_TEXTURE_2D, m.mainTexture ? TextureName(*m.mainTexture) : whiteTex_);
            GpuMesh& g = Upload(*b.mesh);
            // Bound before BindInstances, which writes its pointers into this vertex array.
            glBindVertexArray(g.vao);
            BindInstances(b);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.instances.size()));
            ++stats.drawCalls;
        }
    };
    drawBatches(list.opaque);
    // Outlines go after the opaque meshes, to be hidden by nearer ones, and before the transparent
    // ones, which then blend over them.
    DrawOutlines(list, view.viewProj, sceneSize_, stats);
    drawBatches(list.transparent);
    // Lines and particles come after the transparent batches and are not sorted among them, so
    // where they overlap they blend on top whatever their depth, unless something solid is nearer.
    DrawLines(view.viewProj, view.eye, stats);
    DrawParticles(view, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Draws outlines in two rounds through the stencil buffer: first the meshes are marked without
// touching the colours, then their widened shapes are drawn where no mark was left. It expects the
// depth buffer to hold the opaque meshes already.
void GlRenderer::DrawOutlines(const DrawList& list, const glm::mat4& viewProj, glm::ivec2 size, FrameStats& stats) {
    if (list.outlines.empty()) return;
    glUseProgram(outline_.id);
    glUniformMatrix4fv(outline_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform2f(outline_.screen, float(size.x), float(size.y));
    glEnable(GL_STENCIL_TEST);
    // Marks from an earlier camera would cut holes in these outlines. The clear is skipped when
    // nothing has used the stencil since the last one, and the flag is then dropped because this
    // pass writes marks.
    if (!stencilClear_) glClear(GL_STENCIL_BUFFER_BIT);
    stencilClear_ = false;
    // Mark the meshes themselves, then draw the pushed-out hull only outside them.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    // The mark is written only where the depth test passes, so the hidden part of a mesh leaves
    // none. GL_LEQUAL lets a surface at the same depth as the one already drawn pass.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    // All meshes are marked before the first hull is drawn, so outlined meshes that overlap on
    // screen share one outer edge and none draws its outline across another.
    for (const OutlineItem& o : list.outlines) {
        GpuMesh& g = Upload(*o.mesh);
        glBindVertexArray(g.vao);
        glUniformMatrix4fv(outline_.model, 1, GL_FALSE, glm::value_ptr(o.model));
        glUniform3fv(outline_.center, 1, glm::value_ptr(o.mesh->LocalBounds().Center()));
        // Width 0 leaves the mesh at its own size, while the same program is used for both rounds.
        glUniform1f(outline_.width, 0.0f);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    // The marks are only read from here on. Depth writes also stay off, so outlines do not hide
    // what is drawn later.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_CULL_FACE);
    for (const OutlineItem& o : list.outlines) {
        GpuMesh& g = Upload(*o.mesh);
        glBindVertexArray(g.vao);
        SetBlend(o.color.a < 1.0f ? BlendMode::Transparent : BlendMode::Opaque);
        glUniformMatrix4fv(outline_.model, 1, GL_FALSE, glm::value_ptr(o.model));
        glUniform3fv(outline_.center, 1, glm::value_ptr(o.mesh->LocalBounds().Center()));
        glUniform1f(outline_.width, o.width);
        glUniform4fv(outline_.color, 1, glm::value_ptr(o.color));
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    glEnable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Builds the ribbons of the active line renderers on the CPU for this camera and draws them with a
// single call. They have to be rebuilt for each camera, because they turn to face it.
void GlRenderer::DrawLines(const glm::mat4& viewProj, const glm::vec3& cameraPos, FrameStats& stats) {
    std::vector<float>& verts = lineVerts_;
    verts.clear();
    for (const LineRenderer* lr : LineRenderer::All()) {
        if (!lr->gameObject().ActiveInHierarchy() || lr->PositionCount() < 2) continue;
        std::vector<glm::vec3> pts = lr->WorldPositions();
        // Repeating the first point closes the loop with an ordinary segment, so n counts one more
        // than the renderer's points.
        if (lr->loop) pts.push_back(pts.front());
        glm::vec4 tint = lr->material ? lr->material->color : glm::vec4(1.0f);
        size_t n = pts.size();
        // A ribbon that faces the camera: two vertices per point, sideways from the line.
        std::vector<glm::vec3>& side = lineSides_;
        side.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // An inner point takes the direction from its neighbour before to the one after, which
            // smooths the corner; an end point uses its single neighbour.
            glm::vec3 tangent = (i + 1 < n ? pts[i + 1] : pts[i]) - (i > 0 ? pts[i - 1] : pts[i]);
            // Both copies of the joining point get the same direction, so the ribbon's ends meet.
            // For a loop of four points n is 5, and points 0 and 4 both use pts[1] - pts[3].
            if (lr->loop && (i == 0 || i + 1 == n)) tangent = pts[1] - pts[n - 2];
            glm::vec3 s = glm::cross(tangent, cameraPos - pts[i]);
            float len = glm::length(s);
            // The cross product vanishes when the line runs straight at the camera or points
            // coincide. Dividing would give NaN, so the ribbon has no width there instead.
            side[i] = len > 1e-8f ? s / len : glm::vec3(0.0f);
        }
        auto push = [&](const glm::vec3& p, const glm::vec4& c) {
            verts.insert(verts.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
        };
        for (size_t i = 0; i + 1 < n; ++i) {
            // n is at least 2 here, so the division is valid. Progress goes by point, not by
            // length: three points get 0, 0.5 and 1 however far apart they are.
            float u0 = float(i) / float(n - 1), u1 = float(i + 1) / float(n - 1);
            // Half the width, as each side is offset by it: widths from 0.2 to 0.4 with multiplier
            // 1 give 0.15 at the middle.
            float w0 = (lr->startWidth + (lr->endWidth - lr->startWidth) * u0) * lr->widthMultiplier * 0.5f;
            float w1 = (lr->startWidth + (lr->endWidth - lr->startWidth) * u1) * lr->widthMultiplier * 0.5f;
            glm::vec4 c0 = glm::mix(lr->startColor, lr->endColor, u0) * tint;
            glm::vec4 c1 = glm::mix(lr->startColor, lr->endColor, u1) * tint;
            glm::vec3 a0 = pts[i] + side[i] * w0, a1 = pts[i] - side[i] * w0;
            glm::vec3 b0 = pts[i + 1] + side[i + 1] * w1, b1 = pts[i + 1] - side[i + 1] * w1;
            // Two triangles share the edge from a1 to b0. Which way they wind on screen depends on
            // the line's direction, so culling is switched off for the draw.
            push(a0, c0); push(a1, c0); push(b0, c1);
            push(a1, c0); push(b1, c1); push(b0, c1);
        }
    }
    if (verts.empty()) return;
    glUseProgram(line_.id);
    glUniformMatrix4fv(line_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Transparent);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size() / 7));
    ++stats.drawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Draws each system as camera-facing quads with one instanced call. Sorting is by the distance of
// the system's own position; the particles within a system keep the order in which it stores them.
void GlRenderer::DrawParticles(const CameraView& view, FrameStats& stats) {
    // Far systems first so nearer smoke blends over them; as far away, in the order they came.
    particleSystems_.clear();
    particleOrder_.clear();
    for (const ParticleSystem* ps : ParticleSystem::All()) {
        if (!ps->gameObject().ActiveInHierarchy() || ps->ParticleCount() == 0) continue;
        // The index is taken before the push below, so it is the slot this system is about to
        // fill.
        particleOrder_.emplace_back(glm::length(ps->transform().Position() - view.eye), particleSystems_.size());
        particleSystems_.push_back(ps);
    }
    if (particleOrder_.empty()) return;
    std::sort(particleOrder_.begin(), particleOrder_.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    // Both programs get the camera's uniforms up front, as the systems below may switch between
    // them in any order.
    for (const ParticleProgram& p : particle_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
        glUniform3fv(p.right, 1, glm::value_ptr(view.right));
        glUniform3fv(p.up, 1, glm::value_ptr(view.up));
    }
    glBindVertexArray(quadVao_);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    for (const auto& [distance, index] : particleOrder_) {
        const ParticleSystem* ps = particleSystems_[index];
        particleData_.clear();
        for (const Particle& p : ps->Particles()) {
            glm::vec3 w = ps->WorldPosition(p);
            particleData_.insert(particleData_.end(), {w.x, w.y, w.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
        }
        const Material* m = ps->material.get();
        // Anything but an additive material blends as transparent, including one marked opaque:
        // particles write no depth and are never drawn solid.
        SetBlend(m && m->blend == BlendMode::Additive ? BlendMode::Additive : BlendMode::Transparent);
        const bool textured = m && m->mainTexture;
        const ParticleProgram& program = particle_[textured ? kParticleTextured : kParticleDot];
        glUseProgram(program.id);
        glm::vec4 tint = m ? m->color : glm::vec4(1.0f);
        glUniform4fv(program.tint, 1, glm::value_ptr(tint));
        if (textured) glBindTexture(GL_TEXTURE_2D, TextureName(*m->mainTexture));
        // The vertex array already points at this buffer, so refilling it is enough and the
        // attributes need no setting up.
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleData_.size() * sizeof(float)), particleData_.data(),
                     GL_STREAM_DRAW);
        // Six corners for each particle. The count has to equal the number of particles appended
        // above, or GL would read past the buffer.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(ps->ParticleCount()));
        ++stats.drawCalls;
        stats.particles += ps->ParticleCount();
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Copies the scene to the window through the colour grading, stretching it when the render scale
// is not 1. It leaves depth testing and culling off, which suits the overlay; BeginFrame turns
// them on again.
void GlRenderer::PostPass(glm::ivec2 screen, FrameStats& stats) {
    PostProcessSettings s = PostProcessVolume::Blend();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const float vignette = std::clamp(s.vignetteIntensity, 0.0f, 1.0f);
    // With no vignette the plain program saves its cost on each pixel.
    const PostProgram& post = post_[vignette > 0.0f ? kPostVignette : kPostPlain];
    glUseProgram(post.id);
    // Exposure and filter scale each channel; contrast spreads the result about grey by k; the
    // saturation mixes it with its luminance by sat. Luminance weights sum to 1, so the
    // saturation keeps grey where it is: the whole is k * Sat * Scale c + (1 - k) / 2.
    const glm::vec3 scale = std::exp2(s.exposure) * s.colorFilter;
    // A contrast of 20 makes k 1.2 and the offset 0.5 * (1 - 1.2) = -0.1, so mid grey stays put:
    // 0.5 * 1.2 - 0.1 = 0.5. A saturation of -100 makes sat 0, which leaves luminance alone.
    const float k = 1.0f + s.contrast / 100.0f, sat = 1.0f + s.saturation / 100.0f;
    const glm::vec3 luminance(0.2126f, 0.7152f, 0.0722f);
    // Each row of the outer product holds the luminance weights, so it turns a colour into three
    // equal channels of its luminance.
    const glm::mat3 saturation = sat * glm::mat3(1.0f) + (1.0f - sat) * glm::outerProduct(glm::vec3(1.0f), luminance);
    // The rightmost matrix acts first: exposure and filter, then saturation, then contrast.
    const glm::mat3 grade = k * saturation * glm::mat3(glm::vec3(scale.x, 0, 0), glm::vec3(0, scale.y, 0), glm::vec3(0, 0, scale.z));
    glUniformMatrix3fv(post.grade, 1, GL_FALSE, glm::value_ptr(grade));
    glUniform1f(post.gradeOffset, 0.5f * (1.0f - k));
    glUniform1f(post.vigIntensity, vignette);
    glUniform1f(post.vigSmooth, std::clamp(s.vignetteSmoothness, 0.0f, 1.0f));
    glUniform3fv(post.vigColor, 1, glm::value_ptr(s.vignetteColor));
    glUniform2fv(post.vigCenter, 1, glm::value_ptr(s.vignetteCenter));
    glUniform1f(post.aspect, float(screen.x) / float(screen.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(emptyVao_);
    // Three vertices with no attributes: the vertex shader has to work out their positions from
    // the vertex index.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Draws the batches in the order given, without a depth test, so later ones cover earlier ones.
void GlRenderer::DrawOverlay(const OverlayFrame& overlay, glm::ivec2 screen, FrameStats& stats) {
    if (overlay.batches.empty()) return;
    glUseProgram(overlay_.id);
    glUniform2f(overlay_.screen, float(screen.x), float(screen.y));
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (const OverlayBatch& b : overlay.batches) {
        if (b.vertices.empty()) continue;
        if (b.clip) {
            // An empty clip rectangle shows nothing, and a negative size would be a GL error.
            if (b.clipW <= 0 || b.clipH <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            // Scissor rectangles are measured from the bottom of the window while the clip runs
            // down from the top: on a screen 1080 high, a clip at y 100 with height 50 starts at
            // 1080 - 150 = 930.
            glScissor(b.clipX, screen.y - (b.clipY + b.clipH), b.clipW, b.clipH);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture ? TextureName(*b.texture) : whiteTex_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(b.vertices.size() * sizeof(OverlayVertex)), b.vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(b.vertices.size()));
        ++stats.drawCalls;
    }
    // A scissor left on would also limit the clears of the next frame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

// Deletes GL objects at the start of a frame, when the context is current and nothing of the new
// frame refers to them yet. Dead textures go each frame, idle meshes only when the sweep comes
// round.
void GlRenderer::CollectGarbage() {
    auto& dead = *deadTextures_;
    if (!dead.empty()) {
        glDeleteTextures(GLsizei(dead.size()), dead.data());
        dead.clear();
    }
    // Meshes not drawn for a few seconds are freed; they upload again when drawn.
    if (frame_ % 600 != 0) return;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // The sweep runs each 600 frames, so a mesh goes after 601 to 1200 idle frames: last used
        // in frame 599 it is freed at 1200, last used in frame 600 only at 1800.
        if (frame_ - it->second.lastUse > 600) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so the iterator advances in the other branch only.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Returns the window's pixels as RGBA rows from the top down. It reads the back buffer, whose
// contents are undefined after a swap, so it has to be called between EndFrame and the swap.
std::vector<std::uint8_t> GlRenderer::ReadScreen(glm::ivec2 size) const {
    std::vector<std::uint8_t> px(size_t(size.x * size.y * 4));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's rows run bottom-up.
    std::vector<std::uint8_t> out(px.size());
    // The rows are copied in reverse: with a height of 3, row 0 of the result is GL's row 2.
    size_t row = size_t(size.x * 4);
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&px[size_t(size.y - 1 - y) * row], row, &out[size_t(y) * row]);
    return out;
}

}  // namespace vk::render
