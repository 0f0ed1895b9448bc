#pragma once
// The audio service, its audio unit and the battle scene's sound table.
namespace vk {
class Engine;
}

namespace content {

void RegisterAudioTemplates(vk::Engine& engine);

}  // namespace content
