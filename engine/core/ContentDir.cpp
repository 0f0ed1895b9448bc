/*
 * Looks up the folder on each call; an empty variable counts as unset.
 */
#include "engine/core/ContentDir.h"

#include <cstdlib>

namespace vk {
std::string ContentDir() {
    if (const char* dir = std::getenv("VARKOTH_CONTENT_DIR"); dir && *dir) return dir;
    return VARKOTH_CONTENT_DIR;
}
}  // namespace vk
