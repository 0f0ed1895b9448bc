#pragma once
// Numbers read from JSON files, checked in the type they are read as. A JSON number can be
// anything from -1e308 to 18446744073709551615; converting one that does not fit (an unsigned
// beyond the int range, a double beyond the float range) is undefined or wraps round, so every
// read of a number from a file goes through these.
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace vk::json_number {

// A whole number within the int range; nothing for anything else (a fraction, a bigger number,
// a text).
std::optional<int> Int(const nlohmann::json& v);
// A finite number (whole or not) within the float range; nothing for anything else.
std::optional<float> Float(const nlohmann::json& v);

}  // namespace vk::json_number
