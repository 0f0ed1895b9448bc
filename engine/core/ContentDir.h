#pragma once
#include <string>

namespace vk {
// Folder of the game's data files (tables, texts, recipes, sprites): $VARKOTH_CONTENT_DIR when
// set, else the folder the build was configured with.
std::string ContentDir();
}  // namespace vk
