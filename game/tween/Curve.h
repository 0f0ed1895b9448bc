#pragma once
// A curve of one value over time, given by keys: linear between keys, held before the first and
// after the last. An empty curve reads 0.
#include <initializer_list>
#include <vector>

namespace game {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<CurveKey> keys) : Curve(std::vector<CurveKey>(keys)) {}
    explicit Curve(std::vector<CurveKey> keys);

    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return keys_; }

private:
    std::vector<CurveKey> keys_;   // sorted by time
};

}  // namespace game
