#pragma once
// The look of the battlefield: the floor and the walls.
#include <glm/glm.hpp>

namespace vk {
class GameObject;
}

namespace content::battle_model {

// A floor of this size in the ground plane, under `ground`.
void BuildFloor(vk::GameObject& ground, const glm::vec2& size);
// A wall block filling a box of this size centred on `wall`.
void BuildWall(vk::GameObject& wall, const glm::vec3& size);

}  // namespace content::battle_model
