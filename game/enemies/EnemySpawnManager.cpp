/*
 * Spawns the enemy waves and keeps the registry of enemy records. The game start event loads the
 * wave table and starts two repeating timers: one sorts the registry and notifies its listeners,
 * the other places the next wave inside the current spawn area. Spawned enemies enter themselves
 * through InitEnemyStateToList. Win and fail events cancel the timers and destroy the enemies,
 * while a revive empties the registry, reloads the table and starts the timers again. The wave
 * index, tank cadence and id counter carry on across a revive.
 */
#include "game/enemies/EnemySpawnManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/ReadFromFile.h"
#include "game/core/SceneInstance.h"

namespace game {

namespace {
SceneInstance<EnemySpawnManager> g_instance;
constexpr float kSpawnHalfDepth = 45.0f;   // waves land within this z distance of the mecha
// Sane bounds of the spawn table's values: a bigger wave would stall the game as it lands.
constexpr int kMaxWaveSize = 1000;
constexpr int kMaxTankRatio = 1000000;

// A z within kSpawnHalfDepth of the mecha's and inside the spawn area, so that an enemy never
// enters the fight beyond the walls; near an end of the field the band is cut at the area's edge.
float SpawnZ(vk::Random& random, float mechaZ, const vk::Bounds& area) {
    // With the mecha at z 100 and an area from 0 to 120 the band is 55 to 120. With the mecha at
    // 200 both ends become 120, so the whole wave lands on that edge.
    const float lo = std::clamp(mechaZ - kSpawnHalfDepth, area.min.z, area.max.z);
    const float hi = std::clamp(mechaZ + kSpawnHalfDepth, area.min.z, area.max.z);
    return random.Range(lo, hi);
}
}  // namespace

EnemySpawnManager* EnemySpawnManager::Instance() { return g_instance.Get(); }

void EnemySpawnManager::Awake() {
    g_instance.Claim(*this);
    RegisterEvent();
}

void EnemySpawnManager::OnDestroy() {
    UnRegisterEvent();
    g_instance.Release(*this);
}

void EnemySpawnManager::RegisterEvent() {
    // StartSpawn does not touch the table itself; the first wave reads it FirstWaveDelay later.
    GameStartEvent::Register({this, &EnemySpawnManager::InitSpawnData});
    GameStartEvent::Register({this, &EnemySpawnManager::StartSpawn});
    GameWinEvent::Register({this, &EnemySpawnManager::StopActions});
    GameFailEvent::Register({this, &EnemySpawnManager::StopActions});
    ReviveEvent::Register({this, &EnemySpawnManager::OnPlayerRevive});
}

// Has to name the same object and method pairs as RegisterEvent; a handler added there needs its
// counterpart here, or the event keeps pointing at a destroyed spawner.
void EnemySpawnManager::UnRegisterEvent() {
    GameStartEvent::UnRegister({this, &EnemySpawnManager::InitSpawnData});
    GameStartEvent::UnRegister({this, &EnemySpawnManager::StartSpawn});
    GameWinEvent::UnRegister({this, &EnemySpawnManager::StopActions});
    GameFailEvent::UnRegister({this, &EnemySpawnManager::StopActions});
    ReviveEvent::UnRegister({this, &EnemySpawnManager::OnPlayerRevive});
}

void EnemySpawnManager::InitEnemyStateToList(const std::shared_ptr<EnemyState>& state, vk::GameObject& go) {
    state->SetEnemyID(idCount_++);
    enemies.push_back(state);
    // The two lists match by index only until the first sort, which reorders enemies but not the
    // objects.
    enemyGOs_.emplace_back(&go);
}

void EnemySpawnManager::InitSpawnData() {
    spawnEnemyNum_.clear();
    spawnEnemyRatio_.clear();
    try {
        ReadFromFile::CsvReader::ReadCSVFromResource(ReadFromFile::FileName::EnemySpawnData, spawnEnemyNum_,
                                                     spawnEnemyRatio_);
    } catch (const CsvFormatError& e) {
        vk::log::Error(std::string("The enemy spawn table is malformed, waves stop where it breaks: ") + e.what());
    }
    // A row that broke half-way is dropped, so both lists describe the same waves.
    const size_t rows = std::min(spawnEnemyNum_.size(), spawnEnemyRatio_.size());
    spawnEnemyNum_.resize(rows);
    spawnEnemyRatio_.resize(rows);
    ReadFromFile::ClampColumn(spawnEnemyNum_, ReadFromFile::FileName::EnemySpawnData, "EnemyNum", 0, kMaxWaveSize);
    ReadFromFile::ClampColumn(spawnEnemyRatio_, ReadFromFile::FileName::EnemySpawnData, "TankRatio", 0, kMaxTankRatio);
    vk::log::Info("spawnEnemyNum count:" + std::to_string(spawnEnemyNum_.size()) +
                  ", spawnEnemyRatio count:" + std::to_string(spawnEnemyRatio_.size()));
}

void EnemySpawnManager::StartSpawn() {
    // Cleared first, so that an index without a spawn point leaves no area from an earlier start;
    // waves are then skipped with an error.
    spawnCollider_.Reset();
    if (spawnPointsIndex_ >= 0 && spawnPointsIndex_ < int(SpawnPoints.size()) && SpawnPoints[spawnPointsIndex_])
        spawnCollider_ = SpawnPoints[spawnPointsIndex_]->gameObject().GetComponent<vk::BoxCollider>();
    InvokeRepeating("RefreshAndSortEnemyList", [this] { RefreshAndSortEnemyList(); }, 0.0f, SortInterval);
    InvokeRepeating("SpawnEnemyWhithCount", [this] { SpawnEnemyWhithCount(); }, FirstWaveDelay, SpawnInterval);
}

void EnemySpawnManager::RefreshAndSortEnemyList() {
    // The order of equal distances is not fixed. A dead tank's record keeps the last distance it
    // was given and is sorted by it among the living, so readers have to check EnemyIsDead.
    std::sort(enemies.begin(), enemies.end(),
              [](const std::shared_ptr<EnemyState>& a, const std::shared_ptr<EnemyState>& b) {
                  return a->distanceToPlayer < b->distanceToPlayer;
              });
    OnEnemyListUpdate();
}

void EnemySpawnManager::SpawnEnemyWhithCount() {
    // An empty table makes no waves.
    if (spawnEnemyNum_.empty()) return;
    // Past the end of the table the last row repeats: with 10 rows the counter goes from 10 back
    // to 9 before each further wave.
    if (spawnCounter_ >= int(spawnEnemyNum_.size())) spawnCounter_ = int(spawnEnemyNum_.size()) - 1;
    vk::BoxCollider* area = spawnCollider_.Get();
    if (!area) {
        vk::log::Error("Enemy wave " + std::to_string(spawnCounter_) + " skipped: no spawn area with a box collider");
        // A skipped wave still uses up its row, so the waves stay in step with time.
        ++spawnCounter_;
        return;
    }
    const int count = spawnEnemyNum_[spawnCounter_];
    const int ratio = spawnEnemyRatio_[spawnCounter_];
    int skipped = 0;
    vk::Random& random = vk::Random::Global();
    vk::PoolManager* pool = vk::PoolManager::Instance();
    for (int n = 0; n < count; ++n) {
        const vk::Bounds bounds = area->WorldBounds();
        const float x = random.Range(bounds.min.x, bounds.max.x);
        const float zc = ModelGamePlay::PlayerCenterPos().z;
        const float z = SpawnZ(random, zc, bounds);
        const glm::vec3 pos(x, 0.0f, z);
        // The count runs on from wave to wave. With a ratio of 5, four soldiers are followed by a
        // tank, and a wave of 7 leaves the count at 2 for the next one. A ratio of 0 or 1 makes
        // every enemy a tank.
        ++spawnTankCounter_;
        const std::vector<std::string>* list = &EnemyPFList;
        if (spawnTankCounter_ >= ratio) {
            list = &EnemyTankPFList;
            spawnTankCounter_ = 0;
        }
        const std::string* name = random.Pick(*list);
        // An enemy that cannot be made has already advanced the tank cadence; the rest of the wave
        // goes on.
        if (!name || !pool) {
            ++skipped;
            continue;
        }
        pool->Take(*name, pos, glm::quat(1, 0, 0, 0));
    }
    if (skipped > 0)
        vk::log::Warning("Enemy wave " + std::to_string(spawnCounter_) + ": " + std::to_string(skipped) +
                         " enemies skipped, no template of their kind");
    ++spawnCounter_;
}

void EnemySpawnManager::StopActions() {
    CancelInvoke("RefreshAndSortEnemyList");
    CancelInvoke("SpawnEnemyWhithCount");
    StopAllRoutines();
    // Enemies destroyed earlier leave empty references, which are passed over. Their records stay
    // in the registry until a revive clears it.
    for (auto& go : enemyGOs_)
        if (go) vk::Destroy(go.Get());
}

void EnemySpawnManager::OnPlayerRevive() {
    // Emptied before StartSpawn, whose first sort is due without delay and would otherwise hand
    // the old records to the listeners.
    enemies.clear();
    InitSpawnData();
    StartSpawn();
}

vk::BoxCollider* EnemySpawnManager::CurrentCollider() const { return spawnCollider_.Get(); }

void EnemySpawnManager::GoNextNode() {
    // At the last point the call does nothing. Otherwise the new area counts from the next wave
    // on, since each wave reads spawnCollider_ afresh.
    if (spawnPointsIndex_ + 1 >= int(SpawnPoints.size())) return;
    ++spawnPointsIndex_;
    if (SpawnPoints[spawnPointsIndex_])
        spawnCollider_ = SpawnPoints[spawnPointsIndex_]->gameObject().GetComponent<vk::BoxCollider>();
}

void EnemySpawnManager::GoPreviousNode() {
    if (spawnPointsIndex_ <= 0) return;
    --spawnPointsIndex_;
    if (SpawnPoints[spawnPointsIndex_])
        spawnCollider_ = SpawnPoints[spawnPointsIndex_]->gameObject().GetComponent<vk::BoxCollider>();
}

// The limit is included: a gap noted at 10.0 is fresh up to and including 10.25.
bool EnemySpawnManager::Gap::FreshAt(double now) const { return now - time <= kGapSeconds; }

void EnemySpawnManager::NoteGap(const glm::vec3& at) {
    const double now = vk::Time::Elapsed();
    // Stale gaps are removed whenever one is added, which keeps the list short.
    std::erase_if(gaps_, [&](const Gap& g) { return !g.FreshAt(now); });
    gaps_.push_back({now, {at.x, at.z}});
}

bool EnemySpawnManager::GapNear(const glm::vec3& at, float radius) const {
    const double now = vk::Time::Elapsed();
    for (const Gap& g : gaps_) {
        // This method is const and removes nothing, so gaps that went stale since the last NoteGap
        // are skipped here.
        if (!g.FreshAt(now)) continue;
        const glm::vec2 d = g.at - glm::vec2(at.x, at.z);
        // Squares are compared to spare the root, and the edge counts as near: a gap at (3, 4)
        // seen from (0, 0) with radius 5 gives 25 <= 25.
        if (glm::dot(d, d) <= radius * radius) return true;
    }
    return false;
}

}  // namespace game
