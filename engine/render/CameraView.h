#pragma once
// What one camera draws this frame: its eye and matrices (with any camera shake), the lights that
// reach it and, when the sun casts shadows at this quality level, the shadow map's volume.
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Frustum.h"

namespace vk {
class Camera;
class Light;
}  // namespace vk

namespace vk::render {

struct CameraView {
    static constexpr int kMaxPointLights = 8;
    static constexpr float kShadowHalfExtent = 30.0f;   // metres around the camera's focus

    glm::vec3 position{0.0f};   // the camera's own position (transparent batches sort by it)
    glm::vec3 eye{0.0f};        // position plus shake
    glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    glm::mat4 viewProj{1.0f};
    Frustum frustum;

    const Light* sun = nullptr;
    std::vector<const Light*> points;   // nearest the focus first, at most kMaxPointLights

    bool shadows = false;
    bool softShadows = false;   // the quality level's soft shadow edges
    int shadowSize = 0;                 // texels per side
    glm::mat4 lightViewProj{1.0f};
    Frustum shadowFrustum;

    static CameraView Of(const Camera& camera);
};

// The view of a light or camera transform: looks along +z of the transform.
glm::mat4 ViewOf(const glm::vec3& eye, const glm::vec3& r, const glm::vec3& u, const glm::vec3& f);

}  // namespace vk::render
