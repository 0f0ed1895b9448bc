#include "content/Content.h"

#include "content/scenes/battle.h"
#include "content/scenes/battle_parts.h"
#include "content/scenes/opening.h"
#include "content/scenes/render_test.h"
#include "content/templates/allies.h"
#include "content/templates/audio.h"
#include "content/templates/mecha_templates.h"
#include "content/templates/tanks.h"
#include "content/templates/weapons.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/Pool.h"
#include "game/core/CoreRegistration.h"

namespace content {

// Physics layers the content names (layer 2, "Ignore Raycast", is the physics module's own).
constexpr int kEnemyLayer = 8;

void RegisterAll(vk::Engine& engine) {
    if (engine.GetSystem<vk::PhysicsSystem>()) vk::Physics::SetLayerName(kEnemyLayer, "Enemy");
    vk::RegisterServiceTemplates(engine);
    game::RegisterCore(engine);
    // A scene with nothing in it: the start-up scene of headless runs that name no other.
    engine.RegisterScene("Empty", [] {});
    RegisterMechaTemplates(engine);
    RegisterTankTemplates(engine);
    RegisterWeaponTemplates(engine);
    RegisterAllyTemplates(engine);
    RegisterAudioTemplates(engine);
    battle::RegisterFieldTemplates(engine);
    battle::RegisterInterfaceTemplates(engine);
    battle::RegisterDisplayTemplates(engine);
    render_test::Register(engine);
    opening::Register(engine);
    battle::Register(engine);
}

}  // namespace content
