#pragma once
// Perspective cameras. A camera is active while it is enabled on an active object; every active
// camera draws, in order of depth. The camera looks along its transform's forward (+z) with its
// up (+y) up.
//
// Screen points are in pixels of the game's screen (Input::ScreenSize), origin at the top left,
// y down, like pointer positions. Viewport points run from (0, 0) at the bottom left to (1, 1) at
// the top right. In both, z is the distance in front of the camera along its view direction
// (negative behind it).
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace vk {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};   // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    // A screen narrower than this width / height keeps the sideways view it has at this shape: the
    // vertical angle widens instead (0: fieldOfView at every shape).
    float narrowestAspect = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClear clearFlags = CameraClear::SolidColor;
    float depth = 0.0f;          // cameras draw from low to high depth
    float impulseGain = 1.0f;    // how much camera impulses shake this camera; 0: not at all

    // The first active camera tagged "MainCamera", else the first active camera; none without one.
    static Camera* Main();
    // Active cameras sorted by depth (ties in creation order).
    static std::vector<Camera*> AllActive();
    // Whether an active camera may see a sphere: false only when it lies wholly outside the view of
    // every active camera (shake left out). The views are worked out once a frame, so one that
    // moves later in the frame is seen where it was: give the radius a margin for that.
    static bool AnyMaySee(const glm::vec3& centre, float radius);

    glm::ivec2 PixelSize() const;   // the game's screen size
    float Aspect() const;
    // The vertical angle in use on the game's screen, in degrees.
    float VerticalFieldOfView() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;     // z: distance in front
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec2 ScreenToViewportPoint(const glm::vec2& screen) const;
    glm::vec2 ViewportToScreenPoint(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Camera*>& All();   // every enabled camera (also on inactive objects)
};

}  // namespace vk
