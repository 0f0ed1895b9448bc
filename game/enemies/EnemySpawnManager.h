#pragma once
// The battle scene's spawner of enemy waves and the keeper of the enemy registry.
//
// From the run's start it places a wave every 5 seconds (the first after 3), sized by the table
// "MechaData/EnemySpawnData" (per row: wave number, enemy count, tank cadence). Every enemy enters
// one EnemyState record when it first comes to life; five times a second the registry is sorted by
// ground distance to the mecha and OnEnemyListUpdate fires, which is when weapons and allies choose
// their targets. At the end of a run every registered enemy object is destroyed; a revive empties
// the registry and spawning goes on where it stopped.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Callback.h"
#include "game/core/TransformRef.h"
#include "game/enemies/EnemyState.h"

namespace vk {
class BoxCollider;
}

namespace game {

class EnemySpawnManager : public vk::Component {
public:
    static constexpr float SpawnInterval = 5.0f;
    static constexpr float FirstWaveDelay = 3.0f;
    static constexpr float SortInterval = 0.2f;

    // The spawner of the loaded battle scene, or nullptr.
    static EnemySpawnManager* Instance();

    // Authored: soldier and tank templates (names), and the spawn areas, each with a box collider
    // whose world bounds hold every wave: x anywhere across it, z within 45 of the mecha.
    std::vector<std::string> EnemyPFList;
    std::vector<std::string> EnemyTankPFList;
    std::vector<TransformRef> SpawnPoints;
    float ConstantDistance = 0.0f;

    // The registry, sorted as of the last RefreshAndSortEnemyList. Weapons and allies read it.
    std::vector<std::shared_ptr<EnemyState>> enemies;
    // Fired after every sort; weapons and allies add and remove their own handlers.
    Multicast<> OnEnemyListUpdate;

    // Gives the record the next registry number and enters it with its enemy's object.
    void InitEnemyStateToList(const std::shared_ptr<EnemyState>& state, vk::GameObject& go);
    void RefreshAndSortEnemyList();
    std::vector<std::shared_ptr<EnemyState>>& GetEnemyList() { return enemies; }
    vk::BoxCollider* CurrentCollider() const;
    void GoNextNode();
    void GoPreviousNode();

    // Where soldiers fell in the last kGapSeconds of game time: a soldier held up near one runs on
    // into the gap.
    static constexpr double kGapSeconds = 0.25;
    void NoteGap(const glm::vec3& at);
    bool GapNear(const glm::vec3& at, float radius) const;

    // Read-outs for tests.
    int SpawnCounter() const { return spawnCounter_; }
    int WaveCount() const { return int(spawnEnemyNum_.size()); }
    const std::vector<vk::Ref<vk::GameObject>>& EnemyObjects() const { return enemyGOs_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void InitSpawnData();
    void StartSpawn();
    void StopActions();
    void OnPlayerRevive();
    void SpawnEnemyWhithCount();
    void RegisterEvent();
    void UnRegisterEvent();

    std::vector<vk::Ref<vk::GameObject>> enemyGOs_;
    int spawnPointsIndex_ = 0;
    std::vector<int> spawnEnemyNum_;
    std::vector<int> spawnEnemyRatio_;
    int idCount_ = 0;
    int spawnTankCounter_ = 0;
    vk::Ref<vk::BoxCollider> spawnCollider_;
    int spawnCounter_ = 0;
    struct Gap {
        double time;
        glm::vec2 at;   // ground x, z
        bool FreshAt(double now) const;   // noted within kGapSeconds before now
    };
    std::vector<Gap> gaps_;
};

}  // namespace game
