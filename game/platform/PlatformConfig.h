#pragma once
// The game's accounts at the two platform SDKs, and how the desktop stand-ins of those SDKs
// behave, from content/data/platform.json. The client token is a secret: it is never logged or
// shown.
#include <string>

#include "engine/sdk/AccountPlatform.h"
#include "engine/sdk/AdMediation.h"

namespace game {

struct PlatformConfig {
    static constexpr const char* kResourceName = "data/platform";

    // Advert mediation SDK.
    std::string appId;
    std::string appName;
    std::string rewardVideoIdDouble;
    std::string rewardVideoIdRevive;
    std::string splashAdId;
    std::string ritId;   // the splash advert's fallback placement at the mediation's main network
    // Account SDK.
    std::string clientId;
    std::string clientToken;
    std::string serverUrl;
    // Desktop stand-ins.
    vk::sdk::AdBehaviour adverts;
    vk::sdk::AccountBehaviour account;

    // A missing or malformed file, and every missing or malformed value, is logged; what is
    // missing stays empty (the SDKs then refuse to start, which the start-up reports).
    static PlatformConfig Load();
    static PlatformConfig FromJsonText(const std::string& text);
};

}  // namespace game
