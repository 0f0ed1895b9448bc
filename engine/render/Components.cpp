// Registration and small behaviour of the render components.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Registry.h"

namespace vk {

using render::Registry;

// ---- MeshRenderer ---------------------------------------------------------------------------

MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::Remove(this); }
void MeshRenderer::OnEnable() { Registry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { Registry<MeshRenderer>::Remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry<MeshRenderer>::Items(); }

// The material may be shared with others again, so the next MaterialInstance call makes a fresh
// clone.
void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsInstance_ = false;
}

// Gives this renderer a material of its own on the first call: a clone of the shared one, or a
// default one when there is none. Later calls return the same object. DrawList batches by material
// pointer, so taking an instance moves the renderer out of the batch it shared.
Material& MeshRenderer::MaterialInstance() {
    if (!ownsInstance_) {
        sharedMaterial_ = sharedMaterial_ ? sharedMaterial_->Clone() : std::make_shared<Material>();
        sharedMaterial_->name += " (Instance)";
        ownsInstance_ = true;
    }
    return *sharedMaterial_;
}

// A registered renderer can still lack a mesh or material; DrawList::Build relies on this test
// before it dereferences either.
bool MeshRenderer::IsVisible() const {
    return Enabled() && gameObject().ActiveInHierarchy() && mesh && sharedMaterial_ && IsAlive();
}

// Recomputed only when the transform's world version has moved on. The reference is to the cached
// member, so a later call can change what it shows.
const glm::mat4& MeshRenderer::WorldMatrix() const {
    unsigned long long v = transform().WorldVersion();
    if (v != worldVersion_) {
        world_ = transform().LocalToWorldMatrix();
        worldVersion_ = v;
    }
    return world_;
}

// Without a mesh the box is a single point at the transform's position. Otherwise it encloses all
// eight transformed corners, since under rotation any of them can be the extreme one.
RenderBounds MeshRenderer::WorldBounds() const {
    if (!mesh) return RenderBounds{transform().Position(), transform().Position()};
    const RenderBounds& b = mesh->LocalBounds();
    const glm::mat4& m = WorldMatrix();
    RenderBounds out;
    bool first = true;
    // The bits of i choose the corner: i = 5 (binary 101) takes max x, min y and max z.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 c((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        glm::vec3 w(m * glm::vec4(c, 1.0f));
        out.min = first ? w : glm::min(out.min, w);
        out.max = first ? w : glm::max(out.max, w);
        first = false;
    }
    return out;
}

// ---- Light ----------------------------------------------------------------------------------

Light::~Light() { Registry<Light>::Remove(this); }
void Light::OnEnable() { Registry<Light>::Add(this); }
void Light::OnDisable() { Registry<Light>::Remove(this); }
const std::vector<Light*>& Light::All() { return Registry<Light>::Items(); }

RenderSettings& RenderSettings::Get() {
    static RenderSettings settings;
    return settings;
}

// ---- LineRenderer ---------------------------------------------------------------------------

LineRenderer::~LineRenderer() { Registry<LineRenderer>::Remove(this); }
void LineRenderer::OnEnable() { Registry<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { Registry<LineRenderer>::Remove(this); }
const std::vector<LineRenderer*>& LineRenderer::All() { return Registry<LineRenderer>::Items(); }

void LineRenderer::SetPositionCount(int count) { points_.resize(size_t(std::max(0, count)), glm::vec3(0.0f)); }
// An index out of range is ignored here, and GetPosition answers it with a zero vector.
void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < int(points_.size())) points_[size_t(index)] = p;
}
glm::vec3 LineRenderer::GetPosition(int index) const {
    return (index >= 0 && index < int(points_.size())) ? points_[size_t(index)] : glm::vec3(0.0f);
}
// Points in local space go through the transform's current matrix, so the line follows its object.
std::vector<glm::vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return points_;
    std::vector<glm::vec3> out;
    out.reserve(points_.size());
    glm::mat4 m = transform().LocalToWorldMatrix();
    for (const glm::vec3& p : points_) out.emplace_back(m * glm::vec4(p, 1.0f));
    return out;
}

// ---- Outline --------------------------------------------------------------------------------

Outline::~Outline() { Registry<Outline>::Remove(this); }
void Outline::OnEnable() { Registry<Outline>::Add(this); }
void Outline::OnDisable() { Registry<Outline>::Remove(this); }
const std::vector<Outline*>& Outline::All() { return Registry<Outline>::Items(); }

// ---- PostProcessVolume ----------------------------------------------------------------------

PostProcessVolume::~PostProcessVolume() { Registry<PostProcessVolume>::Remove(this); }
void PostProcessVolume::OnEnable() { Registry<PostProcessVolume>::Add(this); }
void PostProcessVolume::OnDisable() { Registry<PostProcessVolume>::Remove(this); }
const std::vector<PostProcessVolume*>& PostProcessVolume::All() { return Registry<PostProcessVolume>::Items(); }

// The vignette's smoothness, colour and centre are left out, since at zero intensity they do not
// alter the picture.
bool PostProcessSettings::IsNeutral() const {
    return exposure == 0.0f && contrast == 0.0f && saturation == 0.0f && colorFilter == glm::vec3(1.0f) &&
           vignetteIntensity == 0.0f;
}

// Starts from default settings and moves them toward one volume after another, lowest priority
// first, so a volume at full weight replaces what those before it set. Parts disabled in a profile
// leave the running values alone.
PostProcessSettings PostProcessVolume::Blend() {
    std::vector<PostProcessVolume*> volumes;
    for (PostProcessVolume* v : All())
        if (v->gameObject().ActiveInHierarchy() && v->profile && v->weight > 0.0f) volumes.push_back(v);
    // The stable sort keeps volumes of equal priority in the order of All(), so the later one has
    // the last word.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const PostProcessVolume* a, const PostProcessVolume* b) { return a->priority < b->priority; });
    PostProcessSettings s;
    for (PostProcessVolume* v : volumes) {
        float w = std::clamp(v->weight, 0.0f, 1.0f);
        const auto& cg = v->profile->colorGrading;
        if (cg.enabled) {
            // From an exposure of 0, a volume with 2 at weight 0.5 gives 1; a next one with 3 at
            // weight 1 gives 3.
            s.exposure += (cg.postExposure - s.exposure) * w;
            s.contrast += (cg.contrast - s.contrast) * w;
            s.saturation += (cg.saturation - s.saturation) * w;
            s.colorFilter = glm::mix(s.colorFilter, cg.colorFilter, w);
        }
        const auto& vg = v->profile->vignette;
        if (vg.enabled) {
            s.vignetteIntensity += (vg.intensity - s.vignetteIntensity) * w;
            s.vignetteSmoothness += (vg.smoothness - s.vignetteSmoothness) * w;
            s.vignetteColor = glm::mix(s.vignetteColor, vg.color, w);
            s.vignetteCenter = glm::mix(s.vignetteCenter, vg.center, w);
        }
    }
    return s;
}

}  // namespace vk
