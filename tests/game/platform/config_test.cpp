/*
 * Checks how the platform settings are read from JSON: which texts and numbers are taken, what a
 * field holds when its value is refused, and what goes to the log. Load() reads the shipped file,
 * while FromJsonText() takes the text directly, so bad input needs no file on disk. Each test
 * opens its log capture before it parses, because a refusal shows only in the field and in the
 * log. Refused texts come back empty, refused numbers keep their defaults, and accountValid tells
 * whether the account block can be used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/platform/PlatformConfig.h"
#include "support/TempDir.h"

namespace {

// regex_match must cover the whole text, so eight digits fail "[0-9]{7}" instead of matching on
// their first seven.
bool Matches(const std::string& value, const char* pattern) { return std::regex_match(value, std::regex(pattern)); }

// Checks the form of the ids and not their values, so an id can be exchanged for another of the
// same form without touching the test.
TEST(PlatformConfigTest, ShippedSettingsHoldTheAccountsInTheirForms) {
    vk::LogCapture log;
    const game::PlatformConfig c = game::PlatformConfig::Load();
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 0);
    EXPECT_TRUE(Matches(c.appId, "[0-9]{7}")) << c.appId;
    EXPECT_EQ(c.appName, "Varkoth");
    for (const std::string* id : {&c.rewardVideoIdDouble, &c.rewardVideoIdRevive, &c.splashAdId, &c.ritId})
        EXPECT_TRUE(Matches(*id, "[0-9]{9}")) << *id;
    EXPECT_TRUE(Matches(c.clientId, "[a-z0-9]{18}")) << c.clientId;
    // The value is not streamed here as it is for its neighbours: a failure would print the token
    // in the test output.
    EXPECT_TRUE(Matches(c.clientToken, "[A-Za-z0-9]{40}"));
    EXPECT_TRUE(Matches(c.serverUrl, "https://[^ ]+")) << c.serverUrl;
    // The stand-ins play the happy path unless told otherwise.
    EXPECT_EQ(c.adverts.splashLoad, vk::sdk::AdBehaviour::SplashLoad::Fill);
    EXPECT_EQ(c.account.login, vk::sdk::AccountBehaviour::Login::Accept);
    // 500 is the code with which the account start-up succeeds in the platform SDK tests; another
    // code here could keep the player out of a desktop run.
    EXPECT_EQ(c.account.antiAddictionCode, 500);
}

TEST(PlatformConfigTest, BadSettingsAreLoggedByNameWithoutTheirValues) {
    vk::LogCapture log;
    // The token sits inside an array, so it has the wrong type while its text is still there to
    // leak into a careless message. RitID is left out altogether to cover a missing key.
    const game::PlatformConfig c = game::PlatformConfig::FromJsonText(R"({
        "advertSdk": {"AppId": 4655731, "AppName": "Varkoth"},
        "accountSdk": {"ClientID": "abc", "ClientToken": ["TopSecretToken"], "ServerURL": "https://x.example"},
        "desktopStandIn": {"adverts": {"loadSeconds": "slow"}}
    })");
    EXPECT_TRUE(c.appId.empty()) << "a number is not a text";
    EXPECT_EQ(c.appName, "Varkoth");
    EXPECT_TRUE(c.clientToken.empty());
    EXPECT_TRUE(log.Contains("accountSdk.ClientToken"));
    EXPECT_FALSE(log.Contains("TopSecretToken"));
    EXPECT_TRUE(log.Contains("advertSdk.AppId"));
    EXPECT_TRUE(log.Contains("advertSdk.RitID")) << "missing";
    EXPECT_FLOAT_EQ(c.adverts.loadSeconds, vk::sdk::AdBehaviour{}.loadSeconds);

    // The errors counted below must come from the unparsable text alone.
    log.Clear();
    const game::PlatformConfig garbage = game::PlatformConfig::FromJsonText("{ not json");
    EXPECT_TRUE(garbage.appId.empty() && garbage.clientToken.empty());
    // Text that does not parse gives one error in all, not one more for every key that is then
    // missing.
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 1);
}

// Values of the wrong form are logged by their key (the token never by its value) and left out;
// a bad account value makes the account service unreachable.
TEST(PlatformConfigTest, ValuesNotInThePlatformsFormAreLeftOut) {
    struct Case {
        const char* key;
        const char* value;
        bool accountValid;
    };
    // Each row breaks one rule of length or alphabet. "75427385a" has nine characters but ends in
    // a letter; "8531290220" has ten digits where nine are wanted; the first token has 40
    // characters with a "!" among them, the second only 38. A bad advert value leaves accountValid
    // true.
    const Case cases[] = {
        {"AppId", "465573", true},                        // 6 digits
        {"RewardVideoIdDouble", "75427385a", true},
        {"SplashAdId", "8531290220", true},
        {"ClientID", "LAO6B8GTVCIBJN76B3", false},         // upper case
        {"ClientID", "lao6b8gtvcibjn76b", false},          // 17
        {"ClientToken", "h4EJWigvzrwh6ORNr7fYfviJJIDp3QqdD0fJWkT!", false},
        {"ClientToken", "h4EJWigvzrwh6ORNr7fYfviJJIDp3QqdD0fJWk", false},
        {"ServerURL", "http://accounts.varkoth.example", false},
        {"ServerURL", "https://", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        nlohmann::json j = {
            {"advertSdk", {{"AppId", "4655731"}, {"AppName", "Varkoth"}, {"RewardVideoIdDouble", "754273853"},
                           {"RewardVideoIdRevive", "835092411"}, {"SplashAdId", "853129022"}, {"RitID", "816592332"}}},
            {"accountSdk", {{"ClientID", "lao6b8gtvcibjn76b3"}, {"ClientToken", "h4EJWigvzrwh6ORNr7fYfviJJIDp3QqdD0fJWkTV"},
                            {"ServerURL", "https://accounts.varkoth.example"}}}};
        // The block is looked up from the key, so a row need not name it: "ClientID" is found
        // under accountSdk, and "AppId", not found there, goes to advertSdk.
        const bool account = j["accountSdk"].contains(c.key);
        j[account ? "accountSdk" : "advertSdk"][c.key] = c.value;
        vk::LogCapture log;
        const game::PlatformConfig config = game::PlatformConfig::FromJsonText(j.dump());
        EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(std::string(account ? "accountSdk." : "advertSdk.") + c.key + " is not "));
        if (std::string(c.key) == "ClientToken") {
            EXPECT_FALSE(log.Contains(c.value));
        }
        EXPECT_EQ(config.accountValid, c.accountValid);
        // The last branch of each half takes any key not named before it. A new row for RitID, for
        // instance, would be checked against rewardVideoIdDouble until it gets a branch of its
        // own.
        EXPECT_TRUE((account ? (std::string(c.key) == "ClientID"      ? config.clientId
                                : std::string(c.key) == "ClientToken" ? config.clientToken
                                                                      : config.serverUrl)
                             : (std::string(c.key) == "AppId"               ? config.appId
                                : std::string(c.key) == "SplashAdId"        ? config.splashAdId
                                                                            : config.rewardVideoIdDouble))
                        .empty());
    }
}

TEST(PlatformConfigTest, TimeOutsAreReadWithTheirDefaultsWhenMissingOrBad) {
    vk::LogCapture log;
    const game::PlatformConfig shipped = game::PlatformConfig::Load();
    EXPECT_FLOAT_EQ(shipped.currentUserSeconds, 10.0f);
    EXPECT_FLOAT_EQ(shipped.loginSeconds, 120.0f) << "a person signs in at that step";
    EXPECT_FLOAT_EQ(shipped.antiAddictionSeconds, 10.0f);
    EXPECT_FLOAT_EQ(shipped.rewardLoadSeconds, 30.0f);
    EXPECT_FLOAT_EQ(shipped.rewardVerdictSeconds, 30.0f);
    EXPECT_TRUE(shipped.accountValid);
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 0) << "the shipped file reads cleanly";
    // One value of each kind: 2.5 is taken, -1 is negative, 1e39 is beyond a float's largest value
    // of about 3.4e38, "soon" is no number, and accountStartUpSeconds must be logged and not
    // silently passed over. The second argument is the file name the messages begin with.
    const game::PlatformConfig c = game::PlatformConfig::FromJsonText(
        R"({"timeouts": {"loginSeconds": 2.5, "rewardLoadSeconds": -1, "currentUserSeconds": 1e39,
                         "antiAddictionSeconds": "soon", "accountStartUpSeconds": 4}})",
        "platform.json");
    EXPECT_FLOAT_EQ(c.loginSeconds, 2.5f);
    EXPECT_FLOAT_EQ(c.rewardLoadSeconds, 30.0f);
    EXPECT_FLOAT_EQ(c.currentUserSeconds, 10.0f);
    EXPECT_FLOAT_EQ(c.antiAddictionSeconds, 10.0f);
    for (const char* key : {"rewardLoadSeconds", "currentUserSeconds", "antiAddictionSeconds", "accountStartUpSeconds"})
        EXPECT_TRUE(log.Contains(std::string("platform.json: timeouts.") + key)) << key;
    EXPECT_FALSE(c.accountValid) << "no account settings at all";
}

// Numbers of the stand-ins' behaviour are checked in the type they are read as: one beyond it (or
// of the wrong kind) keeps the default and is logged with the file, the block and the key.
TEST(PlatformConfigTest, StandInNumbersOutOfTheirRangeKeepTheirDefaults) {
    // The value is kept as JSON so that one table can mix kinds. 18446744073709551615 is the
    // largest unsigned 64-bit number and -3e9 lies below the smallest int, so both would change if
    // simply cast; signedIn gets a 1 where a bool is wanted.
    struct Case {
        const char* block;
        const char* key;
        nlohmann::json value;
    } cases[] = {
        {"adverts", "verifyTimes", 1e39},          {"adverts", "verifyTimes", -1},
        {"adverts", "verifyTimes", 2.5},           {"adverts", "loadSeconds", 1e39},
        {"adverts", "verifyDelaySeconds", -3},     {"adverts", "rewardSeconds", "long"},
        {"account", "antiAddictionCode", 1e39},    {"account", "antiAddictionCode", 18446744073709551615ull},
        {"account", "antiAddictionCode", -3e9},    {"account", "delaySeconds", 1e39},
        {"account", "signedIn", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.block) + "." + c.key + " = " + c.value.dump());
        vk::LogCapture log;
        nlohmann::json j = nlohmann::json::object();
        // Indexing creates the missing objects on the way, giving for example
        // {"desktopStandIn":{"adverts":{"verifyTimes":-1}}}.
        j["desktopStandIn"][c.block][c.key] = c.value;
        const game::PlatformConfig config = game::PlatformConfig::FromJsonText(j.dump(), "content/data/platform.json");
        const game::PlatformConfig defaults;
        // Every row compares all seven fields, so a bad value that disturbs a neighbouring field
        // is noticed too.
        EXPECT_EQ(config.adverts.verifyTimes, defaults.adverts.verifyTimes);
        EXPECT_EQ(config.adverts.loadSeconds, defaults.adverts.loadSeconds);
        EXPECT_EQ(config.adverts.verifyDelaySeconds, defaults.adverts.verifyDelaySeconds);
        EXPECT_EQ(config.adverts.rewardSeconds, defaults.adverts.rewardSeconds);
        EXPECT_EQ(config.account.antiAddictionCode, defaults.account.antiAddictionCode);
        EXPECT_EQ(config.account.delaySeconds, defaults.account.delaySeconds);
        EXPECT_EQ(config.account.signedIn, defaults.account.signedIn);
        EXPECT_TRUE(log.Contains(std::string("content/data/platform.json: desktopStandIn.") + c.block + ": \"" +
                                 c.key + "\""));
    }
    // Those in range are taken as they are.
    const game::PlatformConfig fine = game::PlatformConfig::FromJsonText(
        R"({"desktopStandIn": {"adverts": {"verifyTimes": 5, "loadSeconds": 0},
                               "account": {"antiAddictionCode": -2147483648, "delaySeconds": 4}}})");
    EXPECT_EQ(fine.adverts.verifyTimes, 5);
    EXPECT_EQ(fine.adverts.loadSeconds, 0.0f);
    // The smallest int itself is still in range, as is a loadSeconds of zero.
    EXPECT_EQ(fine.account.antiAddictionCode, std::numeric_limits<int>::min());
    EXPECT_EQ(fine.account.delaySeconds, 4.0f);
}

TEST(PlatformConfigTest, MissingFileIsLogged) {
    vk::test::TempDir dir;
    const char* old = std::getenv("VARKOTH_CONTENT_DIR");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string previous = old ? old : "";
    setenv("VARKOTH_CONTENT_DIR", dir.Path().c_str(), 1);
    vk::LogCapture log;
    const game::PlatformConfig c = game::PlatformConfig::Load();
    // Restored before the checks, so later tests in this process read the usual content. A
    // variable that was not set is removed, since an empty one is not the same.
    if (old) setenv("VARKOTH_CONTENT_DIR", previous.c_str(), 1);
    else unsetenv("VARKOTH_CONTENT_DIR");
    EXPECT_TRUE(c.clientId.empty());
    EXPECT_TRUE(log.Contains("cannot read"));
}

}  // namespace
