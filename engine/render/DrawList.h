#pragma once
// The CPU side of a frame: every visible renderer grouped into one batch per mesh-material pair,
// with a per-instance matrix and the colours of its property block.
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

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
    bool castShadows = false;   // any instance casts
    std::vector<InstanceData> instances;
    std::vector<bool> casts;    // per instance
};

struct OutlineItem {
    const Mesh* mesh;
    glm::mat4 model;
    glm::vec4 color;
    float width;
};

class DrawList {
public:
    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;   // sorted far to near by their first instance
    std::vector<OutlineItem> outlines;

    // Rebuilds from every enabled renderer; storage is reused between frames.
    void Build(const glm::vec3& cameraPosition);
    size_t BatchCount() const { return opaque.size() + transparent.size(); }
    size_t InstanceCount() const;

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
    void Add(const MeshRenderer& r);
    std::unordered_map<Key, size_t, KeyHash> index_;   // batch of each pair in all_
    std::vector<DrawBatch> all_;
    size_t used_ = 0;
    Key last_{nullptr, nullptr};
    size_t lastIndex_ = 0;
};

}  // namespace vk::render
