/*
 * Reads a JSON value as an int or a float, and gives nullopt instead of a wrapped, cut or infinite
 * number when it does not fit. The overloads for both nlohmann value types share one template
 * each.
 */
#include "engine/core/JsonNumber.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace vk::json_number {

namespace {

template <class Json>
std::optional<int> IntOf(const Json& v) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Has to come first: is_number_integer is true for unsigned values too, and reading a huge one
    // as int64 would wrap.
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.template get<std::uint64_t>();
        if (u <= std::uint64_t(kMax)) return int(u);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const std::int64_t i = v.template get<std::int64_t>();
        if (i >= kMin && i <= kMax) return int(i);
        return std::nullopt;
    }
    return std::nullopt;
}

template <class Json>
std::optional<float> FloatOf(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.template get<double>();
    // Checked before the cast: 1e39 is finite as a double but gives nullopt.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return float(d);
}

}  // namespace

std::optional<int> Int(const nlohmann::json& v) { return IntOf(v); }
std::optional<float> Float(const nlohmann::json& v) { return FloatOf(v); }
std::optional<int> Int(const nlohmann::ordered_json& v) { return IntOf(v); }
std::optional<float> Float(const nlohmann::ordered_json& v) { return FloatOf(v); }

}  // namespace vk::json_number
