#include "content/templates/weapons.h"

namespace content {

void RegisterWeaponTemplates(vk::Engine&) {}

}  // namespace content
