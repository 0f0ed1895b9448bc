#include "content/scenes/battle_parts.h"

namespace content::battle {

void RegisterDisplayTemplates(vk::Engine&) {}
void BuildUpgradePanels(vk::GameObject&) {}
void BuildInterfaceDisplays(vk::GameObject&) {}

}  // namespace content::battle
