#pragma once
// Keeps the field's props (the manager's direct children) drawn only near the mecha: all hidden
// from the first frame until the run starts, then shown within the view distance and hidden
// beyond it, tested once a second of play until the run ends, and again after a revive.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/TransformRef.h"

namespace game {

class BuildingManager : public vk::Component {
public:
    static constexpr float RefreshSeconds = 1.0f;

    const std::vector<TransformRef>& EnvironmentObjs() const { return environmentObj; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitAllEnvironmentObjs();
    void StartProcess();
    void EndProcess();
    void OnPlayerRevive();
    void ShowObjsByDistance();
    void DestroyActiveFrags();

    std::vector<TransformRef> environmentObj;
};

}  // namespace game
