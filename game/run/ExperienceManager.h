#pragma once
// Experience orbs: drops the orb a dying enemy leaves, pulls every orb that comes within the
// pick-up radius of the mecha towards it, and credits the orb's experience 200 ms of real time
// later (also while the game is paused). Orbs are pooled; each orb object keeps one entry in the
// registry, reused whenever the pool hands the object out again.
//
// A credit belongs to this manager: credits still pending when it is destroyed (a scene reload)
// are dropped, and so is the credit of an orb that is gone by then.
//
// The pick-up looks only at the orbs near the mecha (an OrbGrid of the orbs lying on the field,
// filled where each orb is dropped), in registry order as a scan of every orb would. An orb lies
// still until it is picked up; when the manager itself moves, the grid is filled again.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/TransformRef.h"
#include "game/run/OrbGrid.h"

namespace game {

struct ExpState {
    TransformRef expTrans;
    int expValue = 0;
    bool active = false;   // lies on the field and can be picked up
};

class ExperienceManager : public vk::Component {
public:
    static constexpr int kLargeOrbFrom = 5;   // values from this on drop the large orb
    static constexpr float kFlySeconds = 0.2f;
    static constexpr float kCreditDelay = 0.2f;   // real seconds

    // The live experience manager, or nullptr.
    static ExperienceManager* Instance();

    // Authored: the small and the large orb templates.
    std::string ExpObj01;
    std::string ExpObj05;

    float ExpRatio() const { return expRatio_; }
    void SetExpRatio(float ratio) { expRatio_ = ratio; }

    // Drops one orb worth value at pos.
    void ExpDrop(int value, const glm::vec3& pos);

    const std::vector<ExpState>& ExpList() const { return expList_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameStart();
    void StopActions();
    void OnPlayerRevive();
    void RefreshExps();
    vk::Routine Credit(TransformRef orb, int value);

    void RefillGrid();

    std::vector<ExpState> expList_;
    OrbGrid grid_;                          // the active entries, where they lie
    unsigned long long gridVersion_ = 0;    // this transform's world version the grid was filled at
    std::vector<int> near_;                 // scratch
    float expRatio_ = 1.0f;
    std::function<void()> refreshExps_;
};

}  // namespace game
