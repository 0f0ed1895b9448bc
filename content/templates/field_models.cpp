/*
 * Builds the pick-ups, houses and props from primitive parts in local coordinates, with the ground
 * at y 0. The pick-ups share one base, a ring on the ground and an enlarged model node above it,
 * and add their own parts to that node. A house exists in two forms computed from the same look,
 * whole and as a grid of blocks, so their walls and roof edges must keep agreeing if one is to
 * replace the other. Only the block builder returns data, since its caller needs a box for each
 * block.
 */
#include "content/templates/field_models.h"

#include <memory>
#include <string>

#include "content/templates/model_parts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SharedCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::field_model {

using model::Node;
using model::Part;
using model::SharedMaterial;

namespace {

using vk::GameObject;
using vk::PrimitiveType;
using vk::Transform;

// Lit, so the shape still reads from the battle camera, with a glow of its own.
std::shared_ptr<vk::Material> Glowing(const glm::vec4& colour, const glm::vec3& emission) {
    auto m = vk::Material::Make(colour);
    m->emission = emission;
    return m;
}

struct Palette {
    std::shared_ptr<vk::Material> heart = Glowing({1.0f, 0.2f, 0.25f, 1.0f}, {0.45f, 0.05f, 0.08f});
    std::shared_ptr<vk::Material> kit = vk::Material::Make({0.95f, 0.95f, 0.95f, 1.0f});
    std::shared_ptr<vk::Material> gold = Glowing({1.0f, 0.8f, 0.2f, 1.0f}, {0.45f, 0.3f, 0.05f});
    std::shared_ptr<vk::Material> shield = Glowing({0.3f, 0.6f, 1.0f, 1.0f}, {0.08f, 0.2f, 0.45f});
    std::shared_ptr<vk::Material> rim = vk::Material::Make({0.8f, 0.85f, 0.9f, 1.0f});
    std::shared_ptr<vk::Material> ring = Glowing({1.0f, 1.0f, 1.0f, 0.5f}, {0.4f, 0.4f, 0.4f});
    std::shared_ptr<vk::Material> glass = vk::Material::Make({0.25f, 0.35f, 0.45f, 1.0f});
    std::shared_ptr<vk::Material> door = vk::Material::Make({0.35f, 0.22f, 0.14f, 1.0f});
    std::shared_ptr<vk::Material> bark = vk::Material::Make({0.40f, 0.28f, 0.18f, 1.0f});
    std::shared_ptr<vk::Material> leaves = vk::Material::Make({0.30f, 0.52f, 0.25f, 1.0f});
    std::shared_ptr<vk::Material> needles = vk::Material::Make({0.20f, 0.40f, 0.25f, 1.0f});
    std::shared_ptr<vk::Material> stone = vk::Material::Make({0.52f, 0.52f, 0.50f, 1.0f});
    std::shared_ptr<vk::Material> wood = vk::Material::Make({0.62f, 0.46f, 0.26f, 1.0f});
    std::shared_ptr<vk::Material> drum = vk::Material::Make({0.45f, 0.30f, 0.20f, 1.0f});

    // The body runs after the member initialisers, so the ring's material already exists here. Its
    // colour has an alpha of 0.5, which needs the transparent blend mode to show.
    Palette() { ring->blend = vk::BlendMode::Transparent; }
};

const Palette& Colours() {
    static vk::SharedCache<Palette> palette;
    return palette.Get();
}

constexpr float kPickUpHeight = 1.6f;
constexpr float kPickUpScale = 1.7f;   // the models are drawn at 1 and shown larger
constexpr float kRoofThickness = 0.3f;
constexpr float kRoofOverhang = 0.25f;

// The ring hangs on the root and not on the model node, so neither the node's scale nor a motion
// of that node reaches it. Callers place their parts around the returned node's origin, 1.6 above
// the ground, and in units that are shown 1.7 times larger.
GameObject& PickUpBase(GameObject& root) {
    Part("Ring", root.transform(), PrimitiveType::Cylinder, {0.0f, 0.03f, 0.0f}, {2.8f, 0.02f, 2.8f},
         Colours().ring, glm::vec3(0.0f), false);
    GameObject& model = Node("Model", root.transform(), {0.0f, kPickUpHeight, 0.0f});
    model.transform().SetLocalScale(glm::vec3(kPickUpScale));
    return model;
}

}  // namespace

void BuildHeart(GameObject& root) {
    const Palette& c = Colours();
    Transform& m = PickUpBase(root).transform();
    Part("Kit", m, PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.9f, 0.9f, 0.35f}, c.kit);
    // Both bars are 0.4 deep against the kit's 0.35, so the cross stands out by 0.025 on the front
    // and on the back. Where the bars overlap their faces coincide, which does not show because
    // they share one material.
    Part("Cross Bar", m, PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.65f, 0.2f, 0.4f}, c.heart, glm::vec3(0.0f), false);
    Part("Cross Post", m, PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.2f, 0.65f, 0.4f}, c.heart, glm::vec3(0.0f), false);
}

