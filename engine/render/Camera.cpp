/*
 * Keeps the enabled cameras in a registry and converts points between world, viewport and screen
 * space. Viewport coordinates run from 0 to 1 with y up, screen coordinates are pixels with y
 * down, and the z that goes with either is the distance along the camera's forward axis. The
 * conversions build on ViewProjection and its inverse. For culling, the active cameras' frusta are
 * cached and shared by all visibility tests of a frame.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/CameraView.h"
#include "engine/render/Frustum.h"
#include "engine/render/Registry.h"

namespace vk {

using render::Registry;

namespace {

// The active cameras' views for AnyMaySee, made again in each frame of each engine and whenever a
// camera comes or goes.
struct SeenViews {
    const TimeState* clock = nullptr;
    unsigned long long frame = ~0ull;
    unsigned long long cameras = ~0ull;
    std::vector<render::Frustum> views;
};
SeenViews g_seen;
// Part of the cache key: whatever changes the registry must bump it, or AnyMaySee goes on testing
// the old set of views.
unsigned long long g_cameraChanges = 0;

}  // namespace

Camera::~Camera() {
    // Done here as well as in OnDisable, so that the registry keeps no pointer to a destroyed
    // camera.
    Registry<Camera>::Remove(this);
    ++g_cameraChanges;
}
void Camera::OnEnable() {
    Registry<Camera>::Add(this);
    ++g_cameraChanges;
}
void Camera::OnDisable() {
    Registry<Camera>::Remove(this);
    ++g_cameraChanges;
}
const std::vector<Camera*>& Camera::All() { return Registry<Camera>::Items(); }

std::vector<Camera*> Camera::AllActive() {
    std::vector<Camera*> out;
    for (Camera* c : All())
        if (c->IsAlive() && c->gameObject().ActiveInHierarchy()) out.push_back(c);
    // Lowest depth first; cameras of equal depth keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// Out of line: the test itself, asked by every culled animator every frame, then needs no
// registers saved for the calls that take the views.
[[gnu::noinline]] static void TakeSeenViews() {
    SeenViews& s = g_seen;
    s.clock = detail::g_time;
    s.frame = Time::FrameCount();
    s.cameras = g_cameraChanges;
    s.views.clear();
    for (Camera* c : Camera::All())
        if (c->IsAlive() && c->gameObject().ActiveInHierarchy()) s.views.emplace_back(c->ViewProjection());
}

// Conservative sphere test, false when no camera is active. The views are those of the first call
// in the frame: a camera that moves later in it is tested with its earlier view until the next
// frame.
bool Camera::AnyMaySee(const glm::vec3& centre, float radius) {
    const SeenViews& s = g_seen;
    if (s.clock != detail::g_time || s.frame != Time::FrameCount() || s.cameras != g_cameraChanges) [[unlikely]]
        TakeSeenViews();
    for (const render::Frustum& f : s.views)
        if (f.IntersectsSphere(centre, radius)) return true;
    return false;
}

// The first active camera tagged MainCamera, else the first active one, else null.
Camera* Camera::Main() {
    Camera* any = nullptr;
    for (Camera* c : All()) {
        if (!c->IsAlive() || !c->gameObject().ActiveInHierarchy()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!any) any = c;
    }
    return any;
}

glm::ivec2 Camera::PixelSize() const { return Input::ScreenSize(); }

float Camera::Aspect() const {
    glm::ivec2 s = PixelSize();
    return s.y > 0 ? float(s.x) / float(s.y) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    // Camera space looks down -z with x right and y up; the transform looks along +z.
    const Transform& t = transform();
    return render::ViewOf(t.Position(), t.Right(), t.Up(), t.Forward());
}

float Camera::VerticalFieldOfView() const {
    const float aspect = Aspect();
    if (narrowestAspect <= 0.0f || aspect >= narrowestAspect) return fieldOfView;
    // The same half-width of view as at narrowestAspect: tan(v / 2) * aspect stays put.
    const float halfTan = std::tan(glm::radians(fieldOfView) * 0.5f) * narrowestAspect / aspect;
    // With a field of 60 degrees, narrowestAspect 1.6 and an aspect of 0.8, halfTan doubles from
    // 0.577 to 1.155 and the result is about 98 degrees. The cap keeps the angle below 180, where
    // the projection breaks down.
    return std::min(glm::degrees(2.0f * std::atan(halfTan)), 179.0f);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(VerticalFieldOfView()), Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    float depthAlong = glm::dot(world - transform().Position(), transform().Forward());
    // A point in the camera's own plane cannot be divided by w, so it is reported at the view's
    // centre. For points behind the camera w is negative and x and y come out mirrored; callers
    // can tell by a negative z.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, depthAlong};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, depthAlong};
}

glm::vec2 Camera::ViewportToScreenPoint(const glm::vec2& v) const {
    glm::vec2 s(PixelSize());
    // Flips y: viewport 1 is pixel row 0.
    return {v.x * s.x, (1.0f - v.y) * s.y};
}

glm::vec2 Camera::ScreenToViewportPoint(const glm::vec2& p) const {
    glm::vec2 s(PixelSize());
    // A screen without width or height yields 0 on that axis instead of a division by zero.
    return {s.x > 0 ? p.x / s.x : 0.0f, s.y > 0 ? 1.0f - p.y / s.y : 0.0f};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {ViewportToScreenPoint(glm::vec2(v)), v.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& v) const {
    glm::mat4 inv = glm::inverse(ViewProjection());
    // Unprojects the point at both ends of the clip depth range. The ray therefore starts at the
    // first of these, not at the camera's position.
    glm::vec4 nearP = inv * glm::vec4(v.x * 2 - 1, v.y * 2 - 1, -1, 1);
    glm::vec4 farP = inv * glm::vec4(v.x * 2 - 1, v.y * 2 - 1, 1, 1);
    glm::vec3 a = glm::vec3(nearP) / nearP.w;
    glm::vec3 b = glm::vec3(farP) / farP.w;
    return {a, glm::normalize(b - a)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    Ray r = ViewportPointToRay(glm::vec2(v));
    // z is the distance along the view direction, not along the ray.
    float cosine = glm::dot(r.direction, transform().Forward());
    glm::vec3 eye = transform().Position();
    glm::vec3 fromEye = r.origin - eye;
    // The ray's origin already lies some way in front of the eye, so that depth is taken off
    // first. With z = 10, an origin 0.5 ahead and a cosine of 0.8, the point is 9.5 / 0.8 = 11.875
    // along the ray.
    float along = v.z - glm::dot(fromEye, transform().Forward());
    return r.origin + r.direction * (cosine > 1e-6f ? along / cosine : 0.0f);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const {
    return ViewportToWorldPoint({ScreenToViewportPoint(glm::vec2(s)), s.z});
}

}  // namespace vk
