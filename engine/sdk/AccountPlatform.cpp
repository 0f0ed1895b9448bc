/*
 * Simulates an account service whose outcomes are picked from `behaviour` at the moment of the
 * call and delivered later. Each asynchronous operation settles its user, error or code first and
 * hands a closure to Answer, which waits, passes through the SDK's thread and ends on the main
 * thread. Waiting closures hold a weak reference to `life_`, so replacing or destroying that token
 * cancels them. A login made here is kept in `user_` until LogOut or Reset.
 */
#include "engine/sdk/AccountPlatform.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/sdk/StandInSettings.h"

namespace vk::sdk {

std::string AccountUser::Get(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

std::string AccountUser::Describe() const { return "User(" + objectId + ", " + Get("nickname") + ")"; }

AccountBehaviour AccountBehaviour::FromJson(const nlohmann::json& j, const std::string& where) {
    using namespace settings;
    AccountBehaviour b;
    // A null value counts as settings not given and passes silently; another non-object is logged.
    if (!j.is_object()) {
        if (!j.is_null()) log::Error(where + ": not an object; the defaults stay");
        return b;
    }
    ReadFlag(j, where, "signedIn", b.signedIn);
    ReadFlag(j, where, "serverUnreachable", b.serverUnreachable);
    if (j.contains("login")) {
        const nlohmann::json& v = j.at("login");
        // A value that is not a string becomes empty text, matches no choice and is refused like
        // an unknown word.
        const std::string s = v.is_string() ? v.get<std::string>() : "";
        if (s == "accept") b.login = Login::Accept;
        else if (s == "cancel") b.login = Login::Cancel;
        else if (s == "fail") b.login = Login::Fail;
        else Refuse(where, "login", "is not one of accept, cancel, fail");
    }
    ReadInt(j, where, "antiAddictionCode", b.antiAddictionCode, std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max());
    ReadText(j, where, "antiAddictionMessage", b.antiAddictionMessage);
    ReadSeconds(j, where, "delaySeconds", b.delaySeconds);
    ReadFlag(j, where, "neverAnswers", b.neverAnswers);
    return b;
}

AccountPlatform& AccountPlatform::Instance() {
    static AccountPlatform instance;
    return instance;
}

AccountPlatform::AccountPlatform() : life_(std::make_shared<int>(0)) {}
AccountPlatform::~AccountPlatform() = default;

std::optional<AccountError> AccountPlatform::Init(const AccountConfig& config) {
    const bool secure = config.serverUrl.rfind("https://", 0) == 0 && config.serverUrl.size() > 8;
    if (config.clientId.empty() || config.clientToken.empty() || !secure) {
        // A refused start also stops an SDK that an earlier call had started.
        started_ = false;
        return AccountError{AccountErrorCode::kBadConfig,
                            "the client id, the client token and a secure server address are all needed"};
    }
    started_ = true;
    clientId_ = config.clientId;
    serverUrl_ = config.serverUrl;
    region_ = config.region;
    return std::nullopt;
}

// With neverAnswers set the closure is dropped at once, so a caller waiting for its callback needs
// a way out of its own.
void AccountPlatform::Answer(std::function<void()> call) {
    if (behaviour.neverAnswers) return;
    std::weak_ptr<int> life = life_;
    const MainThread main = MainThread::Current();
    main.After(behaviour.delaySeconds, [this, life, main, call = std::move(call)]() mutable {
        // The object may be gone once the delay is over, so the token is tested before `thread_`
        // is touched.
        if (life.expired()) return;
        thread_.RunAndWait([main, life, call = std::move(call)]() mutable {
            main.Post([life, call = std::move(call)] {
                // Tested again because a Reset can fall between the posting and the running of
                // this call.
                if (!life.expired()) call();
            });
        });
    });
}

AccountUser AccountPlatform::DesktopUser() const {
    return AccountUser{"desktop-player", {{"nickname", "Player"}, {"avatar", ""}}};
}

// The first matching case wins: not started, server unreachable, a login made here, then the
// preset user. The result is fixed now, so a LogOut during the delay does not change it.
void AccountPlatform::GetCurrentUser(UserAnswer answer) {
    std::optional<AccountError> error;
    std::optional<AccountUser> user;
    if (!started_) error = AccountError{AccountErrorCode::kNotStarted, "the SDK is not started"};
    else if (behaviour.serverUnreachable)
        error = AccountError{AccountErrorCode::kServerUnreachable, "the platform's server cannot be reached"};
    else if (user_) user = user_;
    else if (behaviour.signedIn) user = DesktopUser();
    Answer([answer = std::move(answer), user, error] {
        if (answer) answer(user, error);
    });
}

void AccountPlatform::Login(UserAnswer answer) {
    std::optional<AccountError> error;
    std::optional<AccountUser> user;
    if (!started_) error = AccountError{AccountErrorCode::kNotStarted, "the SDK is not started"};
    else if (behaviour.login == AccountBehaviour::Login::Cancel)
        error = AccountError{AccountErrorCode::kLoginCancelled, "the player closed the login"};
    else if (behaviour.login == AccountBehaviour::Login::Fail)
        error = AccountError{AccountErrorCode::kLoginFailed, "the platform refused the login"};
    else user = DesktopUser();
    std::weak_ptr<int> life = life_;
    Answer([this, life, answer = std::move(answer), user, error] {
        // The user is stored when the answer arrives, not when the login is asked for; until then
        // GetCurrentUser does not see this login.
        if (user && !life.expired()) user_ = user;
        if (answer) answer(user, error);
    });
}

void AccountPlatform::LogOut() { user_.reset(); }

void AccountPlatform::InitAntiAddiction(AntiAddictionConfig config) { antiAddiction_ = std::move(config); }

void AccountPlatform::StartAntiAddiction(const std::string& userId, bool isPlatformUser) {
    if (!antiAddiction_) {
        log::Error("Anti-addiction start-up without its set-up: nothing to report the result to");
        return;
    }
    // Recorded before the answer, so the start-up can be read back even when no result ever comes.
    lastStart_ = AntiAddictionStart{antiAddiction_->gameId, antiAddiction_->showSwitchAccount, userId, isPlatformUser};
    // Callback, code and message are copied, so a new set-up or a change of behaviour during the
    // delay does not affect this result.
    auto onResult = antiAddiction_->onResult;
    const int code = behaviour.antiAddictionCode;
    const std::string message = behaviour.antiAddictionMessage;
    Answer([onResult, code, message] {
        if (onResult) onResult(code, message);
    });
}

void AccountPlatform::Reset() {
    thread_.Clear();
    // `life_` is the token's sole owner, so replacing it expires the weak references of the
    // answers still waiting.
    life_ = std::make_shared<int>(0);
    started_ = false;
    clientId_.clear();
    serverUrl_.clear();
    region_ = AccountRegion::China;
    user_.reset();
    antiAddiction_.reset();
    lastStart_.reset();
    behaviour = {};
}

}  // namespace vk::sdk