void BuildLevelUp(GameObject& root) {
    const Palette& c = Colours();
    Transform& m = PickUpBase(root).transform();
    // The shaft's top is at -0.2 + 0.3 = 0.1, the height at which the head is placed. Change one
    // and the other must follow.
    Part("Shaft", m, PrimitiveType::Box, {0.0f, -0.2f, 0.0f}, {0.3f, 0.6f, 0.3f}, c.gold);
    Part("Head", m, PrimitiveType::Cone, {0.0f, 0.1f, 0.0f}, {0.9f, 0.6f, 0.9f}, c.gold);
}

void BuildShield(GameObject& root) {
    const Palette& c = Colours();
    Transform& m = PickUpBase(root).transform();
    GameObject& face = Part("Face", m, PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {1.0f, 0.08f, 1.0f}, c.shield);
    // A quarter turn about x stands the flat disc upright, facing along z. The rim gets the same
    // turn; it is wider but thinner than the face, so it shows as a border around it.
    face.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    GameObject& rim = Part("Rim", m, PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {1.15f, 0.05f, 1.15f}, c.rim);
    rim.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // Pushed towards -z, the boss bulges out mainly on that side, the side on which the houses
    // have their doors.
    Part("Boss", m, PrimitiveType::Sphere, {0.0f, 0.0f, -0.06f}, {0.3f, 0.3f, 0.2f}, c.rim, glm::vec3(0.0f), false);
}

void BuildHouse(GameObject& model, const HouseLook& look) {
    const Palette& c = Colours();
    Transform& t = model.transform();
    const glm::vec3 s = look.size;
    // Boxes are placed by their centre, so half the wall height puts the base on the ground.
    Part("Walls", t, PrimitiveType::Box, {0.0f, s.y * 0.5f, 0.0f}, s, SharedMaterial(look.walls));
    // A flat roof slab with a low ridge block on top.
    Part("Roof", t, PrimitiveType::Box, {0.0f, s.y + kRoofThickness * 0.5f, 0.0f},
         {s.x + 2.0f * kRoofOverhang, kRoofThickness, s.z + 2.0f * kRoofOverhang}, SharedMaterial(look.roof));
    // Its underside is at s.y + 0.6 - 0.3, exactly the top of the 0.3 thick slab. The 0.6 is not
    // derived from kRoofThickness, so a thicker slab needs a higher ridge.
    Part("Ridge", t, PrimitiveType::Box, {0.0f, s.y + 0.6f, 0.0f}, {s.x * 0.6f, 0.6f, s.z * 0.6f}, SharedMaterial(look.roof));
    // The centre lies 0.02 outside the wall and the box is 0.06 deep, so it sinks 0.01 into the
    // wall and stands out 0.05. Flush faces would flicker against the wall. The windows use the
    // same offset.
    Part("Door", t, PrimitiveType::Box, {0.0f, 1.0f, -s.z * 0.5f - 0.02f}, {1.0f, 2.0f, 0.06f}, c.door, glm::vec3(0.0f), false);
    for (int side : {-1, 1}) {
        Part("Window", t, PrimitiveType::Box, {side * s.x * 0.3f, s.y * 0.6f, -s.z * 0.5f - 0.02f},
             {0.8f, 0.8f, 0.06f}, c.glass, glm::vec3(0.0f), false);
        Part("Window", t, PrimitiveType::Box, {side * (s.x * 0.5f + 0.02f), s.y * 0.6f, 0.0f}, {0.06f, 0.8f, 0.8f},
             c.glass, glm::vec3(0.0f), false);
    }
}

