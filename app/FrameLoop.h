#pragma once
// The game's frame loop: runs frames until the game quits or the command line's --frames or
// --seconds are reached, holds the frame rate the game asks for (by the clock, unless vsync holds
// it), plays by itself with --autoplay, prints the frame rate with --fps-from and draws nothing
// before --draw-from.
#include "app/Options.h"

namespace vk {
class Engine;
namespace render {
class Window;
}
}  // namespace vk

namespace app {

// `window` is null when headless.
void RunFrames(vk::Engine& engine, vk::render::Window* window, const Options& options);

}  // namespace app
