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

void DrawList::Add(const MeshRenderer& r) {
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
            b.castShadows = false;
            b.instances.clear();
            b.casts.clear();
        }
    }
    DrawBatch& b = all_[lastIndex_];
    const MaterialPropertyBlock& block = r.PropertyBlock();
    InstanceData d;
    d.model = r.WorldMatrix();
    d.color = mat->color;
    glm::vec3 emission = mat->emission;
    if (const glm::vec4* c = block.MainColor()) d.color = *c;
    if (const glm::vec4* e = block.Emission()) emission = glm::vec3(*e);
    d.emission = glm::vec4(emission, r.receiveShadows ? 1.0f : 0.0f);
    b.instances.push_back(d);
    b.casts.push_back(r.castShadows);
    b.castShadows = b.castShadows || r.castShadows;
}

void DrawList::Build(const glm::vec3& cameraPosition) {
    index_.clear();
    used_ = 0;
    last_ = Key{nullptr, nullptr};
    for (const MeshRenderer* r : MeshRenderer::All())
        if (r->IsVisible()) Add(*r);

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
    auto distance = [&](const DrawBatch& b) {
        glm::vec3 p(b.instances.front().model[3]);
        return glm::dot(p - cameraPosition, p - cameraPosition);
    };
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const DrawBatch& a, const DrawBatch& b) { return distance(a) > distance(b); });

    outlines.clear();
    for (const Outline* o : Outline::All()) {
        if (!o->IsAlive() || !o->gameObject().ActiveInHierarchy() || o->width <= 0.0f) continue;
        for (const MeshRenderer* r : o->gameObject().GetComponentsInChildren<MeshRenderer>())
            if (r->IsVisible()) outlines.push_back({r->mesh.get(), r->WorldMatrix(), o->color, o->width});
    }
}

}  // namespace vk::render
