#pragma once
// One of the mecha's feet: an enemy soldier its collider runs into takes FootDamage, once per
// contact, from the first run start of the scene on. Tanks and everything else are ignored.
#include <functional>

#include "engine/core/Component.h"

namespace vk {
struct Collision;
}

namespace game {

class EnemyManagerBaseHuman;

class Foot : public vk::Component {
public:
    int FootDamage = 30;

    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter(const vk::Collision& collision) override;

private:
    void OnGameStart();
    void DamageHumanEnemy(EnemyManagerBaseHuman& enemy);

    std::function<void(EnemyManagerBaseHuman&)> DamageAction;   // set once the run has started
};

}  // namespace game
