#pragma once
// The battle scene "TestDemo02": the walled field, the run's managers, the enemy spawner, the
// camera rig and the mecha.
namespace vk {
class Engine;
}

namespace content::battle {

inline constexpr const char* kSceneName = "TestDemo02";

// Field size in the ground plane, centred on the origin.
inline constexpr float kFieldWidth = 90.0f;    // x
inline constexpr float kFieldLength = 140.0f;  // z

// The scene and the templates of what fights in it besides the mecha (soldiers, their bullets,
// experience orbs).
void Register(vk::Engine& engine);

}  // namespace content::battle
