#pragma once
// The volume a view-projection matrix sees (a camera's or the shadow map's), as six planes, and
// conservative tests of boxes and spheres against it: one reported outside is wholly outside.
#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace vk::render {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProj);

    // A box given by its centre and half extents.
    bool Intersects(const glm::vec3& center, const glm::vec3& extents) const;
    bool Intersects(const RenderBounds& b) const { return Intersects(b.Center(), b.Extents()); }
    // A sphere.
    bool IntersectsSphere(const glm::vec3& center, float radius) const {
        for (const glm::vec4& p : planes_)
            if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -radius) return false;
        return true;
    }

private:
    glm::vec4 planes_[6]{};   // xyz: inward unit normal, w: offset; inside where dot(n, p) + w >= 0
    glm::vec3 reach_[6]{};    // |normal| of each plane: how far a box's extents reach along it
};

// The world box of a local box under a matrix, as centre and half extents.
inline void TransformBox(const glm::mat4& m, const RenderBounds& local, glm::vec3& center, glm::vec3& extents) {
    glm::vec3 c = local.Center(), e = local.Extents();
    center = glm::vec3(m * glm::vec4(c, 1.0f));
    glm::mat3 a(m);
    extents = glm::abs(a[0]) * e.x + glm::abs(a[1]) * e.y + glm::abs(a[2]) * e.z;
}

}  // namespace vk::render
