#pragma once
// The look of the allied units: the soldiers and tanks of the enemy models in the allies' colours,
// each with a blue ring at its feet so the player tells friend from foe at a glance, and the rocket
// soldier's launcher tube. The templates add the behaviour.
#include "content/templates/enemy_models.h"
#include "content/templates/tanks_models.h"

namespace vk {
class GameObject;
}

namespace content::ally_model {

enum class SoldierKind { Rifle, Rocket, Sniper };

// Builds the figure under `root` and returns the muzzle its shots leave from (the rocket soldier's
// is the mouth of the tube on its shoulder).
vk::GameObject& BuildSoldier(vk::GameObject& root, SoldierKind kind);

// Builds the tank under `root` in the allies' paint; the ring sits under the intact model, so the
// wreck shows none.
tank_model::TankParts BuildTank(vk::GameObject& root, tank_model::TankLook look);

}  // namespace content::ally_model
