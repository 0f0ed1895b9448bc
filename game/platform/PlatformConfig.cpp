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
bool ReadString(const json& block, const std::string& where, const char* key, std::string& field,
                const char* form = nullptr, const char* formText = nullptr) {
    if (!block.contains(key) || !block.at(key).is_string()) {
        vk::log::Error(where + "." + key + " is missing or not a text");
        return false;
    }
    std::string value = block.at(key).get<std::string>();
    // The whole value has to match, not just a part of it: eight digits fail the seven-digit form.
    // A caller that gives form must give formText too, because the log line below appends it.
    if (form && !std::regex_match(value, std::regex(form))) {
        vk::log::Error(where + "." + key + " is not " + formText + "; it is left out");
        return false;
    }
    // Reached only after both checks, so a false return leaves the field as the caller had it.
    field = std::move(value);
    return true;
}

constexpr const char* kDigits7 = "[0-9]{7}";
constexpr const char* kDigits9 = "[0-9]{9}";

// Returns a reference into root, so root must outlive its use. For a missing block it returns an
// empty object, and each ReadString on that then logs its own key as well.
const json& Block(const json& root, const std::string& source, const char* name) {
    // Static, so that the returned reference stays valid after the call.
    static const json none = json::object();
    if (root.contains(name) && root.at(name).is_object()) return root.at(name);
    vk::log::Error(source + ": the block \"" + name + "\" is missing");
    return none;
}

void ReadTimeouts(const json& t, const std::string& where, PlatformConfig& c) {
    // The pointers lead into the caller's config, so an accepted number is written straight to its
    // field.
    const std::pair<const char*, float*> keys[] = {
        {"currentUserSeconds", &c.currentUserSeconds},     {"loginSeconds", &c.loginSeconds},
        {"antiAddictionSeconds", &c.antiAddictionSeconds}, {"rewardLoadSeconds", &c.rewardLoadSeconds},
        {"rewardVerdictSeconds", &c.rewardVerdictSeconds}};
    for (const auto& [key, field] : keys) {
        // An absent time-out is normal and keeps its default without a log line.
        if (!t.contains(key)) continue;
        const json& v = t.at(key);
        // Compared as the double every JSON number converts to, before it becomes a float.
        const double d = v.is_number() ? v.get<double>() : 0.0;
        // Both bounds are exclusive: 3599.5 is taken, 3600 is not. A value that is not a number
        // arrives here as 0.0 and is refused by the same test.
        if (d > 0.0 && d < 3600.0) *field = static_cast<float>(d);
        else vk::log::Error(where + "." + key + " is not a number of seconds above 0 and below 3600; the default stays");
    }
    // Second pass over what the text holds, so that a misspelt key is reported instead of silently
    // leaving the default in force.
    for (const auto& [key, value] : t.items()) {
        bool known = false;
        for (const auto& k : keys) known = known || key == k.first;
        if (!known) vk::log::Error(where + "." + key + " is not a time-out of the platform services; it is ignored");
    }
}

}  // namespace

PlatformConfig PlatformConfig::FromJsonText(const std::string& text, const std::string& source) {
    PlatformConfig c;
    // With exceptions switched off, a syntax error yields a discarded value, which is not an
    // object and so takes the branch below, as a top-level array does.
    const json root = json::parse(text, nullptr, false);
    if (!root.is_object()) {
        vk::log::Error(source + ": not a JSON object; the platform SDKs will not start");
        c.accountValid = false;
        return c;
    }
    const std::string ads = source + ": advertSdk";
    const json& adBlock = Block(root, source, "advertSdk");
    ReadString(adBlock, ads, "AppId", c.appId, kDigits7, "7 digits");
    ReadString(adBlock, ads, "AppName", c.appName);
    ReadString(adBlock, ads, "RewardVideoIdDouble", c.rewardVideoIdDouble, kDigits9, "9 digits");
    ReadString(adBlock, ads, "RewardVideoIdRevive", c.rewardVideoIdRevive, kDigits9, "9 digits");
    ReadString(adBlock, ads, "SplashAdId", c.splashAdId, kDigits9, "9 digits");
    ReadString(adBlock, ads, "RitID", c.ritId, kDigits9, "9 digits");
    const std::string account = source + ": accountSdk";
    const json& accountBlock = Block(root, source, "accountSdk");
    // The three results are kept in variables before being combined; chaining the calls with &&
    // would stop at the first failure and leave later entries unread and unlogged.
    const bool idOk = ReadString(accountBlock, account, "ClientID", c.clientId, "[a-z0-9]{18}",
                                 "18 lower-case letters and digits");
    const bool tokenOk = ReadString(accountBlock, account, "ClientToken", c.clientToken, "[A-Za-z0-9]{40}",
                                    "40 letters and digits");
    // A port and a path are optional, but a query directly after the host is refused, since it has
    // to follow a slash.
    const bool urlOk = ReadString(accountBlock, account, "ServerURL", c.serverUrl,
                                  "https://[A-Za-z0-9.-]+(:[0-9]+)?(/[^ ]*)?", "an https address");
    c.accountValid = idOk && tokenOk && urlOk;
    if (root.contains("timeouts")) {
        const json& t = root.at("timeouts");
        if (t.is_object()) ReadTimeouts(t, source + ": timeouts", c);
        else vk::log::Error(source + ": \"timeouts\" is not an object; the defaults stay");
    }
    if (root.contains("desktopStandIn")) {
        const json& standIn = root.at("desktopStandIn");
        if (standIn.is_object()) {
            // An absent section is handed on as a JSON null.
            c.adverts = vk::sdk::AdBehaviour::FromJson(standIn.value("adverts", json()),
                                                       source + ": desktopStandIn.adverts");
            c.account = vk::sdk::AccountBehaviour::FromJson(standIn.value("account", json()),
                                                            source + ": desktopStandIn.account");
        } else {
            vk::log::Error(source + ": \"desktopStandIn\" is not an object; the stand-ins keep their defaults");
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
        c.accountValid = false;
        return c;
    }
    return FromJsonText(*text, path);
}

}  // namespace game
