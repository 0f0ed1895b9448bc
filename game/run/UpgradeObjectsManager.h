#pragma once
// Places one field pick-up every 40 seconds of play while a run is live, at a random spot: a
// repair kit, a level or (at most twice per battle) a choice of mecha cards. The pick-ups become
// children of the manager and stay until the mecha touches them or the scene goes.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class UpgradeObjectsManager : public vk::Component {
public:
    static constexpr int shieldLimit = 2;
    static constexpr float objSpawnInterval = 40.0f;

    // Authored: the level, shield and repair pick-up templates.
    std::string PFUpgrade;
    std::string PFShield;
    std::string PFHeart;
    // Authored: the whole-number ranges, both ends included, of the spot's x and z.
    glm::ivec2 SpawnRangeX{-100, 99};
    glm::ivec2 SpawnRangeZ{-150, 149};

    int ShieldCounter() const { return shieldCounter; }
    float Counter() const { return counter; }
    bool Running() const { return _process; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStart();
    void OnGameFailWin();
    void OnPlayerRevive();
    void SpawnOneUpgradeObjectRandomly();

    int shieldCounter = 0;
    float counter = 0.0f;
    bool _process = false;
};

}  // namespace game
