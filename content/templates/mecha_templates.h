#pragma once
// The player's mecha with its cannon and rocket pod, and the cannon's shell.
namespace vk {
class Engine;
}

namespace content {

void RegisterMechaTemplates(vk::Engine& engine);

}  // namespace content
