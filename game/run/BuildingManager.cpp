/*
 * Switches the manager's direct children on and off by their distance from the player. Start()
 * collects and hides them once, so a child added later is not tracked. The start and revive events
 * begin the repeating test, and a win or fail stops it, leaving each prop as the last test set it.
 */
#include "game/run/BuildingManager.h"

#include "engine/core/Engine.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/GeometryUtils.h"
#include "game/core/ModelGamePlay.h"
#include "game/run/SingleBuildingManager.h"

namespace game {

void BuildingManager::Awake() {
    GameStartEvent::Register({this, &BuildingManager::StartProcess});
    GameFailEvent::Register({this, &BuildingManager::EndProcess});
    GameWinEvent::Register({this, &BuildingManager::EndProcess});
    ReviveEvent::Register({this, &BuildingManager::OnPlayerRevive});
}

void BuildingManager::OnDestroy() {
    GameStartEvent::UnRegister({this, &BuildingManager::StartProcess});
    GameFailEvent::UnRegister({this, &BuildingManager::EndProcess});
    GameWinEvent::UnRegister({this, &BuildingManager::EndProcess});
    ReviveEvent::UnRegister({this, &BuildingManager::OnPlayerRevive});
}

void BuildingManager::Start() { InitAllEnvironmentObjs(); }

void BuildingManager::InitAllEnvironmentObjs() {
    for (vk::Transform* child : transform().Children()) {
        environmentObj.emplace_back(child);
        child->gameObject().SetActive(false);
    }
}

void BuildingManager::StartProcess() {
    // A second start while the test runs would double it.
    CancelInvoke("ShowObjsByDistance");
    // The repeat first fires after RefreshSeconds, so without this direct call the props would
    // stay hidden for the first second.
    ShowObjsByDistance();
    InvokeRepeating("ShowObjsByDistance", [this] { ShowObjsByDistance(); }, RefreshSeconds, RefreshSeconds);
}

void BuildingManager::OnPlayerRevive() { StartProcess(); }

void BuildingManager::EndProcess() { CancelInvoke(); }

void BuildingManager::ShowObjsByDistance() {
    const glm::vec3 centre = ModelGamePlay::PlayerCenterPos();
    for (const TransformRef& t : environmentObj) {
        // A prop may be gone by now; its entry stays in the list and is passed over.
        if (!t) continue;
        vk::GameObject& o = t->gameObject();
        // The comparison is strict: with a view distance of 30, a prop at 29.9 is shown and one at
        // exactly 30 is hidden.
        if (Calculate2D::Distance2D(t->Position(), centre) < ModelPreGame::PlayerViewDistance) o.SetActive(true);
        else if (o.ActiveSelf()) o.SetActive(false);
    }
}

// Nothing calls this sweep over the whole manager; buildings sweep their own fragments.
void BuildingManager::DestroyActiveFrags() { SinkLooseFragments(gameObject()); }

}  // namespace game
