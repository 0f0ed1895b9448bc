/*
 * Gathers into one plain value what a camera draws with: the shaken eye, the matrices, the sun,
 * the nearest point lights and the shadow volume. The steps build on each other: the eye gives the
 * focus, and the focus both centres the shadow volume and ranks the point lights. The lights are
 * held as raw pointers, so a view must not outlive them.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraImpulse.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"

namespace vk::render {

// The inverse of a rigid pose, written directly: the axes become the rows, so they must be unit
// length and perpendicular. f is negated because view space looks down -z: a point 5 ahead of the
// eye gets z = -5.
glm::mat4 ViewOf(const glm::vec3& eye, const glm::vec3& r, const glm::vec3& u, const glm::vec3& f) {
    glm::mat4 v(1.0f);
    v[0][0] = r.x; v[1][0] = r.y; v[2][0] = r.z;
    v[0][1] = u.x; v[1][1] = u.y; v[2][1] = u.z;
    v[0][2] = -f.x; v[1][2] = -f.y; v[2][2] = -f.z;
    v[3][0] = -glm::dot(r, eye);
    v[3][1] = -glm::dot(u, eye);
    v[3][2] = glm::dot(f, eye);
    return v;
}

CameraView CameraView::Of(const Camera& cam) {
    CameraView v;
    const Transform& ct = cam.transform();
    v.position = ct.Position();
    glm::vec3 shake = cam.impulseGain != 0.0f ? impulse::OffsetAt(v.position) * cam.impulseGain : glm::vec3(0.0f);
    v.eye = v.position + shake;
    v.right = ct.Right();
    v.up = ct.Up();
    v.forward = ct.Forward();
    v.viewProj = cam.ProjectionMatrix() * ViewOf(v.eye, v.right, v.up, v.forward);
    v.frustum = Frustum(v.viewProj);

    for (const Light* l : Light::All()) {
        if (!l->gameObject().ActiveInHierarchy() || l->intensity <= 0.0f) continue;
        if (l->type == LightType::Directional) {
            // The first directional light wins, unless it casts no shadows and a later one does.
            if (!v.sun || (l->shadows && !v.sun->shadows)) v.sun = l;
        } else {
            v.points.push_back(l);
        }
    }
    // Where the camera looks at the ground (or 20 m ahead when it looks up).
    glm::vec3 focus = v.eye + v.forward * 20.0f;
    if (v.forward.y < -0.05f) {
        // With the eye at y = 10 and forward.y = -0.5, t is 20. An eye below the ground gives a
        // negative t and keeps the default focus.
        float t = -v.eye.y / v.forward.y;
        if (t > 0.0f && t < cam.farClipPlane) focus = v.eye + v.forward * t;
    }
    const int resolution = QualitySettings::Current().shadowResolution;
    if (v.sun && v.sun->shadows && resolution > 0) {
        v.shadows = true;
        v.softShadows = QualitySettings::Current().softShadows;
        v.shadowSize = resolution;
        const Transform& lt = v.sun->transform();
        glm::vec3 f = lt.Forward();
        // Snap the focus to whole texels so the shadows do not crawl as the camera moves.
        float texel = 2.0f * kShadowHalfExtent / float(resolution);
        // Placed at the origin, not at the focus, so the texel grid stays fixed in the world.
        glm::mat4 lightView = ViewOf(glm::vec3(0.0f), lt.Right(), lt.Up(), f);
        glm::vec3 ls = glm::vec3(lightView * glm::vec4(focus, 1.0f));
        ls.x = std::floor(ls.x / texel) * texel;
        ls.y = std::floor(ls.y / texel) * texel;
        glm::vec3 snapped = glm::vec3(glm::inverse(lightView) * glm::vec4(ls, 1.0f));
        glm::vec3 lightEye = snapped - f * 100.0f;
        glm::mat4 lv = ViewOf(lightEye, lt.Right(), lt.Up(), f);
        glm::mat4 lp = glm::ortho(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, 1.0f, 250.0f);
        v.lightViewProj = lp * lv;
        v.shadowFrustum = Frustum(v.lightViewProj);
    }
    auto distance = [&](const Light* l) { return glm::length(l->transform().Position() - focus); };
    std::sort(v.points.begin(), v.points.end(), [&](const Light* a, const Light* b) { return distance(a) < distance(b); });
    // Cut after sorting, so the farthest go. The renderer's fixed-size light arrays rely on this
    // cap.
    if (v.points.size() > size_t(kMaxPointLights)) v.points.resize(size_t(kMaxPointLights));
    return v;
}

}  // namespace vk::render
