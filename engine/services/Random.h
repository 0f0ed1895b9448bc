#pragma once
// Random numbers. Global() is the game's one seedable generator (the --seed option seeds it):
// every draw of gameplay goes through it, so a seeded run repeats itself. SystemSeeded() is a
// separate generator seeded from the system, for the one list shuffle that must not follow the
// seed. Both are main-thread only.
#include <cstdint>
#include <random>
#include <vector>

#include <glm/glm.hpp>

namespace vk {

class Random {
public:
    explicit Random(std::uint32_t seed = 5489u) : gen_(seed) {}

    static Random& Global();
    static Random& SystemSeeded();

    void Seed(std::uint32_t seed) { gen_.seed(seed); }

    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both ends included (also when max < min).
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float Value();
    // Uniform point inside the ball of radius 1.
    glm::vec3 InsideUnitSphere();
    // Uniform point inside the disc of radius 1.
    glm::vec2 InsideUnitCircle();

    // Uniformly chosen element; nullptr for an empty list.
    template <class T>
    const T* Pick(const std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[size_t(Range(0, int(list.size())))];
    }
    template <class T>
    T* Pick(std::vector<T>& list) {
        if (list.empty()) return nullptr;
        return &list[size_t(Range(0, int(list.size())))];
    }

    // Raw 32 random bits.
    std::uint32_t Next() { return std::uint32_t(gen_()); }

private:
    std::mt19937 gen_;
};

}  // namespace vk
