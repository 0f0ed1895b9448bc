#include "game/platform/PlatformConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/Resources.h"

namespace game {
namespace {

using nlohmann::json;

// Names only, never values: the token must not reach the log.
void ReadString(const json& block, const char* blockName, const char* key, std::string& field) {
    if (!block.contains(key) || !block.at(key).is_string()) {
        vk::log::Error(std::string("Platform settings: ") + blockName + "." + key + " is missing or not a text");
        return;
    }
    field = block.at(key).get<std::string>();
}

const json& Block(const json& root, const char* name) {
    static const json none = json::object();
    if (root.contains(name) && root.at(name).is_object()) return root.at(name);
    vk::log::Error(std::string("Platform settings: the block \"") + name + "\" is missing");
    return none;
}

}  // namespace

PlatformConfig PlatformConfig::FromJsonText(const std::string& text) {
    PlatformConfig c;
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        vk::log::Error("Platform settings: not a JSON object; the platform SDKs will not start");
        return c;
    }
    const json& ads = Block(root, "advertSdk");
    ReadString(ads, "advertSdk", "AppId", c.appId);
    ReadString(ads, "advertSdk", "AppName", c.appName);
    ReadString(ads, "advertSdk", "RewardVideoIdDouble", c.rewardVideoIdDouble);
    ReadString(ads, "advertSdk", "RewardVideoIdRevive", c.rewardVideoIdRevive);
    ReadString(ads, "advertSdk", "SplashAdId", c.splashAdId);
    ReadString(ads, "advertSdk", "RitID", c.ritId);
    const json& account = Block(root, "accountSdk");
    ReadString(account, "accountSdk", "ClientID", c.clientId);
    ReadString(account, "accountSdk", "ClientToken", c.clientToken);
    ReadString(account, "accountSdk", "ServerURL", c.serverUrl);
    if (root.contains("desktopStandIn")) {
        const json& standIn = root.at("desktopStandIn");
        if (standIn.is_object()) {
            c.adverts = vk::sdk::AdBehaviour::FromJson(standIn.value("adverts", json()));
            c.account = vk::sdk::AccountBehaviour::FromJson(standIn.value("account", json()));
        } else {
            vk::log::Error("Platform settings: \"desktopStandIn\" is not an object; the stand-ins keep their defaults");
        }
    }
    return c;
}

PlatformConfig PlatformConfig::Load() {
    const std::string path = resources::Path(kResourceName, ".json");
    const std::optional<std::string> text = resources::ReadText(path);
    if (!text) {
        vk::log::Error("Platform settings: cannot read " + path + "; the platform SDKs will not start");
        return {};
    }
    return FromJsonText(*text);
}

}  // namespace game
