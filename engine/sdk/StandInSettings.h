#pragma once
// Reading a stand-in's behaviour from its settings block. Each value is checked in the type it is
// read as: a missing one keeps its default; one of the wrong kind or out of its range is logged
// with `where` (the file and block it comes from) and its key, and keeps its default.
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace vk::sdk::settings {

inline void Refuse(const std::string& where, const char* key, const std::string& what) {
    log::Error(where + ": \"" + key + "\" " + what + "; the default stays");
}

inline void ReadFlag(const nlohmann::json& j, const std::string& where, const char* key, bool& field) {
    if (!j.contains(key)) return;
    if (j.at(key).is_boolean()) field = j.at(key).get<bool>();
    else Refuse(where, key, "is not true or false");
}

inline void ReadText(const nlohmann::json& j, const std::string& where, const char* key, std::string& field) {
    if (!j.contains(key)) return;
    if (j.at(key).is_string()) field = j.at(key).get<std::string>();
    else Refuse(where, key, "is not a text");
}

// A whole number from min to max.
inline void ReadInt(const nlohmann::json& j, const std::string& where, const char* key, int& field, int min, int max) {
    if (!j.contains(key)) return;
    const nlohmann::json& v = j.at(key);
    // Every JSON number converts to a double without harm; only one in range becomes an int.
    const double d = v.is_number() ? v.get<double>() : std::nan("");
    if (d >= double(min) && d <= double(max) && d == std::floor(d)) {
        field = static_cast<int>(d);
        return;
    }
    Refuse(where, key, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
}

// A number of seconds from 0 to max.
inline void ReadSeconds(const nlohmann::json& j, const std::string& where, const char* key, float& field,
                        double max = 3600.0) {
    if (!j.contains(key)) return;
    const nlohmann::json& v = j.at(key);
    const double d = v.is_number() ? v.get<double>() : std::nan("");
    if (d >= 0.0 && d <= max) {
        field = static_cast<float>(d);
        return;
    }
    Refuse(where, key, "must be a number of seconds from 0 to " + std::to_string(int(max)));
}

}  // namespace vk::sdk::settings
