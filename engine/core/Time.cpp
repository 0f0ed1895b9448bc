/*
 * Supplies the default clock and keeps the time scale from going below 0.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace vk {
namespace {
TimeState g_fallback;
}  // namespace

TimeState* detail::g_time = &g_fallback;

void Time::SetTimeScale(float scale) { detail::g_time->timeScale = std::max(0.0f, scale); }

}  // namespace vk
