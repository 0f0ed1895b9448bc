/*
 * Turns the settings text into a PlatformConfig, logging parse errors, missing blocks and
 * ill-formed values and leaving the fields concerned at their defaults. Load reads the text and
 * hands it to FromJsonText, which goes through it block by block with the helpers of the unnamed
 * namespace. Only the three account settings and an unusable file decide accountValid; a bad
 * advert setting just stays empty.
 */
#include "game/platform/PlatformConfig.h"

#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/Resources.h"

namespace game {
namespace {

using nlohmann::json;

// Names only, never values: the token must not reach the log. A value that is not of `form`
// (when one is given) is logged by its key and left out. False when the value is left out.
bool ReadString(const json& block, const char* blockName, const char* key, std::string& field,
                const char* form = nullptr, const char* formText = nullptr) {
    if (!block.contains(key) || !block.at(key).is_string()) {
        vk::log::Error(std::string("Platform settings: ") + blockName + "." + key + " is missing or not a text");
        return false;
    }
    std::string value = block.at(key).get<std::string>();
    // regex_match has to cover the whole text, so an id of 8 digits does not pass as one of 7.
    // Without a form any text is accepted, an empty one included.
    if (form && !std::regex_match(value, std::regex(form))) {
        vk::log::Error(std::string("Platform settings: ") + blockName + "." + key + " is not " + formText +
                       "; it is left out");
        return false;
    }
    field = std::move(value);
    return true;
}

constexpr const char* kDigits7 = "[0-9]{7}";
constexpr const char* kDigits9 = "[0-9]{9}";

// A missing key is silent here, unlike in ReadString, because the field already holds a usable
// default. Both bounds are excluded: 2.5 is stored, while 0, 3600 and the text "10" are logged and
// leave the field alone.
void ReadSeconds(const json& block, const char* key, float& field) {
    if (!block.contains(key)) return;
    const json& v = block.at(key);
    if (v.is_number() && v.get<double>() > 0.0 && v.get<double>() < 3600.0) {
        field = v.get<float>();
        return;
    }
    vk::log::Error(std::string("Platform settings: timeouts.") + key +
                   " is not a number of seconds above 0 and below 3600; the default stays");
}

const json& Block(const json& root, const char* name) {
    // Static, because a reference to it is returned and must outlive the call. Being empty, it
    // makes each ReadString on the block log its own key as well.
    static const json none = json::object();
    if (root.contains(name) && root.at(name).is_object()) return root.at(name);
    vk::log::Error(std::string("Platform settings: the block \"") + name + "\" is missing");
    return none;
}

}  // namespace

PlatformConfig PlatformConfig::FromJsonText(const std::string& text) {
    PlatformConfig c;
    // The false turns exceptions off: malformed text gives a discarded value, which is not an
    // object and so ends in the branch below.
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        vk::log::Error("Platform settings: not a JSON object; the platform SDKs will not start");
        c.accountValid = false;
        return c;
    }
    const json& ads = Block(root, "advertSdk");
    ReadString(ads, "advertSdk", "AppId", c.appId, kDigits7, "7 digits");
    ReadString(ads, "advertSdk", "AppName", c.appName);
    ReadString(ads, "advertSdk", "RewardVideoIdDouble", c.rewardVideoIdDouble, kDigits9, "9 digits");
    ReadString(ads, "advertSdk", "RewardVideoIdRevive", c.rewardVideoIdRevive, kDigits9, "9 digits");
    ReadString(ads, "advertSdk", "SplashAdId", c.splashAdId, kDigits9, "9 digits");
    ReadString(ads, "advertSdk", "RitID", c.ritId, kDigits9, "9 digits");
    const json& account = Block(root, "accountSdk");
    // Each result is taken separately before they are joined; a single && chain would stop at the
    // first bad setting and leave the others unread and unlogged.
    const bool idOk =
        ReadString(account, "accountSdk", "ClientID", c.clientId, "[a-z0-9]{18}", "18 lower-case letters and digits");
    const bool tokenOk =
        ReadString(account, "accountSdk", "ClientToken", c.clientToken, "[A-Za-z0-9]{40}", "40 letters and digits");
    const bool urlOk = ReadString(account, "accountSdk", "ServerURL", c.serverUrl,
                                  "https://[A-Za-z0-9.-]+(:[0-9]+)?(/[^ ]*)?", "an https address");
    c.accountValid = idOk && tokenOk && urlOk;
    if (root.contains("timeouts")) {
        const json& t = root.at("timeouts");
        if (t.is_object()) {
            ReadSeconds(t, "accountStartUpSeconds", c.accountStartUpSeconds);
            ReadSeconds(t, "rewardLoadSeconds", c.rewardLoadSeconds);
        } else {
            vk::log::Error("Platform settings: \"timeouts\" is not an object; the defaults stay");
        }
    }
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
        PlatformConfig c;
        // accountValid starts as true, so a config returned early has to clear it, or Initialize
        // would go on to the account SDK with empty credentials.
        c.accountValid = false;
        return c;
    }
    return FromJsonText(*text);
}

}  // namespace game
