/*
 * Scrolls the texture of the first wall and opens the walls one at a time on GoNextNodeEvent.
 * UnlockNextWall hides a wall and starts a routine that watches the mecha's z; once it is far
 * enough past, LockLastWall shows the banner and the wall again. wallIndex counts the walls opened
 * so far, so it is both the next wall's index and the number NodeText expects.
 */
#include "game/run/NodesAirWallManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/ui/UIManager.h"

namespace game {

std::string NodesAirWallManager::NodeText(int openedWalls) {
    switch (openedWalls) {
        case 1: return "坚守区域3分钟！";
        case 2: return "坚守区域4分钟！";
        default: return {};
    }
}

void NodesAirWallManager::Awake() { GoNextNodeEvent::Register({this, &NodesAirWallManager::UnlockNextWall}); }

void NodesAirWallManager::OnDestroy() { GoNextNodeEvent::UnRegister({this, &NodesAirWallManager::UnlockNextWall}); }

void NodesAirWallManager::Start() {
    vk::GameObject* first = AirWalls.empty() ? nullptr : AirWalls.front().Get();
    auto* renderer = first ? first->GetComponentInChildren<vk::MeshRenderer>(true) : nullptr;
    if (!renderer) {
        vk::log::Error(DebugName() + ": the first air wall has no renderer; its texture does not flow");
        return;
    }
    // MaterialInstance comes first so that the material read next is this renderer's own copy;
    // scrolling it leaves other users of the authored material still.
    renderer->MaterialInstance();
    mtAirWall = renderer->SharedMaterial();
    SetOffset(0.0f);
}

void NodesAirWallManager::Update() {
    if (!mtAirWall) return;
    offsetX += vk::Time::DeltaTime();
    SetOffset(offsetX * ScrollSpeed);
    // At 0.5 units per second the offset passes 100 when offsetX passes 200, and both start again
    // from zero.
    if (mtAirWall->mainTextureOffset.x > ScrollLimit) {
        offsetX = 0.0f;
        SetOffset(0.0f);
    }
}

void NodesAirWallManager::SetOffset(float x) { mtAirWall->mainTextureOffset = {x, 0.0f}; }

void NodesAirWallManager::UnlockNextWall() {
    vk::log::Info("UnlockNext wall");
    if (wallIndex >= int(AirWalls.size())) {
        vk::log::Warning(DebugName() + ": no wall left to open");
        return;
    }
    if (vk::GameObject* wall = AirWalls[size_t(wallIndex)].Get()) wall->SetActive(false);
    wallIndex += 1;
    StartRoutine(DetectIfPlayerEnterNextNode(wallIndex - 1));
}

vk::Routine NodesAirWallManager::DetectIfPlayerEnterNextNode(int opened) {
    while (true) {
        // Looked up on each pass because the wall may be destroyed during the wait, which then
        // ends at once. A wall at z 50 counts as passed at z 52.
        vk::GameObject* wall = AirWalls[size_t(opened)].Get();
        if (!wall || ModelGamePlay::PlayerCenterPos().z >= wall->transform().Position().z + PassMargin) break;
        co_await vk::WaitForFixedUpdate();
    }
    LockLastWall();
}

void NodesAirWallManager::LockLastWall() {
    const std::string text = NodeText(wallIndex);
    if (!text.empty()) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowNodeDescription(text);
        else vk::log::Warning(DebugName() + ": no interface for the area banner \"" + text + "\"");
    }
    if (vk::GameObject* wall = AirWalls[size_t(wallIndex - 1)].Get()) wall->SetActive(true);
}

}  // namespace game
