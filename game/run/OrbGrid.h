#pragma once
// The experience orbs lying on the field, by square cells of the ground plane (x and z), so that
// the pick-up looks only at the orbs in the cells within reach of the mecha rather than at every
// orb. Entries are the orb registry's indices; each is in at most one cell.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace game {

class OrbGrid {
public:
    static constexpr float kCell = 4.0f;   // metres

    // Puts the entry at pos, taking it out of where it was first.
    void Insert(int entry, const glm::vec3& pos);
    void Erase(int entry);
    void Clear();
    // Every entry that may lie less than reach from centre in the ground plane (the cells the
    // circle touches, with a margin), in ascending order. Entries at a position that is not a
    // finite number are always among them.
    void Near(const glm::vec3& centre, float reach, std::vector<int>& out) const;

private:
    static constexpr std::int64_t kNone = INT64_MIN;
    static constexpr std::int64_t kNowhere = INT64_MIN + 1;   // not finite: looked at every time
    static std::int64_t Key(int cx, int cz) { return (std::int64_t(cx) << 32) | std::uint32_t(cz); }
    static int CellIndex(float v);

    std::unordered_map<std::int64_t, std::vector<int>> cells_;
    std::vector<std::int64_t> cellOf_;   // per entry: its cell's key, or kNone

    // The last answer of Near and what it was asked (the grid's version and the cells looked at).
    struct LastQuery {
        unsigned long long version;
        bool finite;
        int x0, x1, z0, z1;
        bool operator==(const LastQuery&) const = default;
    };
    unsigned long long version_ = 0;   // grows with every change of the entries
    mutable std::optional<LastQuery> lastQuery_;
    mutable std::vector<int> lastNear_;
};

}  // namespace game
