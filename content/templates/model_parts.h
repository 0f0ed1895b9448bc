#pragma once
// The building blocks of the composed low-poly models: empty nodes, primitive parts, particle
// bursts and shared materials.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"

namespace content::model {

// An empty object at a local position and rotation (Euler degrees).
vk::GameObject& Node(const std::string& name, vk::Transform& parent, const glm::vec3& position,
                     const glm::vec3& euler = glm::vec3(0.0f));
// A visible part: a primitive scaled to `size` under its own object.
vk::GameObject& Part(const std::string& name, vk::Transform& parent, vk::PrimitiveType shape,
                     const glm::vec3& position, const glm::vec3& size, const std::shared_ptr<vk::Material>& material,
                     const glm::vec3& euler = glm::vec3(0.0f), bool castShadows = true);
// A one-shot burst of `count` particles (lifetime, speed and size vary down to 60, 50 and 60 %).
vk::ParticleSystem& Burst(vk::GameObject& o, const std::shared_ptr<vk::Material>& material, int count, float speed,
                          float lifetime, float size, bool playOnAwake);
// One material per colour, shared by every model that asks for it, so that they draw in one batch.
std::shared_ptr<vk::Material> SharedMaterial(const glm::vec4& colour);

}  // namespace content::model