// The blocks belong to the scene under the set; the result holds plain pointers to them. Walls and
// roof are rebuilt here, while the ridge, door and windows have no counterpart among the blocks.
std::vector<Fragment> BuildHouseFragments(GameObject& set, const HouseLook& look) {
    std::vector<Fragment> out;
    const glm::vec3 s = look.size;
    // At least one block per axis keeps the division below from dividing by zero and ensures a top
    // layer to carry the roof.
    const glm::ivec3 n = glm::max(look.pieces, glm::ivec3(1));
    const glm::vec3 cell = s / glm::vec3(n);
    auto walls = SharedMaterial(look.walls);
    auto roof = SharedMaterial(look.roof);
    // The walls' blocks, with a small gap so they come apart cleanly. The top layer carries the
    // roof in pieces, so a block knocked loose takes its part of the roof along and no roof is
    // left hanging over a gap.
    for (int y = 0; y < n.y; ++y)
        for (int x = 0; x < n.x; ++x)
            for (int z = 0; z < n.z; ++z) {
                // Block centres are relative to the set. For the small house a cell is 1.667 by
                // 1.75 by 1.667, so the first block is at (-1.667, 0.875, -1.667).
                const glm::vec3 centre{-s.x * 0.5f + cell.x * (float(x) + 0.5f), cell.y * (float(y) + 0.5f),
                                       -s.z * 0.5f + cell.z * (float(z) + 0.5f)};
                const glm::vec3 size = cell * 0.96f;
                GameObject& f = Node("Fragment", set.transform(), centre);
                Part("Look", f.transform(), PrimitiveType::Box, glm::vec3(0.0f), size, walls);
                if (y < n.y - 1) {
                    // The reported centre is relative to the block's own object, not to the set,
                    // so it is zero for a plain wall block.
                    out.push_back({&f, glm::vec3(0.0f), size});
                    continue;
                }
                // The roof's piece over this block, reaching past the walls on the outer sides.
                glm::vec2 lo{-cell.x * 0.5f, -cell.z * 0.5f};
                // In these 2D vectors y stands for the z axis.
                glm::vec2 hi{cell.x * 0.5f, cell.z * 0.5f};
                // Separate tests and not else branches, because with a single block along an axis
                // that block is the first and the last and needs the overhang on both sides.
                if (x == 0) lo.x -= kRoofOverhang;
                if (x == n.x - 1) hi.x += kRoofOverhang;
                if (z == 0) lo.y -= kRoofOverhang;
                if (z == n.z - 1) hi.y += kRoofOverhang;
                // The overhang makes the piece lopsided, so its middle shifts outwards. In the
                // small house's first column x runs from -1.083 to 0.833, giving a middle of
                // -0.125. The outer edge lands at -2.75 before the 2% trim, where the intact roof
                // ends.
                const glm::vec2 mid = (lo + hi) * 0.5f;
                const glm::vec2 extent = (hi - lo) * 0.98f;
                Part("Roof", f.transform(), PrimitiveType::Box, {mid.x, cell.y * 0.5f + kRoofThickness * 0.5f, mid.y},
                     {extent.x, kRoofThickness, extent.y}, roof);
                // Raising the centre by half the added height keeps the box's underside where the
                // block's is. For the small house the height is 1.68 + 0.3 = 1.98, centred at
                // 0.15. The overhang is left out of the box.
                out.push_back({&f, {0.0f, kRoofThickness * 0.5f, 0.0f}, size + glm::vec3(0.0f, kRoofThickness, 0.0f)});
            }
    return out;
}

void BuildProp(GameObject& prop, PropKind kind, float scale) {
    const Palette& c = Colours();
    GameObject& model = Node("Model", prop.transform(), glm::vec3(0.0f));
    // Scaling about a node at ground level lets a prop grow upwards without lifting off or
    // sinking.
    model.transform().SetLocalScale(glm::vec3(scale));
    Transform& t = model.transform();
    switch (kind) {
        case PropKind::Tree:
            Part("Trunk", t, PrimitiveType::Cylinder, {0.0f, 1.0f, 0.0f}, {0.35f, 1.0f, 0.35f}, c.bark);
            Part("Crown", t, PrimitiveType::Sphere, {0.0f, 2.8f, 0.0f}, {2.2f, 2.0f, 2.2f}, c.leaves);
            break;
        case PropKind::Pine:
            Part("Trunk", t, PrimitiveType::Cylinder, {0.0f, 0.6f, 0.0f}, {0.3f, 0.6f, 0.3f}, c.bark);
            Part("Lower", t, PrimitiveType::Cone, {0.0f, 1.0f, 0.0f}, {2.0f, 2.2f, 2.0f}, c.needles);
            // The cones are placed 1.4 apart and the lower is 2.2 high, so they overlap and leave
            // no gap in the tree.
            Part("Upper", t, PrimitiveType::Cone, {0.0f, 2.4f, 0.0f}, {1.4f, 1.8f, 1.4f}, c.needles);
            break;
        case PropKind::Rock:
            // Half the height is 0.45 but the centre is at 0.35, so the rock is sunk 0.1 into the
            // ground and does not balance on a point.
            Part("Rock", t, PrimitiveType::Sphere, {0.0f, 0.35f, 0.0f}, {1.6f, 0.9f, 1.2f}, c.stone);
            Part("Chip", t, PrimitiveType::Sphere, {0.7f, 0.2f, 0.3f}, {0.6f, 0.45f, 0.5f}, c.stone);
            break;
        case PropKind::Crate:
            Part("Crate", t, PrimitiveType::Box, {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, c.wood);
            // The small crate's underside is at 1.3 - 0.3 = 1, resting on top of the big one.
            Part("Crate", t, PrimitiveType::Box, {0.3f, 1.3f, 0.1f}, {0.6f, 0.6f, 0.6f}, c.wood);
            break;
        case PropKind::Barrels:
            // The barrels stand at x -0.6, 0 and 0.6. The remainder i % 2 moves just the middle
            // one, 0.25 along z, to break up the row.
            for (int i = 0; i < 3; ++i)
                Part("Barrel", t, PrimitiveType::Cylinder, {0.6f * float(i - 1), 0.5f, 0.25f * float(i % 2)},
                     {0.55f, 0.5f, 0.55f}, c.drum);
            break;
    }
}

}  // namespace content::field_model
