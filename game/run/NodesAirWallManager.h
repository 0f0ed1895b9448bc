#pragma once
// The see-through walls that close the battlefield. The first wall's texture flows: it moves
// half a unit per second of play and starts over every 200 seconds.
//
// The walls also form a chain of nodes: on GoNextNodeEvent the next wall opens, and once the
// mecha is 2 units past it the wall closes behind it and a banner tells the player how long to
// hold the new area.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vk {
class Material;
}

namespace game {

class NodesAirWallManager : public vk::Component {
public:
    static constexpr float ScrollSpeed = 0.5f;   // texture units per second
    static constexpr float ScrollLimit = 100.0f;
    static constexpr float PassMargin = 2.0f;

    // The banner for the area reached past the n-th opened wall (1-based), or none.
    static std::string NodeText(int openedWalls);

    // Authored: the walls, in node order.
    std::vector<vk::Ref<vk::GameObject>> AirWalls;

    int WallIndex() const { return wallIndex; }
    // The first wall's own copy of its material, once the first frame has run.
    vk::Material* AirWallMaterial() const { return mtAirWall.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UnlockNextWall();
    vk::Routine DetectIfPlayerEnterNextNode(int opened);
    void LockLastWall();
    void SetOffset(float x);

    int wallIndex = 0;
    std::shared_ptr<vk::Material> mtAirWall;
    float offsetX = 0.0f;
};

}  // namespace game
