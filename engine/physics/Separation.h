#pragma once
// The grid pass that keeps the bodies of a separation group apart (Rigidbody::SetSeparationGroup).
// Module-internal; the World gathers the members before each step and moves them by the result.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace vk::physics {

// One body of a group, seen from above: an upright cylinder.
struct SeparationMember {
    glm::vec2 at{0.0f};     // centre in the ground plane (world x, z)
    float radius = 0.0f;
    float low = 0.0f;       // vertical extent: two members meet only where these overlap
    float high = 0.0f;
    float mobility = 0.0f;  // its share of a push against another (its inverse mass); 0: it stays
    glm::vec2 free{1.0f};   // 1 along the ground axes (x, z) it may move along, else 0
    glm::vec2 moved{0.0f};  // out: how far the pass moves it (at is left where the pushes took it)
};

class SeparationGrid {
public:
    // How many times a pass goes over every overlapping pair.
    static constexpr int kSweeps = 2;
    // The most a member is moved in one pass, as a fraction of its radius, so that a deep
    // overlap is undone over a few steps instead of throwing a member through a thin wall.
    static constexpr float kMaxMove = 0.5f;

    // Pushes every two overlapping members apart along the line between their centres, each by
    // its share of the overlap (mobility against the other's), in a fixed order: the same members
    // in the same order give the same result.
    void Separate(std::vector<SeparationMember>& members);

private:
    template <class Cells>
    void FindPairs(const std::vector<SeparationMember>& members, const Cells& grid, uint32_t slots);

    std::vector<glm::ivec2> cells_;     // each member's grid cell
    std::vector<uint32_t> slotOf_;      // each member's slot in the grid's table
    std::vector<uint32_t> slotStart_;   // members by slot: start of each slot's run in sorted_
    // Members by slot, as the pair test reads them, and each member's place among them.
    struct Sorted {
        glm::vec2 at;
        float radius, low, high, mobility;
        uint32_t index;
    };
    std::vector<Sorted> sorted_;
    std::vector<uint32_t> placeOf_;
    std::vector<glm::uvec2> pairs_;     // members that may touch, each pair once: the first pairCount_
    size_t pairCount_ = 0;
};

}  // namespace vk::physics
