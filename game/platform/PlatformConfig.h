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
    // False when an account setting is missing or not of the platform's form: the account
    // service is then treated as unreachable (the start-up fails at once).
    bool accountValid = true;
    // Time-outs, seconds of real time ("timeouts" block). Each wait of the account start-up has
    // its own: for the signed-in user, for the platform's login (where the person signs in, so a
    // long one) and for the anti-addiction start-up; the start-up takes the failure path when the
    // wait under way has had no answer by then. A rewarded-video load with no answer by then
    // counts as failed (the retry timer takes over); a watched video whose reward check has not
    // reported within rewardVerdictSeconds of its close grants nothing, and another may be asked for.
    float currentUserSeconds = 10.0f;
    float loginSeconds = 120.0f;
    float antiAddictionSeconds = 10.0f;
    float rewardLoadSeconds = 30.0f;
    float rewardVerdictSeconds = 30.0f;
    // Desktop stand-ins.
    vk::sdk::AdBehaviour adverts;
    vk::sdk::AccountBehaviour account;

    // A missing or malformed file, and every missing or malformed value, is logged by its key;
    // what is missing or not of the platform's form (7-digit app id, 9-digit unit ids, an
    // 18-character client id of lower-case letters and digits, a 40-character token of letters
    // and digits, an https address) stays empty (the SDKs then refuse to start, which the start-up
    // reports).
    // Log lines name `source` (the file) and the key.
    static PlatformConfig Load();
    static PlatformConfig FromJsonText(const std::string& text, const std::string& source = "data/platform.json");
};

}  // namespace game
