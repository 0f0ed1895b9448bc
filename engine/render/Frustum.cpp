#include "engine/render/Frustum.h"

namespace vk::render {

Frustum::Frustum(const glm::mat4& m) {
    // Each clip plane is a sum or difference of the matrix's fourth row and one other row.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 w = row(3);
    for (int i = 0; i < 3; ++i) {
        planes_[2 * i] = w + row(i);
        planes_[2 * i + 1] = w - row(i);
    }
    for (int i = 0; i < 6; ++i) {
        glm::vec4& p = planes_[i];
        float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
        reach_[i] = glm::abs(glm::vec3(p));
    }
}

bool Frustum::Intersects(const glm::vec3& center, const glm::vec3& extents) const {
    for (int i = 0; i < 6; ++i) {
        const glm::vec4& p = planes_[i];
        if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -glm::dot(reach_[i], extents)) return false;
    }
    return true;
}

}  // namespace vk::render
