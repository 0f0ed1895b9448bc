#include "engine/physics/Separation.h"

#include <algorithm>
#include <cmath>

namespace vk::physics {

namespace {

uint32_t Bucket(const glm::ivec2& cell, uint32_t mask) {
    return ((uint32_t(cell.x) * 73856093u) ^ (uint32_t(cell.y) * 19349663u)) & mask;
}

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

void Push(SeparationMember& a, SeparationMember& b, uint32_t i, uint32_t j) {
    if (a.high < b.low || b.high < a.low) return;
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

}  // namespace

void SeparationGrid::Separate(std::vector<SeparationMember>& members) {
    const auto n = uint32_t(members.size());
    if (n < 2) return;
    float cell = 0.0f;
    for (const SeparationMember& m : members) cell = std::max(cell, 2.0f * m.radius);
    if (!(cell > 0.0f) || !std::isfinite(cell)) return;

    // Members sorted into buckets by hashed cell, each bucket in member order. Cells that share a
    // bucket are told apart by the cell each member keeps.
    uint32_t buckets = 1;
    while (buckets < 2 * n) buckets <<= 1;
    const uint32_t mask = buckets - 1;
    cells_.resize(n);
    bucketStart_.assign(size_t(buckets) + 1, 0);
    for (uint32_t i = 0; i < n; ++i) {
        cells_[i] = glm::ivec2(glm::floor(members[i].at / cell));
        ++bucketStart_[Bucket(cells_[i], mask)];
    }
    for (uint32_t b = 1; b < buckets; ++b) bucketStart_[b] += bucketStart_[b - 1];
    bucketStart_[buckets] = n;
    order_.resize(n);
    for (uint32_t i = n; i-- > 0;) order_[--bucketStart_[Bucket(cells_[i], mask)]] = i;

    // Two members closer than their radii sit in the same or neighbouring cells: each pair is
    // found once, from the member whose cell comes first (its own cell, then the four after it).
    pairs_.clear();
    static constexpr glm::ivec2 kAfter[] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (uint32_t i = 0; i < n; ++i) {
        const SeparationMember& a = members[i];
        auto consider = [&](uint32_t j) {
            const SeparationMember& b = members[j];
            const glm::vec2 d = b.at - a.at;
            // Touching, or near enough that the pass may well bring them into touch.
            const float reach = (a.radius + b.radius) * 1.1f;
            if (glm::dot(d, d) < reach * reach && a.high >= b.low && b.high >= a.low) pairs_.push_back({i, j});
        };
        const uint32_t own = Bucket(cells_[i], mask);
        for (uint32_t k = bucketStart_[own], end = bucketStart_[own + 1]; k < end; ++k) {
            const uint32_t j = order_[k];
            if (j > i && cells_[j] == cells_[i]) consider(j);
        }
        for (const glm::ivec2& step : kAfter) {
            const glm::ivec2 c = cells_[i] + step;
            const uint32_t b = Bucket(c, mask);
            for (uint32_t k = bucketStart_[b], end = bucketStart_[b + 1]; k < end; ++k) {
                const uint32_t j = order_[k];
                if (cells_[j] == c) consider(j);
            }
        }
    }
    for (int sweep = 0; sweep < kSweeps; ++sweep)
        for (const glm::uvec2& p : pairs_) Push(members[p.x], members[p.y], p.x, p.y);
    // No member is moved further than its cap.
    for (SeparationMember& m : members) {
        const float cap = kMaxMove * m.radius;
        const float d2 = glm::dot(m.moved, m.moved);
        if (d2 > cap * cap) m.moved *= cap / std::sqrt(d2);
    }
}

}  // namespace vk::physics
