#pragma once
// The battle scene's single spawner of allied units. Per unit type it keeps a capacity (how many
// may be alive) and the count of the living ones; from the run's start one timed spawner per type
// tops its type up, one unit every 3 seconds of game time, at a random point near the mecha.
// Capacities start at 0 and grow only through the capacity cards and the saved start bonus.
//
// It also holds the four run-wide ratios that the supporting-force cards raise; a unit reads them
// when it spawns, so a card changes only units spawned after it.
//
// Cards reach the manager through Instance():
//   if (auto* m = SupportingForceManager::Instance()) m->IncreaseOneTypeSFCapacity(type, n);
//   if (auto* m = SupportingForceManager::Instance()) m->healthRatio += 0.25f;
//
// At the end of a run it stops its spawners and destroys every unit it handed out; after a revive
// the counts go back to zero and the spawners start again with the capacities and ratios kept.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"

namespace game {

class SupportingForceManager : public vk::Component {
public:
    static constexpr float DistanceBehind = 10.0f;   // z offset of the spawn point
    static constexpr float SpawnInterval = 3.0f;
    static constexpr int kTypeCount = 8;
    static constexpr int kSlotCount = 9;             // the lists carry one slot beyond the types

    // The manager of the loaded battle scene, or nullptr.
    static SupportingForceManager* Instance();

    // Authored: one unit template (by name) per kind. PFTankAuto and PFTankMainBattle belong to no
    // type and are never spawned.
    std::string PFHumanRifle, PFHumanRocket, PFHumanSniping, PFTankMG, PFTankSniping, PFTankGatlin, PFTankAuto,
        PFTankRocket, PFTankTwinBarrel, PFTankMainBattle;

    // Indexed by SupportingForceType; filled with zeros at the run's start.
    std::vector<int> Capacity;
    std::vector<int> CurrAliveSFNum;

    // Run-wide multipliers, written by the supporting-force cards.
    float healthRatio = 1.0f;
    float attackIntervalRadio = 1.0f;
    float damageRatio = 1.0f;
    float accuracyRatio = 1.0f;

    // Every unit handed out during the run, in order (a unit taken again is listed again).
    std::vector<vk::Ref<vk::GameObject>> sfList;

    void IncreaseOneTypeSFCapacity(SupportingForceType type, int num);
    // One of the eight types, uniformly.
    SupportingForceType ChooseARandomUpgrade();
    // A unit's death report: one fewer alive of its type.
    void OnSFDead(SupportingForceType type);
    void IncreaseOneTypeSFCurrAliveNum(SupportingForceType type, int num);
    // Starts the type's spawner unless one is recorded for it.
    void StartSpawnOneTypeSupportForce(SupportingForceType type);

    int GetCapacityByType(SupportingForceType type) const;
    int GetCurrAliveSFNumByType(SupportingForceType type) const;
    // The template of a type, empty for a value outside the eight.
    const std::string& TemplateOf(SupportingForceType type) const;
    // Where the next unit of any type would stand, given the draw r in [-10, 9].
    glm::vec3 SpawnPosition(int r) const;
    bool IsSpawning(SupportingForceType type) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnStartGame();
    void StopActions();
    void OnPlayerRevive();
    void StartAllSpawners();
    vk::Routine SpawnOneTypeSupportForce(SupportingForceType type, float interval);
    bool SpawnOneSupportForce(SupportingForceType type);
    glm::vec3 GetRandomPositionBehindPlayer() const;
    void RegisterEvent();
    void UnRegisterEvent();

    std::map<SupportingForceType, vk::RoutineHandle> currSupportForceSpawn;
};

}  // namespace game
