#pragma once
// Surface description shared by renderers, and per-renderer overrides (property blocks).
// Named properties: "_Color" (also "_BaseColor") is the colour, "_EmissionColor" the emission,
// "_MainTex_ST" the texture tiling (x, y) and offset (z, w). Other names are kept and read back
// but the built-in shaders do not use them.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Overlay.h"

namespace vk {

enum class Shading { Lit, Unlit };
enum class BlendMode { Opaque, Transparent, Additive };

class Material {
public:
    std::string name;
    Shading shading = Shading::Lit;
    BlendMode blend = BlendMode::Opaque;
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    // None: plain colour. Pixels run from the image's top row; uv (0, 0) is its bottom left.
    std::shared_ptr<render::Texture2D> mainTexture;
    glm::vec2 mainTextureScale{1.0f};
    glm::vec2 mainTextureOffset{0.0f};

    Material() = default;
    explicit Material(const glm::vec4& c, Shading s = Shading::Lit) : shading(s), color(c) {}
    static std::shared_ptr<Material> Make(const glm::vec4& c, Shading s = Shading::Lit);
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    void SetColor(std::string_view property, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

private:
    std::map<std::string, glm::vec4, std::less<>> extraColors_;
    std::map<std::string, float, std::less<>> extraFloats_;
};

// Values that override a material for one renderer without copying the material, so renderers
// with different blocks still draw in one batch.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, const glm::vec4& value);
    void SetVector(std::string_view property, const glm::vec4& value) { SetColor(property, value); }
    void SetFloat(std::string_view property, float value);
    bool HasColor(std::string_view property) const;
    bool HasFloat(std::string_view property) const;
    glm::vec4 GetColor(std::string_view property) const;   // 0 when unset
    float GetFloat(std::string_view property) const;       // 0 when unset
    bool IsEmpty() const { return colors_.empty() && floats_.empty(); }
    void Clear();
    // The colour ("_Color", else "_BaseColor") and emission overrides, or none (renderer use).
    const glm::vec4* MainColor() const { return hasColor_ ? &color_ : (hasBase_ ? &base_ : nullptr); }
    const glm::vec4* Emission() const { return hasEmission_ ? &emission_ : nullptr; }

private:
    bool hasColor_ = false, hasBase_ = false, hasEmission_ = false;
    glm::vec4 color_{0.0f}, base_{0.0f}, emission_{0.0f};
    std::map<std::string, glm::vec4, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace vk
