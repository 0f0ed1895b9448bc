/*
 * Moves the camera rig with its target and swaps between the two cameras. Start() records the
 * offset, the start event installs Follow() as the per-frame action, and until then Update() does
 * nothing.
 */
#include "game/run/CamManager.h"

#include "engine/core/Time.h"
#include "game/core/EventChannels.h"

namespace game {

void CamManager::Awake() { GameStartEvent::Register({this, &CamManager::OnGameStart}); }

void CamManager::OnDestroy() { GameStartEvent::UnRegister({this, &CamManager::OnGameStart}); }

void CamManager::Start() {
    if (FollowTarget) relativePos_ = FollowTarget->transform().Position() - transform().Position();
}

void CamManager::Update() {
    if (followAction_) followAction_();
}

void CamManager::Follow() {
    // With the target at (0, 0, 10) and the rig at (0, 5, 0), relativePos_ is (0, -5, 10); a
    // target at (3, 0, 10) then puts the rig at (3, 5, 0).
    if (FollowTarget) transform().SetPosition(FollowTarget->transform().Position() - relativePos_);
}

void CamManager::OnGameStart() {
    followAction_ = [this] { Follow(); };
    // The orbit routine has no end of its own, so it has to be stopped here.
    if (rotateCam_) StopRoutine(rotateCam_);
    rotateCam_ = {};
    if (CameraMain) CameraMain->gameObject().SetActive(true);
    if (CameraRotate) CameraRotate->gameObject().SetActive(false);
}

void CamManager::StartToRotateAroundMecha() {
    if (CameraMain) CameraMain->gameObject().SetActive(false);
    if (CameraRotate) CameraRotate->gameObject().SetActive(true);
    rotateCam_ = StartRoutine(RotateAroundMecha());
}

vk::Routine CamManager::RotateAroundMecha() {
    while (true) {
        if (CameraRotate && FollowTarget)
            CameraRotate->RotateAround(FollowTarget->transform().Position(), {0, 1, 0}, vk::Time::DeltaTime());
        co_await vk::WaitForEndOfFrame();
    }
}

}  // namespace game
