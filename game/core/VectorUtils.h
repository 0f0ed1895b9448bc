#pragma once
// 2D vector helpers. The operations taking a vector by reference change it in place. Angles in
// radians unless the name says degrees.
#include <glm/glm.hpp>

namespace game {

struct VectorUtils {
    static float GetRad(const glm::vec2& v);
    static float GetDeg(const glm::vec2& v);
    // Keeps the direction, limits the length to mag.
    static void ClampMag(glm::vec2& v, float mag);
    // Keeps the direction, sets the length; a zero vector becomes (mag, 0).
    static void SetMag(glm::vec2& v, float mag);
    // Keeps the length, sets the angle.
    static void SetRad(glm::vec2& v, float rad);
    static void SetDeg(glm::vec2& v, float deg);
    static void SetRadMag(glm::vec2& v, float rad, float mag);

    // A uniform pick in [v.x, v.y], both ends included, from the game's random generator.
    static float Random(const glm::vec2& v);
    static int Random(const glm::ivec2& v);

    // Where value lies between v.x (0) and v.y (1), and the value at a fraction of the way.
    static float PercentOf(const glm::vec2& v, float value);
    static float PercentBy(const glm::vec2& v, float percent);
};

}  // namespace game
