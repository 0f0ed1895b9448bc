#include "game/run/OrbGrid.h"

#include <algorithm>
#include <cmath>

namespace game {

int OrbGrid::CellIndex(float v) {
    // Far-away orbs share the outermost cells rather than overflow.
    return int(std::clamp(std::floor(v / kCell), -1.0e9f, 1.0e9f));
}

void OrbGrid::Insert(int entry, const glm::vec3& pos) {
    Erase(entry);
    ++version_;
    const std::int64_t key = std::isfinite(pos.x) && std::isfinite(pos.z)
                                 ? Key(CellIndex(pos.x), CellIndex(pos.z))
                                 : kNowhere;
    cells_[key].push_back(entry);
    if (size_t(entry) >= cellOf_.size()) cellOf_.resize(size_t(entry) + 1, kNone);
    cellOf_[size_t(entry)] = key;
}

void OrbGrid::Erase(int entry) {
    if (entry < 0 || size_t(entry) >= cellOf_.size() || cellOf_[size_t(entry)] == kNone) return;
    auto cell = cells_.find(cellOf_[size_t(entry)]);
    cellOf_[size_t(entry)] = kNone;
    ++version_;
    if (cell == cells_.end()) return;
    std::vector<int>& v = cell->second;
    v.erase(std::find(v.begin(), v.end(), entry));
    if (v.empty()) cells_.erase(cell);
}

void OrbGrid::Clear() {
    cells_.clear();
    cellOf_.clear();
    ++version_;
}

void OrbGrid::Near(const glm::vec3& centre, float reach, std::vector<int>& out) const {
    // The margin covers the rounding of the distance next to the edge of the reach.
    const float r = std::max(reach, 0.0f) + 0.01f * kCell;
    const bool finite = std::isfinite(centre.x) && std::isfinite(centre.z) && std::isfinite(r);
    const int x0 = finite ? CellIndex(centre.x - r) : 0, x1 = finite ? CellIndex(centre.x + r) : 0;
    const int z0 = finite ? CellIndex(centre.z - r) : 0, z1 = finite ? CellIndex(centre.z + r) : 0;
    // The mecha stays within the same cells for many frames: the same cells of an unchanged grid
    // hold the same entries.
    const LastQuery query{version_, finite, x0, x1, z0, z1};
    if (lastQuery_ && *lastQuery_ == query) {
        out = lastNear_;
        return;
    }
    out.clear();
    auto take = [&](const std::vector<int>& v) { out.insert(out.end(), v.begin(), v.end()); };
    if (auto nowhere = cells_.find(kNowhere); nowhere != cells_.end()) take(nowhere->second);
    const double span = (double(x1) - x0 + 1.0) * (double(z1) - z0 + 1.0);
    if (!finite || span > double(cells_.size())) {
        // A reach wider than the occupied ground (or no centre to measure from): every orb.
        for (const auto& [key, v] : cells_)
            if (key != kNowhere) take(v);
    } else {
        for (int x = x0; x <= x1; ++x)
            for (int z = z0; z <= z1; ++z)
                if (auto cell = cells_.find(Key(x, z)); cell != cells_.end()) take(cell->second);
    }
    std::sort(out.begin(), out.end());
    lastQuery_ = query;
    lastNear_ = out;
}

}  // namespace game
