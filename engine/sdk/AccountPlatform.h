#pragma once
// The game platform's account SDK, desktop stand-in: start-up with the game's client id, client
// token, server address and region; the signed-in user; the platform login; and the
// anti-addiction service, whose start-up reports a result code (500: the player may play).
//
// The desktop has no platform to ask, so the answers are chosen by `behaviour` (a user already
// signed in or not, a login that succeeds, is cancelled or fails, the anti-addiction code). A
// user who logs in stays signed in for the rest of the process. Every operation is called on the
// main thread; its answer arrives on the main thread too, posted from the SDK's thread.
//
// The client token is a secret: the stand-in only checks that one was given; it neither keeps,
// logs nor shows it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/sdk/SdkThread.h"

namespace vk::sdk {

enum class AccountRegion { China, Global };

struct AccountConfig {
    std::string clientId;
    std::string clientToken;
    std::string serverUrl;
    AccountRegion region = AccountRegion::China;
};

// The SDK's own error kind.
struct AccountError {
    int code = 0;
    std::string message;
};

namespace AccountErrorCode {
inline constexpr int kBadConfig = 10001;       // start-up without a client id, token or secure address
inline constexpr int kNotStarted = 10002;      // a call before a successful start-up
inline constexpr int kServerUnreachable = 10003;
inline constexpr int kLoginFailed = 80001;
inline constexpr int kLoginCancelled = 80002;  // the player closed the login
}  // namespace AccountErrorCode

namespace AntiAddictionCode {
inline constexpr int kLoginSuccess = 500;      // the player may play
inline constexpr int kExited = 1000;
inline constexpr int kPeriodRestricted = 1030; // outside the hours the player may play
inline constexpr int kDurationLimited = 1050;  // today's play time is used up
inline constexpr int kRealNameStopped = 9002;  // the player left the real-name check
}  // namespace AntiAddictionCode

struct AccountUser {
    std::string objectId;
    std::map<std::string, std::string> fields;   // "nickname", "avatar"
    // A field's value, empty when missing.
    std::string Get(const std::string& key) const;
    // For logs: the object id and nickname.
    std::string Describe() const;
};

struct AntiAddictionConfig {
    std::string gameId;
    bool showSwitchAccount = false;
    std::function<void(int code, const std::string& message)> onResult;
};

// How the stand-in's platform answers. Read from the "account" block of the platform settings.
struct AccountBehaviour {
    enum class Login { Accept, Cancel, Fail };

    bool signedIn = false;            // a user is already signed in when the process starts
    bool serverUnreachable = false;   // the signed-in user cannot be asked for
    Login login = Login::Accept;
    int antiAddictionCode = AntiAddictionCode::kLoginSuccess;
    std::string antiAddictionMessage;
    float delaySeconds = 0.3f;        // how long each answer takes
    bool neverAnswers = false;        // no answer ever comes (a platform that hangs)

    // Fields not given keep their defaults; a field of the wrong kind or out of its range is
    // logged, with `where` (the file and block) and its key, and keeps its default.
    static AccountBehaviour FromJson(const nlohmann::json& j, const std::string& where = "Account settings");
};

class AccountPlatform {
public:
    using UserAnswer = std::function<void(std::optional<AccountUser> user, std::optional<AccountError> error)>;

    // The process's SDK.
    static AccountPlatform& Instance();

    AccountPlatform();
    ~AccountPlatform();
    AccountPlatform(const AccountPlatform&) = delete;
    AccountPlatform& operator=(const AccountPlatform&) = delete;

    AccountBehaviour behaviour;

    // Configures and starts the SDK. An error when the client id or token is missing or the
    // server address is not a secure (https) one; the SDK is then not started.
    std::optional<AccountError> Init(const AccountConfig& config);
    bool Started() const { return started_; }
    const std::string& ClientId() const { return clientId_; }
    const std::string& ServerUrl() const { return serverUrl_; }
    AccountRegion Region() const { return region_; }

    // The signed-in user; no user and no error when nobody is signed in.
    void GetCurrentUser(UserAnswer answer);
    // The platform's login: a user, or an error (kLoginCancelled when the player closed it).
    void Login(UserAnswer answer);
    void LogOut();

    void InitAntiAddiction(AntiAddictionConfig config);
    // Checks the player; the result reaches the callback given to InitAntiAddiction.
    void StartAntiAddiction(const std::string& userId, bool isPlatformUser);

    struct AntiAddictionStart {
        std::string gameId;
        bool showSwitchAccount = false;
        std::string userId;
        bool isPlatformUser = false;
    };
    // The last start-up of the anti-addiction service, as the SDK received it.
    const std::optional<AntiAddictionStart>& LastAntiAddictionStart() const { return lastStart_; }

    // Drops waiting answers, signs out, forgets the start-up and restores the default behaviour.
    void Reset();

private:
    void Answer(std::function<void()> call);
    AccountUser DesktopUser() const;

    bool started_ = false;
    std::string clientId_;
    std::string serverUrl_;
    AccountRegion region_ = AccountRegion::China;
    std::optional<AccountUser> user_;   // signed in by a login in this process
    std::optional<AntiAddictionConfig> antiAddiction_;
    std::optional<AntiAddictionStart> lastStart_;
    std::shared_ptr<int> life_;
    SdkThread thread_;   // last: stops first
};

}  // namespace vk::sdk
