#include "content/scenes/battle_models.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::battle_model {

void BuildFloor(vk::GameObject& ground, const glm::vec2& size) {
    static const auto material = vk::Material::Make({0.45f, 0.50f, 0.36f, 1.0f});
    vk::GameObject& floor = vk::GameObject::Create("Floor", &ground.transform());
    floor.AddComponent<vk::MeshRenderer>(vk::Mesh::Plane(size, 8), material).castShadows = false;
}

void BuildWall(vk::GameObject& wall, const glm::vec3& size) {
    static const auto material = vk::Material::Make({0.55f, 0.58f, 0.62f, 1.0f});
    vk::GameObject& look = vk::GameObject::Create("Look", &wall.transform());
    look.transform().SetLocalScale(size);
    look.AddComponent<vk::MeshRenderer>(vk::Mesh::Primitive(vk::PrimitiveType::Box), material);
}

}  // namespace content::battle_model
