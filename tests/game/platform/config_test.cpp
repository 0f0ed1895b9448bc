/*
 * Feeds settings to PlatformConfig and checks what comes out: the shipped ones through Load,
 * hand-written JSON through FromJsonText. Each test puts up a LogCapture before it loads, since a
 * bad value shows in two places: an empty or default field in the returned config, and a log line
 * naming the section and key. Values that fail their form are replaced one at a time in otherwise
 * good settings, so the error count belongs to one key. The client token gets extra care, as its
 * value must stay out of the log even when it is the bad one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/platform/PlatformConfig.h"
#include "support/TempDir.h"

namespace {

// regex_match needs the whole text to fit, so the patterns also fix the length: "[0-9]{7}" turns
// down both six and eight digits without any anchors.
bool Matches(const std::string& value, const char* pattern) { return std::regex_match(value, std::regex(pattern)); }

TEST(PlatformConfigTest, ShippedSettingsHoldTheAccountsInTheirForms) {
    // In place before Load, so that errors logged while the settings are read are counted.
    vk::LogCapture log;
    const game::PlatformConfig c = game::PlatformConfig::Load();
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 0);
    EXPECT_TRUE(Matches(c.appId, "[0-9]{7}")) << c.appId;
    EXPECT_EQ(c.appName, "Varkoth");
    for (const std::string* id : {&c.rewardVideoIdDouble, &c.rewardVideoIdRevive, &c.splashAdId, &c.ritId})
        EXPECT_TRUE(Matches(*id, "[0-9]{9}")) << *id;
    EXPECT_TRUE(Matches(c.clientId, "[a-z0-9]{18}")) << c.clientId;
    // Unlike its neighbours, this check does not stream the value, so a failure does not print the
    // token in the test output.
    EXPECT_TRUE(Matches(c.clientToken, "[A-Za-z0-9]{40}"));
    EXPECT_TRUE(Matches(c.serverUrl, "https://[^ ]+")) << c.serverUrl;
    // The stand-ins play the happy path unless told otherwise.
    EXPECT_EQ(c.adverts.splashLoad, vk::sdk::AdBehaviour::SplashLoad::Fill);
    EXPECT_EQ(c.account.login, vk::sdk::AccountBehaviour::Login::Accept);
    EXPECT_EQ(c.account.antiAddictionCode, 500);
}

// Three kinds of bad value in one text: a number and an array where texts belong, a text where a
// number belongs, and a key left out. Good keys beside them must still be read, as AppName shows.
TEST(PlatformConfigTest, BadSettingsAreLoggedByNameWithoutTheirValues) {
    vk::LogCapture log;
    const game::PlatformConfig c = game::PlatformConfig::FromJsonText(R"({
        "advertSdk": {"AppId": 4655731, "AppName": "Varkoth"},
        "accountSdk": {"ClientID": "abc", "ClientToken": ["TopSecretToken"], "ServerURL": "https://x.example"},
        "desktopStandIn": {"adverts": {"loadSeconds": "slow"}}
    })");
    EXPECT_TRUE(c.appId.empty()) << "a number is not a text";
    EXPECT_EQ(c.appName, "Varkoth");
    EXPECT_TRUE(c.clientToken.empty());
    EXPECT_TRUE(log.Contains("accountSdk.ClientToken"));
    // The token sits inside an array here, so a message that dumped the offending JSON would give
    // it away.
    EXPECT_FALSE(log.Contains("TopSecretToken"));
    EXPECT_TRUE(log.Contains("advertSdk.AppId"));
    EXPECT_TRUE(log.Contains("advertSdk.RitID")) << "missing";
    // Compared with a freshly made AdBehaviour rather than a literal, so the check follows the
    // default if that is changed.
    EXPECT_FLOAT_EQ(c.adverts.loadSeconds, vk::sdk::AdBehaviour{}.loadSeconds);

    // The first text left errors of its own; without clearing them the count of one below would
    // not hold.
    log.Clear();
    const game::PlatformConfig garbage = game::PlatformConfig::FromJsonText("{ not json");
    EXPECT_TRUE(garbage.appId.empty() && garbage.clientToken.empty());
    // Text that cannot be parsed gives a single error, not one more for each key that could not be
    // found.
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 1);
}

// Values of the wrong form are logged by their key (the token never by its value) and left out;
// a bad account value makes the account service unreachable.
TEST(PlatformConfigTest, ValuesNotInThePlatformsFormAreLeftOut) {
    // One key set to one bad value. accountValid is the expected flag afterwards: a bad advert id
    // leaves it true, a bad account value turns it false.
    struct Case {
        const char* key;
        const char* value;
        bool accountValid;
    };
    // The rows miss their form by little: an id one digit short or one too long, a letter among
    // digits, a token with the right length but a "!" in it, and an address with the right scheme
    // but nothing after it.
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
        // Good in each field, so the one error expected below can only come from the value
        // replaced next. Rebuilt for each row, so no bad value carries over to the next.
        nlohmann::json j = {
            {"advertSdk", {{"AppId", "4655731"}, {"AppName", "Varkoth"}, {"RewardVideoIdDouble", "754273853"},
                           {"RewardVideoIdRevive", "835092411"}, {"SplashAdId", "853129022"}, {"RitID", "816592332"}}},
            {"accountSdk", {{"ClientID", "lao6b8gtvcibjn76b3"}, {"ClientToken", "h4EJWigvzrwh6ORNr7fYfviJJIDp3QqdD0fJWkTV"},
                            {"ServerURL", "https://accounts.varkoth.example"}}}};
        // The section is found by looking the key up in the good settings, so this must come
        // before the value is replaced. A key that accountSdk lacks is taken to be an advert one.
        const bool account = j["accountSdk"].contains(c.key);
        j[account ? "accountSdk" : "advertSdk"][c.key] = c.value;
        vk::LogCapture log;
        const game::PlatformConfig config = game::PlatformConfig::FromJsonText(j.dump());
        EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 1);
        // The key is joined with its section and the words that follow it, so a message about
        // another key, or about a missing one, does not pass.
        EXPECT_TRUE(log.Contains(std::string(account ? "accountSdk." : "advertSdk.") + c.key + " is not "));
        if (std::string(c.key) == "ClientToken") {
            EXPECT_FALSE(log.Contains(c.value));
        }
        EXPECT_EQ(config.accountValid, c.accountValid);
        // Picks the field that belongs to the row's key. The last branch of each half takes
        // whatever is left, so a row for a new key, say RitID, needs a branch of its own or the
        // wrong field is checked.
        EXPECT_TRUE((account ? (std::string(c.key) == "ClientID"      ? config.clientId
                                : std::string(c.key) == "ClientToken" ? config.clientToken
                                                                      : config.serverUrl)
                             : (std::string(c.key) == "AppId"               ? config.appId
                                : std::string(c.key) == "SplashAdId"        ? config.splashAdId
                                                                            : config.rewardVideoIdDouble))
                        .empty());
    }
}

// A time-out must be positive to be taken: 2.5 is kept, while -1 is logged by its key and gives
// way to the default of 30. Having no timeouts trouble is separate from the account being valid,
// which needs the account settings.
TEST(PlatformConfigTest, TimeOutsAreReadWithTheirDefaultsWhenMissingOrBad) {
    vk::LogCapture log;
    const game::PlatformConfig shipped = game::PlatformConfig::Load();
    EXPECT_FLOAT_EQ(shipped.accountStartUpSeconds, 10.0f);
    EXPECT_FLOAT_EQ(shipped.rewardLoadSeconds, 30.0f);
    EXPECT_TRUE(shipped.accountValid);
    const game::PlatformConfig c =
        game::PlatformConfig::FromJsonText(R"({"timeouts": {"accountStartUpSeconds": 2.5, "rewardLoadSeconds": -1}})");
    EXPECT_FLOAT_EQ(c.accountStartUpSeconds, 2.5f);
    EXPECT_FLOAT_EQ(c.rewardLoadSeconds, 30.0f);
    EXPECT_TRUE(log.Contains("timeouts.rewardLoadSeconds"));
    EXPECT_FALSE(c.accountValid) << "no account settings at all";
}

TEST(PlatformConfigTest, MissingFileIsLogged) {
    vk::test::TempDir dir;
    const char* old = std::getenv("VARKOTH_CONTENT_DIR");
    // Copied before setenv runs, as that may invalidate the text getenv pointed to. From here on,
    // old only tells whether the variable was set at all.
    const std::string previous = old ? old : "";
    setenv("VARKOTH_CONTENT_DIR", dir.Path().c_str(), 1);
    vk::LogCapture log;
    const game::PlatformConfig c = game::PlatformConfig::Load();
    // Put back before the checks, for the tests that run later in this process. A variable that
    // was not set is removed again rather than left as an empty text, which getenv would report as
    // set.
    if (old) setenv("VARKOTH_CONTENT_DIR", previous.c_str(), 1);
    else unsetenv("VARKOTH_CONTENT_DIR");
    EXPECT_TRUE(c.clientId.empty());
    EXPECT_TRUE(log.Contains("cannot read"));
}

}  // namespace
