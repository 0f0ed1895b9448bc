/*
 * Makes the pieces that models are composed of and keeps the paint they share. Node creates a
 * child object and places it; Part builds on Node and adds a scale and a mesh renderer. Burst sets
 * up a particle system on an object the caller already has, and SharedMaterial looks a colour up
 * in a cache that outlives the call.
 */
#include "content/templates/model_parts.h"

#include <utility>
#include <vector>

#include "engine/core/SharedCache.h"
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
    // The scale sits on the part's own object, so a child hung under it would be stretched too;
    // use a plain Node as the parent of a group.
    o.transform().SetLocalScale(size);
    o.AddComponent<vk::MeshRenderer>(vk::Mesh::Primitive(shape), material).castShadows = castShadows;
    return o;
}

vk::ParticleSystem& Burst(vk::GameObject& o, const std::shared_ptr<vk::Material>& material, int count, float speed,
                          float lifetime, float size, bool playOnAwake) {
    auto& ps = o.AddComponent<vk::ParticleSystem>();
    ps.duration = lifetime;
    ps.loop = false;
    ps.playOnAwake = playOnAwake;
    ps.startLifetime = vk::MinMax(lifetime * 0.6f, lifetime);
    ps.startSpeed = vk::MinMax(speed * 0.5f, speed);
    ps.startSize = vk::MinMax(size * 0.6f, size);
    ps.maxParticles = count * 2;
    ps.emission.rateOverTime = 0.0f;
    ps.emission.bursts = {vk::ParticleBurst{0.0f, count}};
    ps.sizeOverLifetime.enabled = true;
    ps.colorOverLifetime.enabled = true;
    ps.material = material;
    return ps;
}

std::shared_ptr<vk::Material> SharedMaterial(const glm::vec4& colour) {
    static vk::SharedCache<std::vector<std::pair<glm::vec4, std::shared_ptr<vk::Material>>>> cache;
    auto& made = cache.Get();
    // The match is exact on all four floats, so a slightly different colour gets a material of its
    // own.
    for (auto& [c, m] : made)
        if (c == colour) return m;
    made.emplace_back(colour, vk::Material::Make(colour));
    return made.back().second;
}

}  // namespace content::model
