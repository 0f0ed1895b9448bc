#include "engine/physics/Separation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vk::physics {

namespace {

// Moves a member by `delta` along the axes it is free on. (Its cap is applied once, at the end.)
void Move(SeparationMember& m, glm::vec2 delta) {
    delta *= m.free;
    m.at += delta;
    m.moved += delta;
}

// A direction for two members on the very same spot, different for each pair.
glm::vec2 Spread(uint32_t i, uint32_t j) {
    const float turn = float((i * 2654435761u + j * 40503u) & 0xffffu) / 65536.0f;
    const float angle = turn * 6.28318531f;
    return {std::cos(angle), std::sin(angle)};
}

// Two members of a pair, whose heights overlap (pairs are only made of those).
void Push(SeparationMember& a, SeparationMember& b, uint32_t i, uint32_t j) {
    const glm::vec2 d = b.at - a.at;
    const float reach = a.radius + b.radius;
    const float d2 = glm::dot(d, d);
    if (d2 >= reach * reach) return;
    const float share = a.mobility + b.mobility;
    if (!(share > 0.0f)) return;
    const float distance = std::sqrt(d2);
    const glm::vec2 n = distance > 1e-6f ? d / distance : Spread(i, j);
    const float overlap = reach - distance;
    Move(a, -n * (overlap * a.mobility / share));
    Move(b, n * (overlap * b.mobility / share));
}

// The grids the pass looks members up in. Each gives the runs of sorted_ that hold a member's own
// cell and the four cells after it (the next one in its row, the three next to it in the row
// after), in that order; a hashed run may hold other cells' members too, told apart by Holds.
struct Run {
    uint32_t slot, slots;   // slots [slot, slot + slots) of the table, one run in sorted_
    glm::ivec2 cell;        // the cell a hashed run is for
};
struct DenseCells {   // every cell of the members' bounding box, with a free column each side and a row after
    glm::ivec2 min;
    int width;
    uint32_t Slot(glm::ivec2 c) const { return uint32_t((c.y - min.y) * width + (c.x - min.x + 1)); }
    // The own cell and the next share one run, and so do the three of the row after.
    int Runs(glm::ivec2 own, uint32_t ownSlot, Run* runs) const {
        runs[0] = {ownSlot, 2, own};
        runs[1] = {ownSlot + uint32_t(width) - 1, 3, own};
        return 2;
    }
    static bool Holds(glm::ivec2, glm::ivec2) { return true; }
};
struct HashedCells {
    uint32_t mask;
    uint32_t Slot(glm::ivec2 c) const {
        return ((uint32_t(c.x) * 73856093u) ^ (uint32_t(c.y) * 19349663u)) & mask;
    }
    int Runs(glm::ivec2 own, uint32_t ownSlot, Run* runs) const {
        static constexpr glm::ivec2 kAfter[] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        runs[0] = {ownSlot, 1, own};
        for (int r = 0; r < 4; ++r) runs[r + 1] = {Slot(own + kAfter[r]), 1, own + kAfter[r]};
        return 5;
    }
    static bool Holds(glm::ivec2 a, glm::ivec2 b) { return a == b; }
};

}  // namespace

