#pragma once
// The CPU side of a camera's frame: every visible renderer inside the camera's view grouped into
// one batch per mesh-material pair, with a per-instance matrix and the colours of its property
// block; and the shadow casters inside the shadow map's volume, one batch per mesh.
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vk {
class MeshRenderer;
}

namespace vk::render {

struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;      // material colour or the block's "_Color"
    glm::vec4 emission;   // rgb; a = 1 when the renderer receives shadows
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::vector<InstanceData> instances;
};

// Depth needs only the shape: casters of one mesh draw together whatever their materials.
struct ShadowBatch {
    const Mesh* mesh = nullptr;
    std::vector<glm::mat4> models;
};

struct OutlineItem {
    const Mesh* mesh;
    glm::mat4 model;
    glm::vec4 color;
    float width;
};

// How big things come out where they are drawn: with it, a renderer whose mesh has stand-ins
// (Mesh::lods) is drawn with the coarsest one good at its size on screen, and cast into the
// shadow map with the one good at its size there.
struct DetailScale {
    glm::mat4 viewProj{1.0f};
    float viewPixels = 0.0f;       // the screen's height
    glm::mat4 shadowViewProj{1.0f};
    float shadowPixels = 0.0f;     // the shadow map's side
};

class DrawList {
public:
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;   // sorted far to near by their first instance
    std::vector<ShadowBatch> shadowCasters;   // opaque renderers that cast shadows
    std::vector<OutlineItem> outlines;

    // Rebuilds from every enabled renderer; storage is reused between frames. Renderers outside
    // `view` are left out (none: every renderer is in); shadow casters are gathered only with a
    // `shadow` volume, and only those inside it. With a `view` and the light's direction
    // (`shadowDirection`, the way the light travels), a caster is kept only where its shadow, down
    // to the ground, can fall inside the view. With a `detail` scale, small renderers are drawn
    // and cast with their meshes' stand-ins.
    void Build(const glm::vec3& cameraPosition, const Frustum* view = nullptr, const Frustum* shadow = nullptr,
               const glm::vec3* shadowDirection = nullptr, const DetailScale* detail = nullptr);
    size_t BatchCount() const { return opaque.size() + transparent.size(); }
    size_t InstanceCount() const;
    size_t ShadowCasterCount() const;

private:
    struct Key {
        const Mesh* mesh;
        const Material* material;
        bool operator==(const Key& o) const { return mesh == o.mesh && material == o.material; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.mesh) * 31u ^ std::hash<const void*>()(k.material);
        }
    };
    void Add(const MeshRenderer& r, const Mesh* mesh, const glm::mat4& model);
    void AddCaster(const Mesh* mesh, const glm::mat4& model);
    std::unordered_map<Key, size_t, KeyHash> index_;   // batch of each pair in all_
    std::vector<DrawBatch> all_;
    size_t used_ = 0;
    Key last_{nullptr, nullptr};
    size_t lastIndex_ = 0;
    std::unordered_map<const Mesh*, size_t> casterIndex_;   // batch of each mesh in casters_
    std::vector<ShadowBatch> casters_;
    size_t castersUsed_ = 0;
    const Mesh* lastCaster_ = nullptr;
    size_t lastCasterIndex_ = 0;
    std::vector<std::pair<float, size_t>> order_;   // transparent sort: distance, place in build order
    std::vector<DrawBatch> sorted_;
};

}  // namespace vk::render
