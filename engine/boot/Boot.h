#pragma once
// Puts every platform layer into an engine in the one order the frame needs: input first (the
// interface reads it), then physics, tweens, the interface canvas, rendering, audio, and the
// settings store last (it writes what the frame changed). The app and the game's whole-run
// tests both start this way.
#include <cstdint>
#include <optional>
#include <string>

namespace vk {

class Engine;
namespace render {
class Window;
}

struct BootOptions {
    // No window and no audio device; every layer still runs its logic.
    bool headless = true;
    render::Window* window = nullptr;
    // Where settings and the save file live; empty keeps them in memory (tests).
    std::string dataDir;
    // Text language ("" = from the environment).
    std::string language;
    std::optional<std::uint32_t> seed;
};

void Boot(Engine& engine, const BootOptions& options);

}  // namespace vk
