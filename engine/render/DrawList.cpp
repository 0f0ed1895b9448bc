#include "engine/render/DrawList.h"

#include <algorithm>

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

void DrawList::Add(const MeshRenderer& r, const glm::mat4& model) {
    const Mesh* mesh = r.mesh.get();
    const Material* mat = r.SharedMaterial().get();
    // Renderers of one kind tend to come in runs: skip the lookup while the pair repeats.
    if (!(last_ == Key{mesh, mat})) {
        auto [it, fresh] = index_.try_emplace(Key{mesh, mat}, used_);
        last_ = Key{mesh, mat};
        lastIndex_ = it->second;
        if (fresh) {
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
    if (direction.y < -1e-3f)
        length = std::clamp((center.y + extents.y + kBelowGround) / -direction.y, 0.0f, kLongest);
    const glm::vec3 sweep = direction * length * 0.5f;
    center += sweep;
    extents += glm::abs(sweep) + kMargin;
}

}  // namespace

void DrawList::Build(const glm::vec3& cameraPosition, const Frustum* view, const Frustum* shadow,
                     const glm::vec3* shadowDirection) {
    index_.clear();
    used_ = 0;
    last_ = Key{nullptr, nullptr};
    casterIndex_.clear();
    castersUsed_ = 0;
    lastCaster_ = nullptr;
    for (const MeshRenderer* r : MeshRenderer::All()) {
        if (!r->IsVisible()) continue;
        const glm::mat4& model = r->WorldMatrix();
        const bool mayCast = shadow && r->castShadows && r->SharedMaterial()->blend == BlendMode::Opaque;
        if (!view && !mayCast) {
            Add(*r, model);
            continue;
        }
        glm::vec3 center, extents;
        TransformBox(model, r->mesh->LocalBounds(), center, extents);
        if (!view || view->Intersects(center, extents)) Add(*r, model);
        if (mayCast && shadow->Intersects(center, extents)) {
            if (view && shadowDirection) {
                ShadowSweep(*shadowDirection, center, extents);
                if (!view->Intersects(center, extents)) continue;
            }
            AddCaster(r->mesh.get(), model);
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
        std::swap(b, b.material->blend == BlendMode::Opaque ? opaque[o++] : transparent[t++]);
    }
    shadowCasters.resize(castersUsed_);
    for (size_t i = 0; i < castersUsed_; ++i) std::swap(casters_[i], shadowCasters[i]);

    // Far to near; batches as far away keep their build order.
    order_.clear();
    for (size_t i = 0; i < transparent.size(); ++i) {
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
    for (const Outline* o : Outline::All()) {
        if (!o->IsAlive() || !o->gameObject().ActiveInHierarchy() || o->width <= 0.0f) continue;
        for (const MeshRenderer* r : o->gameObject().GetComponentsInChildren<MeshRenderer>())
            if (r->IsVisible()) outlines.push_back({r->mesh.get(), r->WorldMatrix(), o->color, o->width});
    }
}

}  // namespace vk::render
