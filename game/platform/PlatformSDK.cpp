/*
 * Runs two chains of work against the platform SDKs: the account start-up, which ends in one
 * success or fail action, and the advert set-up, which requests the splash advert and makes the
 * two rewarded-video slots. The account chain goes from signed-in user to login, if needed, to
 * anti-addiction, and its callbacks and timers share one StartUp record. Its success also starts
 * the rewarded-video loads, which needs the slots to exist by then. A shown video's reward action
 * is stored here until the show's listener reports a verified reward through OnReceiveRewarded.
 */
#include "game/platform/PlatformSDK.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "game/platform/AdLog.h"
#include "game/platform/SplashAdManager.h"

namespace game {

// One run of the account start-up. It waits for one answer at a time, each wait with a time-out
// of its own; once it has ended (succeeded, failed or timed out) every later answer is dropped,
// so nothing more of it starts.
struct PlatformSDK::StartUp {
    Action success;
    Action fail;
    bool ended = false;
    int wait = 0;   // the wait under way; the time-out of an earlier one is void

    // An answer has come: false (logged) when the start-up has ended already.
    bool Answer() {
        if (ended) {
            vk::log::Warning("Account start-up: an answer after its end (or its time-out) is ignored");
            return false;
        }
        // Moving the number on voids the timer of the wait just answered. With a login, the
        // numbers run 1 (user asked), 2 (answered), 3 (login), 4 (answered), 5 (anti-addiction), 6
        // (answered), so the timer that captured 1 finds another number and does nothing.
        ++wait;
        return true;
    }
    void Succeed() {
        if (ended) return;
        // Set before the action runs, so an answer or time-out that arrives from inside the action
        // finds the run over and cannot end it twice.
        ended = true;
        if (success) success();
    }
    void Fail() {
        if (ended) return;
        ended = true;
        if (fail) fail();
    }
};

// The wrapper holds only a weak reference to life_, which dies with this object, and tests it
// before the wrapped call can touch a captured this. It does not prolong the object's life.
template <class F>
auto PlatformSDK::WhileAlive(F f) {
    return [life = std::weak_ptr<int>(life_), f = std::move(f)](auto&&... args) {
        if (!life.expired()) f(std::forward<decltype(args)>(args)...);
    };
}

// The delegated constructor has finished by the time the body runs, so config_ already holds the
// loaded settings. The behaviours are written to the process-wide SDK instances and are therefore
// seen by everything else that uses them.
PlatformSDK::PlatformSDK()
    : PlatformSDK(PlatformConfig::Load(), vk::sdk::AdMediation::Instance(), vk::sdk::AccountPlatform::Instance()) {
    ads_.behaviour = config_.adverts;
    account_.behaviour = config_.account;
}

PlatformSDK::PlatformSDK(PlatformConfig config, vk::sdk::AdMediation& ads, vk::sdk::AccountPlatform& account)
    : config_(std::move(config)), ads_(ads), account_(account) {}

// --- account start-up -------------------------------------------------------------------------

void PlatformSDK::Initialize(Action success, Action fail) {
    // Shared because the callbacks and timers outlive this call; each holds its own reference to
    // the run.
    auto run = std::make_shared<StartUp>(StartUp{std::move(success), std::move(fail)});
    if (!config_.accountValid) {
        vk::log::Error("Account SDK: its settings are not valid; the account service is treated as unreachable");
        // The fail action runs here, before Initialize returns, so a caller must be ready for it
        // during its own call.
        run->Fail();
        return;
    }
    if (auto error = account_.Init({config_.clientId, config_.clientToken, config_.serverUrl,
                                    vk::sdk::AccountRegion::China})) {
        vk::log::Error("Account SDK start-up failed: code " + std::to_string(error->code) + " " + error->message);
        run->Fail();
        return;
    }
    // The wait opens before the question is asked. Were the order reversed, an answer given during
    // the call would be counted first, and the wait opened after it would void the next step's
    // timer and later fail a run that was going well.
    Await(run, "the signed-in user", config_.currentUserSeconds);
    account_.GetCurrentUser(WhileAlive([this, run](std::optional<vk::sdk::AccountUser> user,
                                                   std::optional<vk::sdk::AccountError> error) {
        if (!run->Answer()) return;
        if (error) {
            vk::log::Error("Account SDK: the signed-in user could not be asked for: code " +
                           std::to_string(error->code) + " " + error->message);
            run->Fail();
            return;
        }
        if (user) {
            vk::log::Info("当前已登录");
            StartAntiAddiction(run, *user, true);
            return;
        }
        vk::log::Info("当前未登录");
        Await(run, "the platform login", config_.loginSeconds);
        account_.Login(WhileAlive([this, run](std::optional<vk::sdk::AccountUser> user,
                                              std::optional<vk::sdk::AccountError> error) {
            if (!run->Answer()) return;
            // No user means failure whether or not an error came with it; a cancelled login takes
            // the same path and differs only in its extra log line.
            if (!user) {
                if (error) {
                    vk::log::Info("encounter exception:" + std::to_string(error->code) + " message:" + error->message);
                    if (error->code == vk::sdk::AccountErrorCode::kLoginCancelled) vk::log::Info("登录取消");
                }
                run->Fail();
                return;
            }
            vk::log::Info("login sucess:" + user->Describe());
            // Read as the platform hands them over; the game shows neither.
            const std::string nickname = user->Get("nickname");
            const std::string avatar = user->Get("avatar");
            StartAntiAddiction(run, *user, false);
        }));
    }));
}

// The SDK promises one answer, but a platform that never gives one must not hold the game.
void PlatformSDK::Await(const std::shared_ptr<StartUp>& run, const char* what, float seconds) {
    // Timers are not cancelled; each carries the number of its wait and compares it when it fires.
    // The pointer in what is kept until then, so callers must pass text that lives that long, such
    // as a string literal.
    const int wait = ++run->wait;
    vk::sdk::MainThread::Current().After(seconds, WhileAlive([run, wait, what, seconds] {
        if (run->ended || run->wait != wait) return;
        vk::log::Error(std::string("Account start-up: no answer from ") + what + " in " + Seconds(seconds) +
                       " s; it has failed");
        run->Fail();
    }));
}

void PlatformSDK::StartAntiAddiction(const std::shared_ptr<StartUp>& run, const vk::sdk::AccountUser& user,
                                     bool isPlatformUser) {
    vk::sdk::AntiAddictionConfig c;
    c.gameId = config_.clientId;
    c.showSwitchAccount = false;
    c.onResult = WhileAlive([this, run](int code, const std::string& errorMsg) {
        // Logged before the answer is tested, so results that arrive after the run has ended still
        // leave their code in the log.
        vk::log::Info("code: " + std::to_string(code) + " error Message: " + errorMsg);
        if (!run->Answer()) return;
        if (code == vk::sdk::AntiAddictionCode::kLoginSuccess) {
            // The loads are requested before the success action runs, so whatever that action
            // starts finds them already under way, provided the slots have been made.
            LoadRewardVideo();
            run->Succeed();
        } else {
            run->Fail();
        }
    });
    account_.InitAntiAddiction(std::move(c));
    Await(run, "the anti-addiction start-up", config_.antiAddictionSeconds);
    account_.StartAntiAddiction(user.objectId, isPlatformUser);
}

// --- adverts ----------------------------------------------------------------------------------

void PlatformSDK::InitializeAdSDK(Action adLoaded) {
    // Stored first, because LoadSplashAd copies it into the load's listener.
    _adLoadedAction = std::move(adLoaded);
    ads_.Setup(config_.appId, config_.appName, vk::sdk::AdUserConfig{.debugLog = false});
    LoadSplashAd(false);
    // The slots must be owned by shared pointers: they hand out shared and weak references to
    // themselves when loading and showing.
    _doubleAd = std::make_shared<RewardVideoAdManager>(config_.rewardVideoIdDouble, true, ads_);
    _reviveAd = std::make_shared<RewardVideoAdManager>(config_.rewardVideoIdRevive, true, ads_);
    // Set before any load starts, since a slot reads its load time-out at that moment; otherwise
    // the slot's own default of 30 seconds would apply.
    for (RewardVideoAdManager* slot : {_doubleAd.get(), _reviveAd.get()}) {
        slot->loadTimeoutSeconds = config_.rewardLoadSeconds;
        slot->verdictTimeoutSeconds = config_.rewardVerdictSeconds;
    }
    vk::log::Error("Advert mediation SDK set up");
}

void PlatformSDK::LoadSplashAd(bool isAgain) {
    vk::sdk::SplashRequest request;
    request.unitId = config_.splashAdId;
    request.imageSize = glm::ivec2(vk::Canvas::ScreenSize());
    request.buttonType = vk::sdk::SplashButtonType::DownloadBar;
    request.scenarioId = kSplashScenarioId;
    request.fallback = vk::sdk::SplashFallback{vk::sdk::AdNetwork::kPrimary, config_.appId, config_.ritId};
    ads_.LoadSplash(request, std::make_shared<SplashAdManager::SplashAdListener>(_adLoadedAction, isAgain),
                    kSplashLoadTimeout);
}

void PlatformSDK::LoadRewardVideo() {
    // Slots not made yet are passed over, as are those Loading or Loaded, so repeated calls do not
    // start a second load beside one under way.
    for (RewardVideoAdManager* slot : {_doubleAd.get(), _reviveAd.get()})
        if (slot && slot->loadState == RewardVideoAdManager::LoadState::NotLoaded) slot->LoadRewardAd();
}

void PlatformSDK::ShowSplash() { ads_.ShowSplash(std::make_shared<SplashAdManager::SplashAdInteractionListener>()); }

void PlatformSDK::ShowSplashAgain() { LoadSplashAd(true); }

void PlatformSDK::ShowRewardedVideo(Placement placement, Action value) {
    vk::log::Info("ShowRewardedVideo:");
    RewardVideoAdManager* slot = nullptr;
    // The placement is checked before anything else, so a wrong one throws even while a verdict is
    // pending.
    switch (placement) {
        case Placement::Revive: slot = _reviveAd.get(); break;
        case Placement::DoubleReward: slot = _doubleAd.get(); break;
        default:
            throw std::out_of_range("placement: " + std::to_string(static_cast<int>(placement)) +
                                    " is not a rewarded-video placement");
    }
    // A reward action is bound to the show it was made for until that show's verdict comes: a
    // second request meanwhile changes nothing, and one that finds nothing to show neither.
    if (watched_ && watched_->AwaitingVerdict()) {
        vk::log::Warning("ShowRewardedVideo: the reward of the video just watched is still being checked; "
                         "nothing more is shown until its verdict comes");
        return;
    }
    if (!slot) {
        // Reached when the battle was started without the opening scene's start-up.
        vk::log::Warning("ShowRewardedVideo: the advert SDK is not set up; no rewarded video to show");
        return;
    }
    if (std::shared_ptr<RewardAdInteractionListener> show = slot->ShowRewardAd()) {
        // Both are replaced only when a show has started, so a refused request leaves the earlier
        // pair intact. An old action whose show earned nothing is dropped here. Holding the
        // listener also keeps it alive for the time-out that follows its close.
        watched_ = std::move(show);
        _receiveRewardAction = std::move(value);
    }
}

// Asks the mediation SDK, not a slot: true alone does not promise a show, because the chosen slot
// must also be Loaded.
bool PlatformSDK::IsRewardVideoReady() { return ads_.RewardVideoReady(); }

void PlatformSDK::OnReceiveRewarded() {
    vk::log::Info("OnReceiveRewarded");
    // One grant per show: the action is used up.
    Action action = std::move(_receiveRewardAction);
    // Cleared before the action runs, so an action that asks for another video can store a new one
    // without it being wiped afterwards. The explicit null is needed because a moved-from value is
    // not surely empty.
    _receiveRewardAction = nullptr;
    if (action) action();
    else vk::log::Warning("OnReceiveRewarded: no rewarded video is waiting for its reward; nothing granted");
}

void PlatformSDK::OnRVLoaded() {
    vk::log::Info("OnRVLoaded");
    // Kept after the call, unlike the reward action, so it runs for each load reported, from
    // either slot.
    if (_rvLoadedAction) _rvLoadedAction();
}

}  // namespace game
