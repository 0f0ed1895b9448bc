#pragma once
// The look of the field's furniture: the three pick-ups, the houses and their fragments, and the
// props. Low-poly parts made of primitives; the templates and the scene add the behaviour.
#include <vector>

#include <glm/glm.hpp>

namespace vk {
class GameObject;
}

namespace content::field_model {

// A pick-up's spinning model above its ground ring, under `root`.
void BuildHeart(vk::GameObject& root);
void BuildLevelUp(vk::GameObject& root);
void BuildShield(vk::GameObject& root);

// How one kind of house looks; its footprint is centred on the house's origin, base at y 0.
struct HouseLook {
    glm::vec3 size{6.0f, 4.0f, 6.0f};   // width (x), wall height (y), depth (z)
    glm::vec4 walls{0.8f, 0.75f, 0.65f, 1.0f};
    glm::vec4 roof{0.55f, 0.25f, 0.2f, 1.0f};
    glm::ivec3 pieces{3, 2, 3};          // fragment grid of the walls
};

// The intact house: walls, roof, door and windows, under `model`.
void BuildHouse(vk::GameObject& model, const HouseLook& look);
// The house broken into blocks, each a direct child of `set` that the caller gives its physics.
// Returns the blocks with the centre and size of the box each fills.
struct Fragment {
    vk::GameObject* object = nullptr;
    glm::vec3 centre{0.0f};
    glm::vec3 size{1.0f};
};
std::vector<Fragment> BuildHouseFragments(vk::GameObject& set, const HouseLook& look);

enum class PropKind { Tree, Pine, Rock, Crate, Barrels };
// One prop standing on the ground at the object's origin.
void BuildProp(vk::GameObject& prop, PropKind kind, float scale);

}  // namespace content::field_model
