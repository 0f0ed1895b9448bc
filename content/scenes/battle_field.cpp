#include "content/scenes/battle_parts.h"

namespace content::battle {

void RegisterFieldTemplates(vk::Engine&) {}
void BuildFieldParts() {}

}  // namespace content::battle
