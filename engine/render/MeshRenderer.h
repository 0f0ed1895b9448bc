#pragma once
// Draws a mesh with a material at its object's transform. Renderers that share the mesh and the
// material object are drawn together in one instanced call.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vk {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), sharedMaterial_(std::move(material)) {}
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    const std::shared_ptr<Material>& SharedMaterial() const { return sharedMaterial_; }
    // Replaces the material (and drops this renderer's own copy, if it made one).
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of the material, made from the shared one on first use; changing
    // it changes only this renderer (which then draws in its own batch).
    Material& MaterialInstance();
    bool HasMaterialInstance() const { return ownsInstance_; }

    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }

    // Enabled, on an active object, with a mesh and a material.
    bool IsVisible() const;
    RenderBounds WorldBounds() const;
    // The object's local-to-world matrix, kept until its transform changes.
    const glm::mat4& WorldMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

    // Every enabled renderer (render system use).
    static const std::vector<MeshRenderer*>& All();

private:
    std::shared_ptr<Material> sharedMaterial_;
    MaterialPropertyBlock block_;
    bool ownsInstance_ = false;
    mutable glm::mat4 world_{1.0f};
    mutable unsigned long long worldVersion_ = 0;
};

}  // namespace vk
