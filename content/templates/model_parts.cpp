#include "content/templates/model_parts.h"

#include <utility>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace content::model {

vk::GameObject& Node(const std::string& name, vk::Transform& parent, const glm::vec3& position,
                     const glm::vec3& euler) {
    vk::GameObject& o = vk::GameObject::Create(name, &parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    return o;
}

vk::GameObject& Part(const std::string& name, vk::Transform& parent, vk::PrimitiveType shape,
                     const glm::vec3& position, const glm::vec3& size, const std::shared_ptr<vk::Material>& material,
                     const glm::vec3& euler, bool castShadows) {
    vk::GameObject& o = Node(name, parent, position, euler);
    o.transform().SetLocalScale(size);
    o.AddComponent<vk::MeshRenderer>(vk::Mesh::Primitive(shape), material).castShadows = castShadows;
    return o;
}

std::shared_ptr<vk::Material> SharedMaterial(const glm::vec4& colour) {
    static std::vector<std::pair<glm::vec4, std::shared_ptr<vk::Material>>> made;
    for (auto& [c, m] : made)
        if (c == colour) return m;
    made.emplace_back(colour, vk::Material::Make(colour));
    return made.back().second;
}

}  // namespace content::model
