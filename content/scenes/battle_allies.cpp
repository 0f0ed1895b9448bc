#include "content/scenes/battle_parts.h"

#include "content/templates/allies.h"
#include "engine/core/GameObject.h"
#include "game/allies/SupportingForceManager.h"

namespace content::battle {

namespace {
// Units appear 10 ahead of the manager along z, so they enter at z = -4: just behind the mecha's
// starting point, in the lower part of the view.
const glm::vec3 kManagerPosition{0.0f, 0.0f, -14.0f};
}  // namespace

void BuildAllies() {
    vk::GameObject& o = vk::GameObject::Create("Supporting Force Manager");
    o.transform().SetPosition(kManagerPosition);
    auto& manager = o.AddComponent<game::SupportingForceManager>();
    manager.PFHumanRifle = AllyTemplates::HumanRifle;
    manager.PFHumanRocket = AllyTemplates::HumanRocket;
    manager.PFHumanSniping = AllyTemplates::HumanSniping;
    manager.PFTankMG = AllyTemplates::TankMG;
    manager.PFTankSniping = AllyTemplates::TankSniping;
    manager.PFTankGatlin = AllyTemplates::TankGatlin;
    manager.PFTankRocket = AllyTemplates::TankRocket;
    manager.PFTankTwinBarrel = AllyTemplates::TankTwinBarrel;
}

}  // namespace content::battle
