#include "engine/services/Random.h"

#include <cmath>

namespace vk {

Random& Random::Global() {
    static Random r;
    return r;
}

Random& Random::SystemSeeded() {
    static Random r([] {
        std::random_device rd;
        return std::uint32_t(rd());
    }());
    return r;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - std::int64_t(minInclusive));
    // Rejection keeps every value equally likely: draw below the largest multiple of the span.
    const std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
    std::uint64_t x;
    do {
        x = Next();
    } while (x >= limit);
    return int(std::int64_t(minInclusive) + std::int64_t(x % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return float(Next() >> 8) / float((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    float v = min + (max - min) * Value();
    // Rounding can land a hair outside the range.
    float lo = std::fmin(min, max), hi = std::fmax(min, max);
    return std::fmin(std::fmax(v, lo), hi);
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace vk
