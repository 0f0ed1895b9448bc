/*
 * Orders the keys once at construction, so that Evaluate can find the surrounding pair by binary
 * search.
 */
#include "game/tween/Curve.h"

#include <algorithm>

namespace game {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // The sort is stable, so keys that share a time keep their given order.
    std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;   // also a time that is not a number
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave a time strictly between the first and last keys, so next has a key
    // before it. Keys (0, 0) and (2, 10) at time 0.5 give 2.5.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace game
