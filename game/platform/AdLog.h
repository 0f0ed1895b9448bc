#pragma once
// Log lines of the advert slots all begin with one prefix, so they can be picked out of the log.
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace game::adlog {

inline constexpr std::string_view kPrefix = "Ads...";

inline void Info(std::string_view text) { vk::log::Info(std::string(kPrefix) + std::string(text)); }
inline void Warning(std::string_view text) { vk::log::Warning(std::string(kPrefix) + std::string(text)); }
inline void Error(std::string_view text) { vk::log::Error(std::string(kPrefix) + std::string(text)); }

}  // namespace game::adlog

namespace game {
// A number of seconds as a log line gives it: "10", "1.5".
inline std::string Seconds(float seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}
}  // namespace game
