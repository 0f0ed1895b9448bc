#pragma once
// Hooks the core services into an engine: the run state's reset at every scene load and the
// templates of the process-wide services. Called once on every new engine (content does it).
namespace vk {
class Engine;
}

namespace game {

void RegisterCore(vk::Engine& engine);

}  // namespace game
