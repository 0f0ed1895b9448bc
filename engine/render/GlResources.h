#pragma once
// GPU names whose owners are gone, to be deleted by the renderer (module-internal).
#include <vector>

namespace vk::render {
std::vector<unsigned>& DeadTextureNames();
}
