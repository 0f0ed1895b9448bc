/*
 * Hands out the process's platform SDK and, from Awake() on, has each scene component ask it to
 * load rewarded videos repeatedly.
 */
#include "game/platform/SDKManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/platform/PlatformSDK.h"

namespace game {

BaseSDK& SDKManager::Instance() {
    if (!instance) instance = std::make_unique<PlatformSDK>();
    return *instance;
}

void SDKManager::ReplaceInstanceForTests(std::unique_ptr<BaseSDK> sdk) { instance = std::move(sdk); }

void SDKManager::Awake() {
    // This branch neither claims SDKInstance nor makes the component persistent, but the retry
    // below starts either way.
    if (SDKManager* surviving = SDKInstance.Get()) {
        vk::Destroy(surviving);
    } else {
        SDKInstance = this;
        gameObject().SetPersistent();
    }
    InvokeRepeating("LoadRewardVideo", [this] { LoadRewardVideo(); }, 0.0f, kRetrySeconds);
}

void SDKManager::LoadRewardVideo() {
    vk::log::Info("InvokeRepeat LoadRewardVideo");
    Instance().LoadRewardVideo();
}

}  // namespace game
