#pragma once
// "render_test": a small scene to look at the renderer with (and to check it in CI): lit and
// shadowed boxes on a ground, a particle burst and a line circle under a fixed camera. Its
// layout is public so a check can predict where each thing appears on screen.
#include <array>

#include <glm/glm.hpp>

namespace vk {
class Engine;
}

namespace content::render_test {

inline constexpr const char* kSceneName = "render_test";

inline const glm::vec3 kCameraPosition{0.0f, 14.0f, -14.0f};
inline const glm::vec3 kCameraEuler{45.0f, 0.0f, 0.0f};
inline constexpr float kCameraFov = 60.0f;
inline const glm::vec4 kBackground{0.45f, 0.62f, 0.85f, 1.0f};

inline const glm::vec3 kSunEuler{50.0f, 30.0f, 0.0f};
inline const glm::vec4 kGroundColor{0.35f, 0.55f, 0.30f, 1.0f};
inline constexpr float kGroundSize = 40.0f;

struct BoxLayout {
    glm::vec3 position;   // centre
    glm::vec3 size;
    glm::vec4 color;
};
inline const std::array<BoxLayout, 3> kBoxes = {{
    {{0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, {0.85f, 0.15f, 0.12f, 1.0f}},
    {{-5.0f, 0.75f, 4.0f}, {1.5f, 1.5f, 1.5f}, {0.15f, 0.25f, 0.85f, 1.0f}},
    {{5.0f, 0.5f, 3.0f}, {3.0f, 1.0f, 1.0f}, {0.9f, 0.8f, 0.15f, 1.0f}},
}};

inline const glm::vec3 kBurstPosition{4.0f, 3.0f, -4.0f};
inline const glm::vec4 kBurstColor{1.0f, 0.55f, 0.1f, 1.0f};

inline const glm::vec3 kCircleCentre{-4.0f, 0.05f, -4.0f};
inline constexpr float kCircleRadius = 2.5f;
inline constexpr int kCirclePoints = 40;
inline const glm::vec4 kCircleColor{1.0f, 0.1f, 0.9f, 1.0f};

void Register(vk::Engine& engine);

}  // namespace content::render_test
