#pragma once
// The access point of the platform SDK, and a scene component that keeps the rewarded videos
// loading. Instance() makes the process's one PlatformSDK on first use; it is never replaced.
//
// The first SDKManager survives scene loads. A later one destroys the surviving one and lives
// only for its own scene. Each retries loading the rewarded videos at once and then every 5
// seconds of game time.
#include <memory>

#include "engine/core/Component.h"
#include "game/platform/BaseSDK.h"

namespace game {

class SDKManager : public vk::Component {
public:
    static BaseSDK& Instance();
    // Tests only: puts `sdk` in place of the process's platform SDK; null lets the next use make
    // a fresh PlatformSDK.
    static void ReplaceInstanceForTests(std::unique_ptr<BaseSDK> sdk);

    static constexpr float kRetrySeconds = 5.0f;

    void Awake() override;

private:
    void LoadRewardVideo();

    static inline std::unique_ptr<BaseSDK> instance;
    static inline vk::Ref<SDKManager> SDKInstance;
};

}  // namespace game
