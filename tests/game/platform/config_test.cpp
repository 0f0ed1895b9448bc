#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "engine/core/Log.h"
#include "game/platform/PlatformConfig.h"
#include "support/TempDir.h"

namespace {

bool Matches(const std::string& value, const char* pattern) { return std::regex_match(value, std::regex(pattern)); }

TEST(PlatformConfigTest, ShippedSettingsHoldTheAccountsInTheirForms) {
    vk::LogCapture log;
    const game::PlatformConfig c = game::PlatformConfig::Load();
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 0);
    EXPECT_TRUE(Matches(c.appId, "[0-9]{7}")) << c.appId;
    EXPECT_EQ(c.appName, "Varkoth");
    for (const std::string* id : {&c.rewardVideoIdDouble, &c.rewardVideoIdRevive, &c.splashAdId, &c.ritId})
        EXPECT_TRUE(Matches(*id, "[0-9]{9}")) << *id;
    EXPECT_TRUE(Matches(c.clientId, "[a-z0-9]{18}")) << c.clientId;
    EXPECT_TRUE(Matches(c.clientToken, "[A-Za-z0-9]{40}"));
    EXPECT_TRUE(Matches(c.serverUrl, "https://[^ ]+")) << c.serverUrl;
    // The stand-ins play the happy path unless told otherwise.
    EXPECT_EQ(c.adverts.splashLoad, vk::sdk::AdBehaviour::SplashLoad::Fill);
    EXPECT_EQ(c.account.login, vk::sdk::AccountBehaviour::Login::Accept);
    EXPECT_EQ(c.account.antiAddictionCode, 500);
}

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
    EXPECT_FALSE(log.Contains("TopSecretToken"));
    EXPECT_TRUE(log.Contains("advertSdk.AppId"));
    EXPECT_TRUE(log.Contains("advertSdk.RitID")) << "missing";
    EXPECT_FLOAT_EQ(c.adverts.loadSeconds, vk::sdk::AdBehaviour{}.loadSeconds);

    log.Clear();
    const game::PlatformConfig garbage = game::PlatformConfig::FromJsonText("{ not json");
    EXPECT_TRUE(garbage.appId.empty() && garbage.clientToken.empty());
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 1);
}

TEST(PlatformConfigTest, MissingFileIsLogged) {
    vk::test::TempDir dir;
    const char* old = std::getenv("VARKOTH_CONTENT_DIR");
    const std::string previous = old ? old : "";
    setenv("VARKOTH_CONTENT_DIR", dir.Path().c_str(), 1);
    vk::LogCapture log;
    const game::PlatformConfig c = game::PlatformConfig::Load();
    if (old) setenv("VARKOTH_CONTENT_DIR", previous.c_str(), 1);
    else unsetenv("VARKOTH_CONTENT_DIR");
    EXPECT_TRUE(c.clientId.empty());
    EXPECT_TRUE(log.Contains("cannot read"));
}

}  // namespace
