/*
 * Decides how the window opens and stores its state for the next start. A size from the command
 * line and one from the settings must pass the same limits, but a bad one is an error in the first
 * case and only a logged warning in the second. StartWindow reads the keys that KeepWindow writes,
 * so the two must agree on their names and values.
 */
#include "app/WindowPlacement.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"

namespace app {
namespace {

bool Fits(int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; }

std::string Limits() {
    return "each side from " + std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowSide);
}

}  // namespace

std::optional<glm::ivec2> ParseWindowSize(const std::string& text, std::string& error) {
    // A whole number filling [b, e).
    auto side = [](const char* b, const char* e, int& value) {
        const auto read = std::from_chars(b, e, value);
        // The whole range must be used up: "960px" stops at the p and fails. A number too large
        // for an int fails here too, so it is reported as not a size rather than out of range.
        return b != e && read.ec == std::errc() && read.ptr == e;
    };
    const auto x = text.find('x');
    const char* begin = text.data();
    glm::ivec2 size{0, 0};
    // The test for a missing x has to come first, since the pointers after it are built from its
    // position. In "540x960x2" the second side is "960x2", which is refused.
    if (x == std::string::npos || !side(begin, begin + x, size.x) ||
        !side(begin + x + 1, begin + text.size(), size.y)) {
        error = "\"" + text + "\" is not a size: give WIDTHxHEIGHT, such as 540x960";
        return std::nullopt;
    }
    // A negative side such as -540 parses as a number and is turned away here.
    if (!Fits(size.x) || !Fits(size.y)) {
        error = "\"" + text + "\" is out of range: " + Limits();
        return std::nullopt;
    }
    return size;
}

vk::render::WindowOptions StartWindow(const std::optional<glm::ivec2>& chosen) {
    vk::render::WindowOptions options;
    if (chosen) {
        options.width = chosen->x;
        options.height = chosen->y;
        return options;
    }
    const vk::Settings& settings = vk::Settings::Instance();
    const std::string where = settings.IsOpen() ? settings.FilePath().string() : std::string(vk::Settings::kFileName);
    // One key is enough to get here, but the size is taken only when both sides fit, so a kept
    // side is never mixed with a default one.
    if (settings.HasKey(kWindowWidthKey) || settings.HasKey(kWindowHeightKey)) {
        const glm::ivec2 kept{settings.GetInt(kWindowWidthKey), settings.GetInt(kWindowHeightKey)};
        if (Fits(kept.x) && Fits(kept.y)) {
            options.width = kept.x;
            options.height = kept.y;
        } else {
            // The options still hold the defaults at this point, which is why the message can
            // quote them as the opening size.
            vk::log::Warning(where + ": the kept window size " + std::to_string(kept.x) + "x" + std::to_string(kept.y) +
                             " (" + kWindowWidthKey + ", " + kWindowHeightKey + ") is ignored, " + Limits() +
                             "; the window opens at " + std::to_string(options.width) + "x" +
                             std::to_string(options.height));
        }
    }
    // Judged apart from the size: a bad kept size does not discard the full-screen state, nor the
    // other way round.
    if (settings.HasKey(kWindowFullscreenKey)) {
        const int fullscreen = settings.GetInt(kWindowFullscreenKey);
        if (fullscreen == 0 || fullscreen == 1) options.fullscreen = fullscreen == 1;
        else
            vk::log::Warning(where + ": " + kWindowFullscreenKey + " is " + std::to_string(fullscreen) +
                             ", neither 0 nor 1; it is ignored");
    }
    return options;
}

void KeepWindow(const vk::render::Window& window) {
    vk::Settings& settings = vk::Settings::Instance();
    const glm::ivec2 size = window.WindowedSize();
    settings.SetInt(kWindowWidthKey, size.x);
    settings.SetInt(kWindowHeightKey, size.y);
    settings.SetInt(kWindowFullscreenKey, window.Fullscreen() ? 1 : 0);
}

}  // namespace app
