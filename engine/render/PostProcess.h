#pragma once
// Full-screen colour grading and vignette. Every active volume blends its profile over the
// neutral look by its weight, lower priority first.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace vk {

struct PostProcessProfile {
    struct ColorGrading {
        bool enabled = false;
        float postExposure = 0.0f;   // stops
        float contrast = 0.0f;       // -100..100
        float saturation = 0.0f;     // -100..100
        glm::vec3 colorFilter{1.0f};
    } colorGrading;
    struct Vignette {
        bool enabled = false;
        float intensity = 0.0f;      // 0..1
        float smoothness = 0.2f;     // 0..1
        glm::vec3 color{0.0f};
        glm::vec2 center{0.5f};
    } vignette;
};

// The blended result the screen pass applies.
struct PostProcessSettings {
    float exposure = 0.0f;
    float contrast = 0.0f;
    float saturation = 0.0f;
    glm::vec3 colorFilter{1.0f};
    float vignetteIntensity = 0.0f;
    float vignetteSmoothness = 0.2f;
    glm::vec3 vignetteColor{0.0f};
    glm::vec2 vignetteCenter{0.5f};
    bool IsNeutral() const;
};

class PostProcessVolume : public Component {
public:
    float weight = 1.0f;   // 0..1
    float priority = 0.0f;
    std::shared_ptr<PostProcessProfile> profile;

    // The look of every active volume together.
    static PostProcessSettings Blend();

    ~PostProcessVolume() override;
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<PostProcessVolume*>& All();
};

// The render pipeline's volume is the same thing here.
using Volume = PostProcessVolume;

}  // namespace vk
