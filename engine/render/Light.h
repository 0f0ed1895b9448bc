#pragma once
// Lights and the scene-wide lighting settings. One directional light (the first active one with
// shadows on) casts the shadow map; point lights add light within their range.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace vk {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Point;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;       // point lights: no light beyond this distance
    bool shadows = false;      // directional lights only
    float shadowStrength = 0.8f;

    ~Light() override;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Light*>& All();   // every enabled light
};

// Ambient light and fog of the loaded scene; back to these defaults at every scene load when a
// render system runs.
struct RenderSettings {
    glm::vec3 ambientLight{0.35f, 0.37f, 0.42f};
    bool fog = false;
    glm::vec3 fogColor{0.6f, 0.65f, 0.7f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 0.0f;   // 0: the camera's far plane (fog grows toward the view distance)

    static RenderSettings& Get();
    static void Reset() { Get() = RenderSettings{}; }
};

}  // namespace vk
