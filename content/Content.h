#pragma once
// Everything authored for the game: scenes, object templates and data files. The app and the
// tests call RegisterAll once on a new engine.
#include <string>

#include "engine/core/ContentDir.h"

namespace vk {
class Engine;
}

namespace content {

// Registers every scene and template builder with the engine.
void RegisterAll(vk::Engine& engine);

// Folder of the data files (tables, texts, recipes, sprites).
inline std::string DataDir() { return vk::ContentDir(); }

}  // namespace content
