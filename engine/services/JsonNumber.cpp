/*
 * Turns a JSON number into an int or a float, testing it in the wide type it is read as so that
 * the narrowing cast comes last.
 */
#include "engine/services/JsonNumber.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace vk::json_number {

std::optional<int> Int(const nlohmann::json& v) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Unsigned goes first because is_number_integer is true for it too: 18446744073709551615 read
    // as int64 would become -1 and pass the range test.
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        if (u <= std::uint64_t(kMax)) return int(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        if (i >= kMin && i <= kMax) return int(i);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<float> Float(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(d);
}

}  // namespace vk::json_number
