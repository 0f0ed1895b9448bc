/*
 * Builds the battlefield's floor and see-through walls as meshes with materials made in code.
 * BuildFloor hangs a plane under the ground object, while BuildAirWalls collects four panels in
 * one mesh, so the band needs a single renderer. AddPanel appends the geometry and StripeTexture
 * supplies the pattern that the wall material tints. Both materials sit in static caches that
 * outlast the call.
 */
#include "content/scenes/battle_models.h"

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SharedCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"

namespace content::battle_model {
namespace {

// A wall 90 units long shows the texture 22.5 times, one of 140 units 35 times.
constexpr float kStripeRepeat = 4.0f;   // units of wall per texture repeat
constexpr int kTextureSize = 64;

// Diagonal stripes, bright and faint, on white: the material tints them.
std::shared_ptr<vk::render::Texture2D> StripeTexture() {
    std::vector<std::uint8_t> rgba(size_t(kTextureSize * kTextureSize * 4));
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Bands are 8 texels wide and the pattern recurs every 16. As 64 is a multiple of 16,
            // the texture repeats without a seam; changing either number can break that.
            const bool stripe = ((x + y) / 8) % 2 == 0;
            const size_t i = size_t((y * kTextureSize + x) * 4);
            rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
            // The stripes differ in alpha alone, so the colour comes entirely from the material.
            rgba[i + 3] = stripe ? 150 : 50;
        }
    return std::make_shared<vk::render::Texture2D>(kTextureSize, kTextureSize, std::move(rgba));
}

// A quad from `corner` along `along` and `up`, with both faces, u running in wall units.
void AddPanel(vk::Mesh& mesh, const glm::vec3& corner, const glm::vec3& along, const glm::vec3& up) {
    // The order of the cross product matters: with the corners passed by BuildAirWalls, the first
    // face's normal points into the field. For the north wall, up crossed with +x gives -z.
    const glm::vec3 normal = glm::normalize(glm::cross(up, along));
    const float u = glm::length(along) / kStripeRepeat;
    const glm::vec3 p[4] = {corner, corner + up, corner + along, corner + along + up};
    const glm::vec2 uv[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {u, 0.0f}, {u, 1.0f}};
    for (int side = 0; side < 2; ++side) {
        // Indices count from the vertices already in the mesh, so panels can be appended one after
        // another. The two faces need four vertices each because their normals are opposite.
        const auto base = std::uint32_t(mesh.vertices.size());
        for (int i = 0; i < 4; ++i) mesh.vertices.push_back({p[i], side == 0 ? normal : -normal, uv[i]});
        // Both triangles wind so that their own cross product agrees with the normal; the back
        // list swaps two corners to turn them round.
        const std::uint32_t front[6] = {0, 1, 2, 2, 1, 3};
        const std::uint32_t back[6] = {0, 2, 1, 2, 3, 1};
        for (std::uint32_t k : side == 0 ? front : back) mesh.indices.push_back(base + k);
    }
}

}  // namespace

void BuildFloor(vk::GameObject& ground, const glm::vec2& size) {
    static vk::SharedCache<std::shared_ptr<vk::Material>> material(
        [] { return vk::Material::Make({0.45f, 0.50f, 0.36f, 1.0f}); });
    vk::GameObject& floor = vk::GameObject::Create("Floor", &ground.transform());
    floor.AddComponent<vk::MeshRenderer>(vk::Mesh::Plane(size, 8), material.Get()).castShadows = false;
}

void BuildAirWalls(vk::GameObject& walls, const glm::vec2& size, float height) {
    static vk::SharedCache<std::shared_ptr<vk::Material>> wallMaterial([] {
        auto m = vk::Material::Make({0.45f, 0.80f, 1.0f, 0.55f}, vk::Shading::Unlit);
        m->name = "Air Wall";
        m->blend = vk::BlendMode::Transparent;
        m->mainTexture = StripeTexture();
        return m;
    });
    const auto& material = wallMaterial.Get();
    auto mesh = std::make_shared<vk::Mesh>();
    mesh->name = "Air Walls";
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const glm::vec3 up{0.0f, height, 0.0f};
    // Each panel starts at the corner on its left as seen from inside the field. Reversing a start
    // and its direction would turn the first face outwards.
    AddPanel(*mesh, {-hx, 0.0f, hz}, {size.x, 0.0f, 0.0f}, up);    // north
    AddPanel(*mesh, {hx, 0.0f, -hz}, {-size.x, 0.0f, 0.0f}, up);   // south
    AddPanel(*mesh, {hx, 0.0f, hz}, {0.0f, 0.0f, -size.y}, up);    // east
    AddPanel(*mesh, {-hx, 0.0f, -hz}, {0.0f, 0.0f, size.y}, up);   // west
    // Called once the last panel is in, since the vertices and indices were written directly into
    // the mesh.
    mesh->MarkChanged();
    auto& renderer = walls.AddComponent<vk::MeshRenderer>(mesh, material);
    renderer.castShadows = false;
    renderer.receiveShadows = false;
}

}  // namespace content::battle_model
