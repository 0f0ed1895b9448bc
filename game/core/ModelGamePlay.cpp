/*
 * Resets each static field of the run's state by hand, so a field added to the class needs its
 * line here or it keeps its value into the next scene.
 */
#include "game/core/ModelGamePlay.h"

namespace game {

void ModelGamePlay::Reset() {
    Weapons.clear();
    WeaponMountedNum = 0;
    // Replacing the whole property drops its listeners, so they must register after the reset.
    PlayerLevel = {};
    ExpPlayer = {};
    ExpLevelUpRequire.clear();
    ExpGetRadius = InitialExpGetRadius;
    PlayerMaxHealht = 0;
    PlayerHealth = {};
    PlayerBodyTrans = nullptr;
    PlayerParentTrans = nullptr;
    playerPosition = glm::vec3(0.0f);
    playerCenterPos = glm::vec3(0.0f);
    SFTransforms.clear();
    CoinNum = {};
    sfExist.clear();
    UpgradeEXRequire.clear();
    StartSpawnTankPlayerLevel = InitialStartSpawnTankPlayerLevel;
    WeaponFilled = false;
    WeaponRocketFilled = false;
    PMController = nullptr;
    ConstantResitant = 0;
    MoveSpeedAddition = 0;
    HealthIncreasePerSecond = 0;
}

}  // namespace game
