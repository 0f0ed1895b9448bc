/*
 * Keeps allied units coming during a run by holding a capacity and a living count for each type.
 * The start event sizes both lists and starts one spawner routine a type, which adds a unit at a
 * tick while the count is below the capacity. Upgrades raise capacities, and units report their
 * deaths through OnSFDead, which opens a place for the spawner to fill. Winning or failing stops
 * the spawners and destroys the units; a revive starts again with zero counts but the same
 * capacities.
 */
#include "game/allies/SupportingForceManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/core/SceneInstance.h"

namespace game {

namespace {
SceneInstance<SupportingForceManager> g_instance;

// The order in which the spawners start, at the run's start and after a revive.
constexpr SupportingForceType kSpawnOrder[] = {
    SupportingForceType::HumanRifle,  SupportingForceType::HumanRocket,    SupportingForceType::HumanSniping,
    SupportingForceType::TankGatlin,  SupportingForceType::TankTwinBarrel, SupportingForceType::TankMG,
    SupportingForceType::TankRocket,  SupportingForceType::TankSniping,
};

bool IsType(SupportingForceType type) { return int(type) >= 0 && int(type) < SupportingForceManager::kTypeCount; }

// Gives nullptr for an unknown type and also while the list is still empty before the run, so
// callers can change a count without a range check of their own.
int* Slot(std::vector<int>& list, SupportingForceType type) {
    const int i = int(type);
    return (IsType(type) && i < int(list.size())) ? &list[size_t(i)] : nullptr;
}
}  // namespace

SupportingForceManager* SupportingForceManager::Instance() { return g_instance.Get(); }

void SupportingForceManager::Awake() {
    g_instance.Claim(*this);
    RegisterEvent();
}

void SupportingForceManager::OnDestroy() {
    // The channels hold handlers bound to this object, so they have to be taken out before it
    // goes.
    UnRegisterEvent();
    g_instance.Release(*this);
}

void SupportingForceManager::RegisterEvent() {
    GameStartEvent::Register({this, &SupportingForceManager::OnStartGame});
    GameWinEvent::Register({this, &SupportingForceManager::StopActions});
    GameFailEvent::Register({this, &SupportingForceManager::StopActions});
    ReviveEvent::Register({this, &SupportingForceManager::OnPlayerRevive});
}

void SupportingForceManager::UnRegisterEvent() {
    GameStartEvent::UnRegister({this, &SupportingForceManager::OnStartGame});
    GameWinEvent::UnRegister({this, &SupportingForceManager::StopActions});
    GameFailEvent::UnRegister({this, &SupportingForceManager::StopActions});
    ReviveEvent::UnRegister({this, &SupportingForceManager::OnPlayerRevive});
}

// --- capacities and counts -------------------------------------------------------------------

void SupportingForceManager::IncreaseOneTypeSFCapacity(SupportingForceType type, int num) {
    if (int* c = Slot(Capacity, type)) *c += num;
    else vk::log::Error("Supporting force: no capacity for type " + std::to_string(int(type)) + " (run not started?)");
}

SupportingForceType SupportingForceManager::ChooseARandomUpgrade() {
    // Only picks a type; its capacity is unchanged until IncreaseOneTypeSFCapacity is called.
    return SupportingForceType(vk::Random::Global().Range(0, kTypeCount));
}

void SupportingForceManager::OnSFDead(SupportingForceType type) {
    // Lowers the count only; the type's spawner notices the free place at its next tick.
    if (int* n = Slot(CurrAliveSFNum, type)) *n -= 1;
}

void SupportingForceManager::IncreaseOneTypeSFCurrAliveNum(SupportingForceType type, int num) {
    if (int* n = Slot(CurrAliveSFNum, type)) *n += num;
}

int SupportingForceManager::GetCapacityByType(SupportingForceType type) const {
    const int i = int(type);
    return (IsType(type) && i < int(Capacity.size())) ? Capacity[size_t(i)] : 0;
}

int SupportingForceManager::GetCurrAliveSFNumByType(SupportingForceType type) const {
    const int i = int(type);
    return (IsType(type) && i < int(CurrAliveSFNum.size())) ? CurrAliveSFNum[size_t(i)] : 0;
}

const std::string& SupportingForceManager::TemplateOf(SupportingForceType type) const {
    // Static because the function returns a reference, which must outlive the call.
    // SpawnOneSupportForce takes the empty name as a type without a template.
    static const std::string none;
    switch (type) {
        case SupportingForceType::HumanRifle: return PFHumanRifle;
        case SupportingForceType::HumanRocket: return PFHumanRocket;
        case SupportingForceType::HumanSniping: return PFHumanSniping;
        case SupportingForceType::TankMG: return PFTankMG;
        case SupportingForceType::TankSniping: return PFTankSniping;
        case SupportingForceType::TankGatlin: return PFTankGatlin;
        case SupportingForceType::TankRocket: return PFTankRocket;
        case SupportingForceType::TankTwinBarrel: return PFTankTwinBarrel;
    }
    return none;
}

// --- the run -----------------------------------------------------------------------------------

void SupportingForceManager::OnStartGame() {
    // The lists need their entries before the capacity increases below, which find no slot in an
    // empty list.
    Capacity.insert(Capacity.end(), kSlotCount, 0);
    CurrAliveSFNum.insert(CurrAliveSFNum.end(), kSlotCount, 0);
    // Spawners wait one interval before their first check, so the capacities granted just below
    // already count at the first tick.
    StartAllSpawners();
    if (PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::iSFNumAtGameStart) > 0) {
        // Grants places and not finished units. With a spawn interval of 5 seconds the three
        // riflemen arrive at about 5, 10 and 15 seconds, and the tank at about 5.
        IncreaseOneTypeSFCapacity(SupportingForceType::HumanRifle, 3);
        IncreaseOneTypeSFCapacity(SupportingForceType::TankSniping, 1);
    }
}

