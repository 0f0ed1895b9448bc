#include "content/templates/allies.h"

namespace content {

void RegisterAllyTemplates(vk::Engine&) {}

}  // namespace content
