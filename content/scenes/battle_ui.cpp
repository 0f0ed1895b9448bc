#include "content/scenes/battle_parts.h"

namespace content::battle {

void RegisterInterfaceTemplates(vk::Engine&) {}
void BuildInterface() {}

}  // namespace content::battle
