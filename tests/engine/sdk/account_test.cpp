#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "engine/core/Log.h"
#include "engine/sdk/AccountPlatform.h"

using namespace vk;
using namespace vk::sdk;

namespace {

// The complete configuration that the start-up cases copy, each spoiling one field, so a refusal
// can only come from that field.
const AccountConfig kConfig{"abcdefghij01234567", "Tok3nTok3nTok3nTok3nTok3nTok3nTok3nTok3n", "https://accounts.example.test",
                            AccountRegion::China};

// One reply as the callback delivered it. Arrived with neither user nor error is a valid result:
// it means nobody is signed in.
struct Answer {
    bool arrived = false;
    bool onMain = false;
    std::optional<AccountUser> user;
    std::optional<AccountError> error;
    // The callback keeps a pointer to this Answer, so the object must stay where it is until the
    // reply has come. Ask therefore waits before it returns its copy.
    AccountPlatform::UserAnswer Take() {
        return [this](std::optional<AccountUser> u, std::optional<AccountError> e) {
            arrived = true;
            onMain = main.IsMainThread();
            user = std::move(u);
            error = std::move(e);
        };
    }
    // Taken when the Answer is built, so an Answer has to be created on the main thread for onMain
    // to mean anything.
    MainThread main = MainThread::Current();
};

class AccountTest : public test::SdkTest {
protected:
    // Without a delay the replies come within the next frames, which keeps RunUntil far below its
    // limit of 2000.
    AccountTest() { account.behaviour.delaySeconds = 0.0; }
    // Takes a pointer to member so that GetCurrentUser and Login, which share a signature, go
    // through the same wait and the same thread check.
    Answer Ask(void (AccountPlatform::*call)(AccountPlatform::UserAnswer)) {
        Answer a;
        (account.*call)(a.Take());
        EXPECT_TRUE(RunUntil([&] { return a.arrived; }));
        EXPECT_TRUE(a.onMain);
        return a;
    }
    // A member of the derived fixture is destroyed before the base's engine, so the platform does
    // not outlive the engine it answers through.
    AccountPlatform account;
};

TEST_F(AccountTest, StartUpNeedsTheWholeConfiguration) {
    struct Case {
        const char* name;
        AccountConfig config;
        bool starts;
    } cases[] = {
        {"complete", kConfig, true},
        {"no client id", {"", kConfig.clientToken, kConfig.serverUrl}, false},
        {"no client token", {kConfig.clientId, "", kConfig.serverUrl}, false},
        {"plain web address", {kConfig.clientId, kConfig.clientToken, "http://accounts.example.test"}, false},
        {"no address", {kConfig.clientId, kConfig.clientToken, ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform for each case, as a start that succeeded earlier would make Started()
        // true for the refused ones.
        AccountPlatform local;
        LogCapture log;
        const auto error = local.Init(c.config);
        // Init returns an optional error, so an empty result is success. That is also why the
        // other tests write ASSERT_FALSE around Init.
        EXPECT_EQ(!error, c.starts);
        EXPECT_EQ(local.Started(), c.starts);
        if (error) {
            EXPECT_EQ(error->code, AccountErrorCode::kBadConfig);
            // The token is a credential: it may not appear in the error text, nor in the log,
            // whether the start succeeds or not.
            EXPECT_EQ(error->message.find(kConfig.clientToken), std::string::npos);
        }
        EXPECT_FALSE(log.Contains(kConfig.clientToken));
    }
}

TEST_F(AccountTest, CallsBeforeTheStartUpAreRefused) {
    for (auto call : {&AccountPlatform::GetCurrentUser, &AccountPlatform::Login}) {
        Answer a = Ask(call);
        ASSERT_TRUE(a.error);
        EXPECT_EQ(a.error->code, AccountErrorCode::kNotStarted);
        EXPECT_FALSE(a.user);
    }
}

TEST_F(AccountTest, TheSignedInUserIsTheOneWhoLoggedIn) {
    ASSERT_FALSE(account.Init(kConfig));
    // Signed out is an ordinary answer, not a failure, so both optionals stay empty.
    Answer nobody = Ask(&AccountPlatform::GetCurrentUser);
    EXPECT_FALSE(nobody.user);
    EXPECT_FALSE(nobody.error);

    Answer login = Ask(&AccountPlatform::Login);
    ASSERT_TRUE(login.user);
    EXPECT_FALSE(login.user->objectId.empty());
    EXPECT_FALSE(login.user->Get("nickname").empty());
    Answer after = Ask(&AccountPlatform::GetCurrentUser);
    ASSERT_TRUE(after.user);
    EXPECT_EQ(after.user->objectId, login.user->objectId);

    account.LogOut();
    EXPECT_FALSE(Ask(&AccountPlatform::GetCurrentUser).user);
    // Brings a user back after the log-out without any Login call.
    account.behaviour.signedIn = true;
    EXPECT_TRUE(Ask(&AccountPlatform::GetCurrentUser).user) << "signed in on the platform before the game started";
    // The user is still signed in here, so this shows that an unreachable server gives an error
    // even then.
    account.behaviour.serverUnreachable = true;
    Answer unreachable = Ask(&AccountPlatform::GetCurrentUser);
    ASSERT_TRUE(unreachable.error);
    EXPECT_EQ(unreachable.error->code, AccountErrorCode::kServerUnreachable);
}

TEST_F(AccountTest, RefusedLoginsSignNobodyIn) {
    ASSERT_FALSE(account.Init(kConfig));
    struct Case {
        AccountBehaviour::Login login;
        int code;
    } cases[] = {{AccountBehaviour::Login::Cancel, AccountErrorCode::kLoginCancelled},
                 {AccountBehaviour::Login::Fail, AccountErrorCode::kLoginFailed}};
    // Both cases use the same account, so the second also starts from whatever the first refusal
    // left behind.
    for (const Case& c : cases) {
        account.behaviour.login = c.login;
        Answer a = Ask(&AccountPlatform::Login);
        ASSERT_TRUE(a.error);
        EXPECT_EQ(a.error->code, c.code);
        EXPECT_FALSE(a.user);
        EXPECT_FALSE(Ask(&AccountPlatform::GetCurrentUser).user);
    }
}

TEST_F(AccountTest, AntiAddictionReportsItsCodeToTheCallbackGivenAtItsSetUp) {
    ASSERT_FALSE(account.Init(kConfig));
    std::vector<int> codes;
    bool onMain = false;
    const MainThread main = MainThread::Current();
    // The callback is registered once and serves both starts below. It captures locals by
    // reference, which live until the test ends.
    account.InitAntiAddiction({kConfig.clientId, false, [&](int code, const std::string&) {
                                   codes.push_back(code);
                                   onMain = main.IsMainThread();
                               }});
    account.StartAntiAddiction("player-1", true);
    // Waits for exactly one code: two arriving in the same frame would skip past the condition and
    // fail the wait.
    ASSERT_TRUE(RunUntil([&] { return codes.size() == 1; }));
    EXPECT_EQ(codes[0], AntiAddictionCode::kLoginSuccess);
    EXPECT_TRUE(onMain);
    ASSERT_TRUE(account.LastAntiAddictionStart());
    // The game id comes from the set-up and the user id from the start call, so the record joins
    // the two.
    EXPECT_EQ(account.LastAntiAddictionStart()->gameId, kConfig.clientId);
    EXPECT_EQ(account.LastAntiAddictionStart()->userId, "player-1");
    EXPECT_TRUE(account.LastAntiAddictionStart()->isPlatformUser);

    account.behaviour.antiAddictionCode = AntiAddictionCode::kDurationLimited;
    account.StartAntiAddiction("player-1", false);
    ASSERT_TRUE(RunUntil([&] { return codes.size() == 2; }));
    EXPECT_EQ(codes[1], AntiAddictionCode::kDurationLimited);
}

TEST_F(AccountTest, AntiAddictionWithoutItsSetUpIsLogged) {
    LogCapture log;
    AccountPlatform local;
    local.StartAntiAddiction("player-1", true);
    // Counted without running a frame: the error is logged during the call itself.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_FALSE(local.LastAntiAddictionStart());
}

TEST_F(AccountTest, BehaviourComesFromSettings) {
    LogCapture log;
    // The delay has the wrong type, which costs one logged error and leaves its default, while the
    // fields beside it are still read.
    const AccountBehaviour b = AccountBehaviour::FromJson(nlohmann::json::parse(
        R"({"signedIn": true, "login": "cancel", "antiAddictionCode": 1030, "delaySeconds": "soon"})"));
    EXPECT_TRUE(b.signedIn);
    EXPECT_EQ(b.login, AccountBehaviour::Login::Cancel);
    EXPECT_EQ(b.antiAddictionCode, 1030);
    EXPECT_FLOAT_EQ(b.delaySeconds, AccountBehaviour{}.delaySeconds);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    // An unknown login word falls back to Accept.
    EXPECT_EQ(AccountBehaviour::FromJson(nlohmann::json::parse(R"({"login": "maybe"})")).login,
              AccountBehaviour::Login::Accept);
    EXPECT_TRUE(AccountBehaviour::FromJson(nlohmann::json::parse(R"({"neverAnswers": true})")).neverAnswers);
    EXPECT_FALSE(AccountBehaviour{}.neverAnswers);
}

}  // namespace
