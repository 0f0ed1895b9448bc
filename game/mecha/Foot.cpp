/*
 * Passes collisions with enemy soldiers on as damage. DamageAction stays empty until the game
 * start event fills it, so earlier contacts do nothing.
 */
#include "game/mecha/Foot.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/enemies/EnemyManagerBaseHuman.h"

namespace game {

void Foot::Awake() { GameStartEvent::Register({this, &Foot::OnGameStart}); }

void Foot::OnDestroy() { GameStartEvent::UnRegister({this, &Foot::OnGameStart}); }

void Foot::OnGameStart() {
    DamageAction = [this](EnemyManagerBaseHuman& enemy) { DamageHumanEnemy(enemy); };
}

void Foot::OnCollisionEnter(const vk::Collision& collision) {
    vk::GameObject& other = collision.gameObject();
    // DamageAction must be tested before the call, since calling an empty std::function throws. An
    // object tagged Enemy without the soldier component is logged and left unhurt.
    if (!other.CompareTag(ModelTag::Enemy) || !DamageAction) return;
    if (auto* soldier = other.GetComponent<EnemyManagerBaseHuman>()) DamageAction(*soldier);
    else vk::log::Error("\"" + other.Name() + "\" is tagged Enemy but has no soldier component");
}

void Foot::DamageHumanEnemy(EnemyManagerBaseHuman& enemy) { enemy.GetDamage(FootDamage); }

}  // namespace game
