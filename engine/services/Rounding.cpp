/*
 * Turns doubles into ints or text, with halves and special values handled explicitly. RoundToEven
 * and TruncateToInt find a whole double first and leave the narrowing to ClampToInt.
 */
#include "engine/services/Rounding.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace vk {

namespace {
int ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    // Compared as doubles before the cast, since casting an out-of-range double to int is
    // undefined.
    if (v >= double(INT_MAX)) return INT_MAX;
    if (v <= double(INT_MIN)) return INT_MIN;
    return int(v);
}
}  // namespace

int SaturatingAdd(int a, long long b) {
    b = std::clamp(b, 2LL * INT_MIN, 2LL * INT_MAX);   // so that the sum below cannot overflow
    return int(std::clamp(static_cast<long long>(a) + b, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

int RoundToEven(double value) {
    if (std::isnan(value)) return 0;
    double down = std::floor(value);
    double diff = value - down;
    double r;
    // For -2.5, down is -3 and diff 0.5; -3 is odd, so the result is -2.
    if (diff < 0.5) r = down;
    else if (diff > 0.5) r = down + 1.0;
    else r = std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
    return ClampToInt(r);
}

int TruncateToInt(double value) { return ClampToInt(std::trunc(value)); }

double RoundAwayFromZero(double value) { return std::round(value); }

std::string FormatF0(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    double r = RoundAwayFromZero(value);
    // -0.4 rounds to -0.0, which compares equal to 0.0 and is replaced by it.
    if (r == 0.0) r = 0.0;   // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

}  // namespace vk
