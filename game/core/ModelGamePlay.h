#pragma once
// The run's shared state, read and written directly by the run manager, the mecha and its
// weapons, the enemies, the cards, the allies and the interface. It returns to the initial values
// below at every scene load, before the new scene's components are made (RegisterCore installs
// the reset), so each load starts with fresh lists, zeroed bonuses and observables without
// listeners. References to scene objects are weak: they read as none once the target is gone.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "game/core/BindableProperty.h"
#include "game/core/Enums.h"
#include "game/core/TransformRef.h"

namespace game {

class PlayerWeaponBase;
class PlayerMechaWalkControllerBase;

class ModelGamePlay {
public:
    ModelGamePlay() = delete;

    // Mounted weapons in mounting order, and how many there are.
    static inline std::vector<vk::Ref<PlayerWeaponBase>> Weapons;
    static inline int WeaponMountedNum = 0;

    static inline BindableProperty<int> PlayerLevel;
    static inline BindableProperty<int> ExpPlayer;
    // Experience needed to leave each level: row n for level n.
    static inline std::vector<int> ExpLevelUpRequire;
    // Ground-plane radius within which experience orbs fly to the mecha.
    static constexpr float InitialExpGetRadius = 5.0f;
    static inline float ExpGetRadius = InitialExpGetRadius;

    static inline int PlayerMaxHealht = 0;
    static inline BindableProperty<int> PlayerHealth;

    // The mecha's aim point and its parent object.
    static inline TransformRef PlayerBodyTrans;
    static inline TransformRef PlayerParentTrans;

    // The mecha's position on the ground (stored with y = 0).
    static glm::vec3 PlayerPosition() { return playerPosition; }
    static void SetPlayerPosition(const glm::vec3& value) { playerPosition = {value.x, 0.0f, value.z}; }
    // The mecha's body centre.
    static glm::vec3 PlayerCenterPos() { return playerCenterPos; }
    static void SetPlayerCenterPos(const glm::vec3& value) { playerCenterPos = value; }

    // Aim points of the living allied units.
    static inline std::vector<TransformRef> SFTransforms;
    // The run's coin counter.
    static inline BindableProperty<int> CoinNum;
    // Allied unit kinds already offered by a capacity card.
    static inline std::vector<SupportingForceType> sfExist;

    static constexpr float EnemyMovePosY = 0.0f;
    static constexpr float EnemyDeadPosY = -0.1f;
    // A bullet below this height has hit the ground.
    static constexpr float GroundPosY = -0.22f;

    static inline std::vector<int> UpgradeEXRequire;
    static constexpr int InitialStartSpawnTankPlayerLevel = 10;
    static inline int StartSpawnTankPlayerLevel = InitialStartSpawnTankPlayerLevel;
    static inline bool WeaponFilled = false;
    static inline bool WeaponRocketFilled = false;
    static inline vk::Ref<PlayerMechaWalkControllerBase> PMController;

    // The mecha's armour, subtracted from every hit.
    static inline int ConstantResitant = 0;
    static inline int MoveSpeedAddition = 0;
    static inline int HealthIncreasePerSecond = 0;

    // Everything back to the initial values above (the Initial... constants where they are not the
    // type's zero), listeners of the observables dropped.
    static void Reset();

private:
    static inline glm::vec3 playerPosition{0.0f};
    static inline glm::vec3 playerCenterPos{0.0f};
};

}  // namespace game
