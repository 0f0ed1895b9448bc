/*
 * Game events switch a running flag, and Update counts time and spawns only while it is set.
 * Stopping leaves the counter alone, so after a revive the wait goes on from where it stood. The
 * shield count is likewise kept through every start and revive.
 */
#include "game/run/UpgradeObjectsManager.h"

#include "engine/core/Engine.h"
#include "engine/services/Random.h"
#include "game/core/EventChannels.h"
#include "game/core/VectorUtils.h"

namespace game {

void UpgradeObjectsManager::Awake() {
    GameStartEvent::Register({this, &UpgradeObjectsManager::OnStart});
    GameFailEvent::Register({this, &UpgradeObjectsManager::OnGameFailWin});
    GameWinEvent::Register({this, &UpgradeObjectsManager::OnGameFailWin});
    ReviveEvent::Register({this, &UpgradeObjectsManager::OnPlayerRevive});
}

// Each pair of object and method must match one registered in Awake, so a change there needs the
// same change here.
void UpgradeObjectsManager::OnDestroy() {
    GameStartEvent::UnRegister({this, &UpgradeObjectsManager::OnStart});
    GameFailEvent::UnRegister({this, &UpgradeObjectsManager::OnGameFailWin});
    GameWinEvent::UnRegister({this, &UpgradeObjectsManager::OnGameFailWin});
    ReviveEvent::UnRegister({this, &UpgradeObjectsManager::OnPlayerRevive});
}

void UpgradeObjectsManager::OnStart() { _process = true; }
void UpgradeObjectsManager::OnGameFailWin() { _process = false; }
void UpgradeObjectsManager::OnPlayerRevive() { _process = true; }

void UpgradeObjectsManager::Update() {
    if (!_process) return;
    counter += vk::Time::DeltaTime();
    // The counter restarts at zero, so time beyond the interval is dropped: 40.3 does not carry
    // 0.3 into the next wait.
    if (counter > objSpawnInterval) {
        SpawnOneUpgradeObjectRandomly();
        counter = 0.0f;
    }
}

void UpgradeObjectsManager::SpawnOneUpgradeObjectRandomly() {
    const int x = VectorUtils::Random(SpawnRangeX);
    const int z = VectorUtils::Random(SpawnRangeZ);
    // 0 means upgrade, 1 heart and 2 shield. Once the shield limit is reached, a 2 is drawn again
    // from 0 and 1.
    int r = VectorUtils::Random(glm::ivec2(0, 2));
    bool shield = false;
    if (r == 2) {
        if (shieldCounter < shieldLimit) shield = true;
        else r = VectorUtils::Random(glm::ivec2(0, 1));
    }
    const std::string& name = shield ? PFShield : (r == 1 ? PFHeart : PFUpgrade);
    vk::GameObject* made = vk::Engine::Current().Instantiate(name, glm::vec3(float(x), 0.0f, float(z)),
                                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A failed spawn does not use up a shield, but the caller still restarts the wait.
    if (!made) return;   // an unknown template is logged by the engine
    made->transform().SetParent(&transform(), true);
    if (shield) shieldCounter += 1;
}

}  // namespace game
