#pragma once
// The look of the battlefield: the floor and the see-through walls around it.
#include <glm/glm.hpp>

namespace vk {
class GameObject;
}

namespace content::battle_model {

// A floor of this size in the ground plane, under `ground`.
void BuildFloor(vk::GameObject& ground, const glm::vec2& size);
// The walls' look on `walls`: one see-through band of this height around a field of `size`
// (x, z) centred on the object, drawn from both sides, its striped texture repeating every few
// units along the band.
void BuildAirWalls(vk::GameObject& walls, const glm::vec2& size, float height);

}  // namespace content::battle_model
