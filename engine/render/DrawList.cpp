/*
 * Turns the visible mesh renderers into instanced batches for one camera. Build sends each
 * renderer through Add and AddCaster, which fill two pools (all_ and casters_), then swaps the
 * filled batches out into the public lists and takes last frame's batches back in. used_ and
 * castersUsed_ mark how much of each pool belongs to the current build; entries past them are
 * stale. The batches point at meshes and materials without owning them, so a list must be drawn
 * while those still exist.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"

namespace vk::render {

size_t DrawList::InstanceCount() const {
    size_t n = 0;
    for (const auto& b : opaque) n += b.instances.size();
    for (const auto& b : transparent) n += b.instances.size();
    return n;
}

size_t DrawList::ShadowCasterCount() const {
    size_t n = 0;
    for (const auto& b : shadowCasters) n += b.models.size();
    return n;
}

void DrawList::Add(const MeshRenderer& r, const Mesh* mesh, const glm::mat4& model) {
    const Material* mat = r.SharedMaterial().get();
    // Renderers of one kind tend to come in runs: skip the lookup while the pair repeats.
    if (!(last_ == Key{mesh, mat})) {
        // A new pair is mapped to the next free slot; a known pair keeps its slot, and used_ does
        // not move.
        auto [it, fresh] = index_.try_emplace(Key{mesh, mat}, used_);
        last_ = Key{mesh, mat};
        lastIndex_ = it->second;
        if (fresh) {
            // The pool grows only when its slots are used up. A recycled slot still holds old
            // instances, so it is cleared, which keeps its capacity.
            if (used_ == all_.size()) all_.emplace_back();
            DrawBatch& b = all_[used_++];
            b.mesh = mesh;
            b.material = mat;
            b.instances.clear();
        }
    }
    DrawBatch& b = all_[lastIndex_];
    const MaterialPropertyBlock& block = r.PropertyBlock();
    InstanceData d;
    d.model = model;
    d.color = mat->color;
    glm::vec3 emission = mat->emission;
    // The property block overrides the material per instance, so renderers with different colours
    // still share a batch.
    if (const glm::vec4* c = block.MainColor()) d.color = *c;
    if (const glm::vec4* e = block.Emission()) emission = glm::vec3(*e);
    d.emission = glm::vec4(emission, r.receiveShadows ? 1.0f : 0.0f);
    b.instances.push_back(d);
}

void DrawList::AddCaster(const Mesh* mesh, const glm::mat4& model) {
    if (mesh != lastCaster_) {
        auto [it, fresh] = casterIndex_.try_emplace(mesh, castersUsed_);
        lastCaster_ = mesh;
        lastCasterIndex_ = it->second;
        if (fresh) {
            if (castersUsed_ == casters_.size()) casters_.emplace_back();
            ShadowBatch& b = casters_[castersUsed_++];
            b.mesh = mesh;
            b.models.clear();
        }
    }
    casters_[lastCasterIndex_].models.push_back(model);
}

namespace {

// The box a caster's shadow can fill: the caster's box swept along the light down to a little below
// the ground (y = 0), grown by a margin that covers the shadow filter's reach.
void ShadowSweep(const glm::vec3& direction, glm::vec3& center, glm::vec3& extents) {
    constexpr float kBelowGround = 1.0f, kMargin = 0.5f, kLongest = 100.0f;
    float length = kLongest;
    // A box centred at y = 1 with half height 1, under a light with direction.y = -0.5, sweeps (1
    // + 1 + 1) / 0.5 = 6 units. A level or rising light never reaches the ground and takes the
    // longest sweep.
    if (direction.y < -1e-3f)
        length = std::clamp((center.y + extents.y + kBelowGround) / -direction.y, 0.0f, kLongest);
    const glm::vec3 sweep = direction * length * 0.5f;
    center += sweep;
    extents += glm::abs(sweep) + kMargin;
}

// Pixels that one unit of a renderer's own space spans along its most stretched axis, at
// `center`, seen through `viewProj` on a target `height` pixels high.
struct SizeOnTarget {
    glm::vec4 depth{0.0f, 0.0f, 0.0f, 1.0f};   // the clip w row
    float scale = 0.0f;                       // pixels per unit at w = 1 (clip space is 2 high)
    SizeOnTarget() = default;
    // The clip y row's length is the zoom: at a 60 degree vertical angle and 1080 pixels it gives
    // 1.732 * 540, about 935 pixels per unit at w = 1.
    SizeOnTarget(const glm::mat4& viewProj, float height)
        : depth(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]),
          scale(glm::length(glm::vec3(viewProj[0][1], viewProj[1][1], viewProj[2][1])) * height * 0.5f) {}
    float Pixels(const glm::mat4& model, const glm::vec3& center) const {
        const float w = glm::dot(depth, glm::vec4(center, 1.0f));
        const float stretch = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                        glm::length(glm::vec3(model[2]))});
        // At or behind the eye the size has no meaning, so it counts as endlessly large.
        return w > 1e-4f ? stretch * scale / w : std::numeric_limits<float>::infinity();
    }
};

}  // namespace

void DrawList::Build(const glm::vec3& cameraPosition, const Frustum* view, const Frustum* shadow,
                     const glm::vec3* shadowDirection, const DetailScale* detail) {
    index_.clear();
    used_ = 0;
    // The remembered pair must go too, or its lastIndex_ would point into the previous build's
    // slots.
    last_ = Key{nullptr, nullptr};
    casterIndex_.clear();
    castersUsed_ = 0;
    lastCaster_ = nullptr;
    const SizeOnTarget onScreen = detail ? SizeOnTarget(detail->viewProj, detail->viewPixels) : SizeOnTarget();
    const SizeOnTarget inShadow = detail ? SizeOnTarget(detail->shadowViewProj, detail->shadowPixels) : SizeOnTarget();
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!r->IsVisible()) continue;
        const glm::mat4& model = r->WorldMatrix();
        const Mesh* mesh = r->mesh.get();
        const bool mayCast = shadow && r->castShadows && r->SharedMaterial()->blend == BlendMode::Opaque;
        const bool standIns = detail && !mesh->lods.empty();
        // With nothing to test and no size to measure, the world box is not needed.
        if (!view && !mayCast && !standIns) {
            Add(*r, mesh, model);
            continue;
        }
        glm::vec3 center, extents;
        TransformBox(model, mesh->LocalBounds(), center, extents);
        // A renderer outside the view goes on to the caster test, since its shadow may still fall
        // inside.
        if (!view || view->Intersects(center, extents))
            Add(*r, standIns ? mesh->ForSize(onScreen.Pixels(model, center)) : mesh, model);
        if (mayCast && shadow->Intersects(center, extents)) {
            const Mesh* caster = standIns ? mesh->ForSize(inShadow.Pixels(model, center)) : mesh;
            if (view && shadowDirection) {
                // This overwrites center and extents with the swept box, so the tests and size
                // measurements of the renderer itself have to come before it.
                ShadowSweep(*shadowDirection, center, extents);
                if (!view->Intersects(center, extents)) continue;
            }
            AddCaster(caster, model);
        }
    }

    // Swapping (not copying) keeps every batch's storage in circulation from frame to frame.
    size_t nOpaque = 0;
    for (size_t i = 0; i < used_; ++i) nOpaque += all_[i].material->blend == BlendMode::Opaque;
    opaque.resize(nOpaque);
    transparent.resize(used_ - nOpaque);
    size_t o = 0, t = 0;
    for (size_t i = 0; i < used_; ++i) {
        DrawBatch& b = all_[i];
        // The target is chosen while b still holds this build's batch; afterwards b holds an old
        // one.
        std::swap(b, b.material->blend == BlendMode::Opaque ? opaque[o++] : transparent[t++]);
    }
    shadowCasters.resize(castersUsed_);
    for (size_t i = 0; i < castersUsed_; ++i) std::swap(casters_[i], shadowCasters[i]);

    // Far to near; batches as far away keep their build order.
    order_.clear();
    for (size_t i = 0; i < transparent.size(); ++i) {
        // A live batch has at least one instance, so front() is valid. Squared distance sorts the
        // same as distance.
        glm::vec3 d = glm::vec3(transparent[i].instances.front().model[3]) - cameraPosition;
        order_.emplace_back(glm::dot(d, d), i);
    }
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    sorted_.resize(transparent.size());
    for (size_t k = 0; k < order_.size(); ++k) std::swap(sorted_[k], transparent[order_[k].second]);
    transparent.swap(sorted_);

    outlines.clear();
    // Outlines are not tested against the view volume.
    for (const Outline* o : Outline::All()) {
        if (!o->IsAlive() || !o->gameObject().ActiveInHierarchy() || o->width <= 0.0f) continue;
        for (const MeshRenderer* r : o->gameObject().GetComponentsInChildren<MeshRenderer>())
            if (r->IsVisible()) outlines.push_back({r->mesh.get(), r->WorldMatrix(), o->color, o->width});
    }
}

}  // namespace vk::render