template <class Cells>
void SeparationGrid::FindPairs(const std::vector<SeparationMember>& members, const Cells& grid, uint32_t slots) {
    const auto n = uint32_t(members.size());
    // Members sorted by slot, each slot's in member order, with what the pair test reads of them
    // side by side in that order, so that a run of candidates is read straight through.
    slotStart_.assign(size_t(slots) + 1, 0);
    slotOf_.resize(n);
    for (uint32_t i = 0; i < n; ++i) ++slotStart_[slotOf_[i] = grid.Slot(cells_[i])];
    for (uint32_t b = 1; b <= slots; ++b) slotStart_[b] += slotStart_[b - 1];
    sorted_.resize(n);
    placeOf_.resize(n);
    for (uint32_t i = n; i-- > 0;) {
        const uint32_t k = --slotStart_[slotOf_[i]];
        const SeparationMember& m = members[i];
        sorted_[k] = {m.at, m.radius, m.low, m.high, m.mobility, i};
        placeOf_[i] = k;
    }

    // Two members closer than their radii sit in the same or neighbouring cells: each pair is
    // found once, from the member whose cell comes first (its own cell, then the four after it);
    // in its own cell, from the one that comes first in member order, so a member's candidates
    // there are those after it. Every candidate is written and kept only when it passes, so that
    // the many tests that go either way cost no mispredicted branches.
    size_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const SeparationMember& a = members[i];
        Run runs[5];
        const int used = grid.Runs(cells_[i], slotOf_[i], runs);
        size_t most = 0;
        for (int r = 0; r < used; ++r) most += slotStart_[runs[r].slot + runs[r].slots] - slotStart_[runs[r].slot];
        if (pairs_.size() < count + most) pairs_.resize(std::max(2 * pairs_.size(), count + most));
        glm::uvec2* out = pairs_.data();
        for (int r = 0; r < used; ++r) {
            const uint32_t end = slotStart_[runs[r].slot + runs[r].slots];
            for (uint32_t k = r == 0 ? placeOf_[i] + 1 : slotStart_[runs[r].slot]; k < end; ++k) {
                const Sorted& b = sorted_[k];
                const glm::vec2 d = b.at - a.at;
                // Touching, or near enough that the pass may well bring them into touch; and one
                // of them free to move (two that stay are left out: no push comes of them).
                const float reach = (a.radius + b.radius) * 1.1f;
                const bool near = (glm::dot(d, d) < reach * reach) & (a.high >= b.low) & (b.high >= a.low) &
                                  (a.mobility + b.mobility > 0.0f);
                out[count] = {i, b.index};
                count += near & Cells::Holds(cells_[b.index], runs[r].cell);
            }
        }
    }
    pairCount_ = count;
}

void SeparationGrid::Separate(std::vector<SeparationMember>& members) {
    const auto n = uint32_t(members.size());
    if (n < 2) return;
    float cell = 0.0f;
    for (const SeparationMember& m : members) cell = std::max(cell, 2.0f * m.radius);
    if (!(cell > 0.0f) || !std::isfinite(cell)) return;

    cells_.resize(n);
    glm::ivec2 lo(std::numeric_limits<int>::max()), hi(std::numeric_limits<int>::min());
    for (uint32_t i = 0; i < n; ++i) {
        cells_[i] = glm::ivec2(glm::floor(members[i].at / cell));
        lo = glm::min(lo, cells_[i]);
        hi = glm::max(hi, cells_[i]);
    }
    // A crowd on a bounded patch of ground is looked up in a plain array of its cells; one spread
    // far and wide, by hashed cell.
    const std::int64_t width = std::int64_t(hi.x) - lo.x + 3, height = std::int64_t(hi.y) - lo.y + 2;
    if (width * height <= 16 * std::int64_t(n) + 4096) {
        FindPairs(members, DenseCells{lo, int(width)}, uint32_t(width * height));
    } else {
        uint32_t buckets = 1;
        while (buckets < 2 * n) buckets <<= 1;
        FindPairs(members, HashedCells{buckets - 1}, buckets);
    }

    for (int sweep = 0; sweep < kSweeps; ++sweep)
        for (size_t k = 0; k < pairCount_; ++k) {
            const glm::uvec2 p = pairs_[k];
            Push(members[p.x], members[p.y], p.x, p.y);
        }
    // No member is moved further than its cap.
    for (SeparationMember& m : members) {
        const float cap = kMaxMove * m.radius;
        const float d2 = glm::dot(m.moved, m.moved);
        if (d2 > cap * cap) m.moved *= cap / std::sqrt(d2);
    }
}

}  // namespace vk::physics
