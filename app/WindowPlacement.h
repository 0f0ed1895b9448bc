#pragma once
// The window's size and full-screen state at start. --window WxH chooses the size (and a window,
// not full screen); without it the size and state kept from the last quit are used, from the
// settings (keys below, in settings.json); without those, the window's defaults. What is kept is
// written at quit: the window's size (when full screen, the size it had before) and whether it
// is full screen.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Window.h"

namespace app {

inline constexpr const char* kWindowWidthKey = "WindowWidth";
inline constexpr const char* kWindowHeightKey = "WindowHeight";
inline constexpr const char* kWindowFullscreenKey = "WindowFullscreen";
// Each side of a chosen or kept window size, in window units.
inline constexpr int kMinWindowSide = 160;
inline constexpr int kMaxWindowSide = 16384;

// "WIDTHxHEIGHT" (such as 540x960), each side within the limits above. Null, with the reason in
// `error`, for anything else.
std::optional<glm::ivec2> ParseWindowSize(const std::string& text, std::string& error);

// The window's options at start from --window (`chosen`) and the kept settings. A kept size or
// state that does not fit is logged and ignored.
vk::render::WindowOptions StartWindow(const std::optional<glm::ivec2>& chosen);

// Writes the window's size and full-screen state to the settings for the next start.
void KeepWindow(const vk::render::Window& window);

}  // namespace app