void SupportingForceManager::StartAllSpawners() {
    for (SupportingForceType type : kSpawnOrder) StartSpawnOneTypeSupportForce(type);
}

void SupportingForceManager::StartSpawnOneTypeSupportForce(SupportingForceType type) {
    // One spawner a type: a second would fill the places twice as fast. The entry stays after its
    // routine is stopped, so it must be cleared before a restart.
    if (currSupportForceSpawn.count(type)) return;
    currSupportForceSpawn[type] = StartRoutine(SpawnOneTypeSupportForce(type, SpawnInterval));
}

bool SupportingForceManager::IsSpawning(SupportingForceType type) const {
    auto it = currSupportForceSpawn.find(type);
    // An entry alone does not prove that the spawner runs, since StopActions stops the routines
    // but leaves the map as it is.
    return it != currSupportForceSpawn.end() && it->second.IsRunning();
}

vk::Routine SupportingForceManager::SpawnOneTypeSupportForce(SupportingForceType type, float interval) {
    vk::log::Info(std::string("Spawn:") + SupportingForceTypeName(type));
    while (true) {
        // At most one unit a tick for each type. The interval was passed in at the start, so a
        // later change of SpawnInterval does not reach a running spawner.
        co_await vk::WaitForSeconds(interval);
        // A unit that could not be made is not counted, so the next tick tries again.
        if (GetCurrAliveSFNumByType(type) < GetCapacityByType(type) && SpawnOneSupportForce(type))
            IncreaseOneTypeSFCurrAliveNum(type, 1);
    }
}

glm::vec3 SupportingForceManager::SpawnPosition(int r) const {
    const glm::vec3 own = transform().Position();
    // Height and depth come from the manager's own position; only x follows the player. With the
    // player at x = 4, r = -3, the manager at (1, 0, -20) and DistanceBehind = -5, the unit
    // appears at (2, 0, -25).
    return {ModelGamePlay::PlayerCenterPos().x + float(r) + own.x, own.y, own.z + DistanceBehind};
}

glm::vec3 SupportingForceManager::GetRandomPositionBehindPlayer() const {
    return SpawnPosition(vk::Random::Global().Range(-10, 10));
}

bool SupportingForceManager::SpawnOneSupportForce(SupportingForceType type) {
    const std::string& name = TemplateOf(type);
    if (name.empty()) return false;
    vk::PoolManager* pool = vk::PoolManager::Instance();
    if (!pool) return false;
    // The quaternion takes w first, so this is no rotation. A failed take returns false and leaves
    // the living count alone.
    vk::GameObject* unit = pool->Take(name, GetRandomPositionBehindPlayer(), glm::quat(1, 0, 0, 0));
    if (!unit) return false;
    // Entries are not removed at a death, so a reused object can be listed more than once until
    // StopActions clears the list.
    sfList.emplace_back(unit);
    return true;
}

void SupportingForceManager::StopActions() {
    StopAllRoutines();
    for (const vk::Ref<vk::GameObject>& unit : sfList)
        if (unit) vk::Destroy(unit.Get());
    sfList.clear();
    ModelGamePlay::SFTransforms.clear();
}

void SupportingForceManager::OnPlayerRevive() {
    // StopActions destroys units without a death report, so their counts would otherwise still
    // fill the places and block new spawns.
    CurrAliveSFNum.assign(kSlotCount, 0);
    // Without this the old entries would make StartSpawnOneTypeSupportForce return at once and no
    // spawner would restart.
    currSupportForceSpawn.clear();
    StartAllSpawners();
}

}  // namespace game
