/*
 * Routes named properties to where they are stored. A material maps the built-in names onto its
 * public fields, so a value set by name and one set through the field are the same, and keeps
 * other names in two maps. A property block puts all names in its maps and also mirrors the colour
 * and emission names into flagged members, which MainColor and Emission read without a lookup.
 */
#include "engine/render/Material.h"

namespace vk {
namespace {
bool IsColor(std::string_view p) { return p == "_Color" || p == "_BaseColor"; }
bool IsEmission(std::string_view p) { return p == "_EmissionColor"; }
bool IsTilingOffset(std::string_view p) { return p == "_MainTex_ST" || p == "_BaseMap_ST"; }
}  // namespace

std::shared_ptr<Material> Material::Make(const glm::vec4& c, Shading s) { return std::make_shared<Material>(c, s); }

void Material::SetColor(std::string_view p, const glm::vec4& v) {
    if (IsColor(p)) color = v;
    else if (IsEmission(p)) emission = glm::vec3(v);
    else if (IsTilingOffset(p)) {
        // Setting (2, 3, 0.5, 0) gives scale (2, 3) and offset (0.5, 0).
        mainTextureScale = {v.x, v.y};
        mainTextureOffset = {v.z, v.w};
    } else {
        // The maps compare with std::less<>, so find takes the string_view directly and a
        // std::string is built only for a new name.
        auto it = extraColors_.find(p);
        if (it != extraColors_.end()) it->second = v;
        else extraColors_.emplace(std::string(p), v);
    }
}

glm::vec4 Material::GetColor(std::string_view p) const {
    if (IsColor(p)) return color;
    // Emission keeps no alpha, so w reads back as 1 whatever was set.
    if (IsEmission(p)) return glm::vec4(emission, 1.0f);
    if (IsTilingOffset(p)) return {mainTextureScale, mainTextureOffset};
    auto it = extraColors_.find(p);
    return it != extraColors_.end() ? it->second : glm::vec4(0.0f);
}

void Material::SetFloat(std::string_view p, float v) {
    auto it = extraFloats_.find(p);
    if (it != extraFloats_.end()) it->second = v;
    else extraFloats_.emplace(std::string(p), v);
}

float Material::GetFloat(std::string_view p) const {
    auto it = extraFloats_.find(p);
    return it != extraFloats_.end() ? it->second : 0.0f;
}

bool Material::HasProperty(std::string_view p) const {
    // Built-in names count as present even when never set; other names only once stored.
    return IsColor(p) || IsEmission(p) || IsTilingOffset(p) || extraColors_.count(p) || extraFloats_.count(p);
}

void MaterialPropertyBlock::SetColor(std::string_view p, const glm::vec4& v) {
    // The two colour names stay separate here, unlike in Material, so "_Color" wins in MainColor
    // whichever was set last.
    if (p == "_Color") hasColor_ = true, color_ = v;
    else if (p == "_BaseColor") hasBase_ = true, base_ = v;
    else if (p == "_EmissionColor") hasEmission_ = true, emission_ = v;
    auto it = colors_.find(p);
    if (it != colors_.end()) it->second = v;
    else colors_.emplace(std::string(p), v);
}
void MaterialPropertyBlock::SetFloat(std::string_view p, float v) {
    auto it = floats_.find(p);
    if (it != floats_.end()) it->second = v;
    else floats_.emplace(std::string(p), v);
}
bool MaterialPropertyBlock::HasColor(std::string_view p) const { return colors_.count(p) > 0; }
bool MaterialPropertyBlock::HasFloat(std::string_view p) const { return floats_.count(p) > 0; }
glm::vec4 MaterialPropertyBlock::GetColor(std::string_view p) const {
    auto it = colors_.find(p);
    return it != colors_.end() ? it->second : glm::vec4(0.0f);
}
float MaterialPropertyBlock::GetFloat(std::string_view p) const {
    auto it = floats_.find(p);
    return it != floats_.end() ? it->second : 0.0f;
}
void MaterialPropertyBlock::Clear() {
    // Clearing the flags is enough to retire the mirrored values, since the accessors return null
    // without them.
    hasColor_ = hasBase_ = hasEmission_ = false;
    colors_.clear();
    floats_.clear();
}

}  // namespace vk
