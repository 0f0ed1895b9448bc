#pragma once
// The mecha's extra weapons (grenade launcher, machine gun, rifle, rocket pod) and their projectiles.
namespace vk {
class Engine;
}

namespace content {

void RegisterWeaponTemplates(vk::Engine& engine);

}  // namespace content
