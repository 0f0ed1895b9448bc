/*
 * Changes 2D vectors by angle and length, rebuilding both components through one polar helper. The
 * remaining functions read a vector as a range from x to y.
 */
#include "game/core/VectorUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/services/Random.h"

namespace game {
namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
glm::vec2 Polar(float rad, float mag) { return glm::vec2(std::cos(rad), std::sin(rad)) * mag; }
}  // namespace

float VectorUtils::GetRad(const glm::vec2& v) { return std::atan2(v.y, v.x); }
float VectorUtils::GetDeg(const glm::vec2& v) { return std::atan2(v.y, v.x) * kRadToDeg; }
// (3, 4) with mag 2 becomes about (1.2, 1.6); a shorter vector keeps its length.
void VectorUtils::ClampMag(glm::vec2& v, float mag) { v = Polar(GetRad(v), std::min(mag, glm::length(v))); }
void VectorUtils::SetMag(glm::vec2& v, float mag) { v = Polar(GetRad(v), mag); }
void VectorUtils::SetRad(glm::vec2& v, float rad) { v = Polar(rad, glm::length(v)); }
void VectorUtils::SetDeg(glm::vec2& v, float deg) { SetRad(v, deg * kDegToRad); }
void VectorUtils::SetRadMag(glm::vec2& v, float rad, float mag) { v = Polar(rad, mag); }

float VectorUtils::Random(const glm::vec2& v) { return vk::Random::Global().Range(v.x, v.y); }
// The 1 added makes v.y itself a possible pick.
int VectorUtils::Random(const glm::ivec2& v) { return vk::Random::Global().Range(v.x, v.y + 1); }

// Nothing is clamped: in the range 10 to 20, 25 gives 1.5. The ends must differ.
float VectorUtils::PercentOf(const glm::vec2& v, float value) { return (value - v.x) / (v.y - v.x); }
float VectorUtils::PercentBy(const glm::vec2& v, float percent) { return v.x + (v.y - v.x) * percent; }

}  // namespace game
