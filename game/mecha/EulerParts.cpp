#include "game/mecha/EulerParts.h"

#include <algorithm>
#include <cmath>

namespace game::euler {

namespace {
// The same sums, in the same order, as the engine's read-back, so that the bits agree.
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

// R = Ry * Rx * Rz; m[col][row].
struct Read {
    glm::mat3 m;
    float sx;
    explicit Read(const glm::quat& q) : m(glm::mat3_cast(glm::normalize(q))), sx(std::clamp(-m[2][1], -1.0f, 1.0f)) {}
    bool Gimbal() const { return !(std::abs(sx) < 0.99999f); }
    float Y() const {
        return Wrap360((Gimbal() ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2])) / kDeg);
    }
    float Z() const { return Gimbal() ? 0.0f : Wrap360(std::atan2(m[0][1], m[1][1]) / kDeg); }
};
}  // namespace

float Pitch(const glm::quat& q) { return Wrap360(std::asin(Read(q).sx) / kDeg); }

float Yaw(const glm::quat& q) { return Read(q).Y(); }

glm::vec2 YawRoll(const glm::quat& q) {
    const Read r(q);
    return {r.Y(), r.Z()};
}

}  // namespace game::euler
