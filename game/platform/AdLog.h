#pragma once
// Log lines of the advert slots all begin with one prefix, so they can be picked out of the log.
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace game::adlog {

inline constexpr std::string_view kPrefix = "Ads...";

inline void Info(std::string_view text) { vk::log::Info(std::string(kPrefix) + std::string(text)); }
inline void Error(std::string_view text) { vk::log::Error(std::string(kPrefix) + std::string(text)); }

}  // namespace game::adlog
