/*
 * Moves a rewarded-video slot from NotLoaded through Loading to Loaded, and back to NotLoaded when
 * its show closes or fails, which at once starts the next load. Load answers pass through a
 * listener that carries the load's number, so late ones cannot disturb a newer load. Show events
 * are posted to the main thread, where the show's listener decides on the reward and passes a
 * grant to the platform SDK through SDKManager.
 */
#include "game/platform/RewardVideoAdManager.h"

#include <nlohmann/json.hpp>

#include "game/platform/AdLog.h"
#include "game/platform/SDKManager.h"

namespace game {
namespace {
std::string Code(int code) { return std::to_string(code); }
}  // namespace

RewardVideoAdManager::RewardVideoAdManager(std::string AdId, bool IsExpress, vk::sdk::AdMediation& ads)
    : isExpress(IsExpress), adId(std::move(AdId)), ads_(ads) {}

void RewardVideoAdManager::LoadRewardAd() {
    if (loadState != LoadState::NotLoaded) return;
    loadState = LoadState::Loading;
    // Numbers the load so that its answer and its timer can be told from those of others: if load
    // 1 times out and a retry makes load 2, an answer still carrying 1 is dropped.
    const int generation = ++loadGeneration_;
    // A load the SDK never answers would stay Loading for good, and nothing would retry it.
    vk::sdk::MainThread::Current().After(loadTimeoutSeconds, [weak = weak_from_this(), generation] {
        std::shared_ptr<RewardVideoAdManager> slot = weak.lock();
        // The number matters as well as the state. With a 30 second limit, if load 1 fails after 5
        // seconds and load 2 starts at 10, the first timer fires at 30 and finds the slot Loading;
        // without the number it would end load 2 after only 20 seconds.
        if (!slot || slot->loadState != LoadState::Loading || slot->loadGeneration_ != generation) return;
        adlog::Error("OnRewardVideoAdLoadError-- no answer in " + Seconds(slot->loadTimeoutSeconds) +
                     " s for " + slot->adId + "; it will be retried");
        slot->loadState = LoadState::NotLoaded;
    });
    LoadRewardAd(adId, isExpress);
}

void RewardVideoAdManager::LoadRewardAd(const std::string& unitID, bool /*getExpress*/) {
    const std::string customData =
        nlohmann::json{{"key1", "value1"}, {"key2", "value2"}, {"key3", "value3"}}.dump();
    vk::sdk::RewardRequest request;
    request.unitId = unitID;
    request.rewardName = "金币";
    request.rewardAmount = 3;
    request.userId = "user123";
    request.scenarioId = "1233211223";
    request.customData = {{vk::sdk::AdNetwork::kPrimary, customData}, {vk::sdk::AdNetwork::kPartner, customData}};
    // The listener shares ownership of the slot, which therefore lives at least as long as the SDK
    // holds the listener. The slot must itself be held by a shared pointer, or shared_from_this
    // throws.
    ads_.LoadRewardVideo(request, std::make_shared<RewardVideoAdListener>(shared_from_this(), loadGeneration_));
}

std::shared_ptr<RewardAdInteractionListener> RewardVideoAdManager::ShowRewardAd() {
    // Both records must agree: the slot's own state and the SDK's readiness. The slot stays Loaded
    // during the show and changes only at its close or failure.
    if (loadState != LoadState::Loaded || !ads_.RewardVideoReady()) {
        adlog::Info("请先加载广告或等广告加载完成");
        return nullptr;
    }
    // Making the listener raises the count of shows, so from here on a verdict for any earlier
    // show, of either slot, no longer grants.
    auto listener = std::make_shared<RewardAdInteractionListener>(shared_from_this());
    ads_.ShowRewardVideo(listener);
    return listener;
}

void RewardVideoAdManager::setPrivacyConfig() {
    vk::sdk::AdPrivacyConfig c;
    c.canUseLocation = false;
    c.canUsePhoneState = false;
    c.canUseAppList = false;
    c.canUseOaid = false;
    c.canUseAndroidId = false;
    c.canUseMacAddress = false;
    c.canUseWifiState = true;
    c.canUseWriteExternal = true;
    c.limitPersonalAds = false;
    c.limitProgrammaticAds = false;
    c.isMinor = false;
    // The location and the identifiers below are fixed demo values; nothing is read from the
    // device.
    c.location = {0.5, 0.5};
    c.devImei = "demo-imei";
    c.devOaid = "demo-oaid";
    c.macAddress = "demo-mac";
    c.androidId = "demo-android-id";
    ads_.SetPrivacyConfig(c);
}

bool RewardVideoAdListener::Current() const {
    // Both tests are needed. After load 1 has timed out and before a retry, the number is still 1,
    // and only the NotLoaded state shows that its answer comes too late.
    if (instance->LoadGeneration() == generation_ && instance->loadState == RewardVideoAdManager::LoadState::Loading)
        return true;
    adlog::Info("an answer to an earlier load of " + instance->adId + " is ignored");
    return false;
}

void RewardVideoAdListener::OnError(int code, const std::string& message) {
    adlog::Error("OnRewardVideoAdLoadError-- code : " + Code(code) + "--message : " + message);
    // Starts no new load itself; the slot merely becomes free for the next LoadRewardAd call.
    if (Current()) instance->loadState = RewardVideoAdManager::LoadState::NotLoaded;
}

// Changes no state: the slot counts as Loaded only once the video is cached.
void RewardVideoAdListener::OnRewardVideoAdLoad() { adlog::Info("OnRewardVideoAdLoad"); }

void RewardVideoAdListener::OnRewardVideoCached() {
    adlog::Info("OnRewardVideoCached");
    if (!Current()) return;
    // Set before the notification, so an action that shows the video at once finds the slot
    // Loaded.
    instance->loadState = RewardVideoAdManager::LoadState::Loaded;
    SDKManager::Instance().OnRVLoaded();
}

void LogShowPrice(const vk::sdk::ShowInfo& info) {
    adlog::Info("price:" + info.price + " placementId:" + info.networkPlacementId + " network:" + info.networkName);
    if (info.record) adlog::Info("price record: " + info.record->Describe());
    else adlog::Info("price record: none to read");
}

void RewardAdInteractionListener::OnMain(std::function<void(RewardAdInteractionListener&)> what) {
    // The posted call owns a reference to the listener, which thus survives until it runs even if
    // the SDK has let go of it. Events capture their arguments by value for the same reason: the
    // originals may be gone by then.
    main_.Post([self = shared_from_this(), what = std::move(what)] { what(*self); });
}

void RewardAdInteractionListener::OnAdShow(const vk::sdk::ShowInfo& info) {
    OnMain([info](RewardAdInteractionListener&) {
        adlog::Info("expressRewardAd show");
        LogShowPrice(info);
    });
}

void RewardAdInteractionListener::OnRenderFail(int code, const std::string& message) {
    OnMain([code, message](RewardAdInteractionListener&) {
        vk::log::Info("code : " + Code(code) + "--message = " + message);
    });
}

void RewardAdInteractionListener::OnAdVideoBarClick() {
    OnMain([](RewardAdInteractionListener&) { adlog::Info("expressRewardAd bar click"); });
}

void RewardAdInteractionListener::StopAwaiting(bool forfeit) {
    awaiting_ = false;
    // Once set, forfeit_ stays set. A skipped show followed by a verified verdict calls this with
    // true and then with false, and still grants nothing.
    forfeit_ = forfeit_ || forfeit;
}

void RewardAdInteractionListener::OnAdClose() {
    OnMain([](RewardAdInteractionListener& self) {
        adlog::Info("expressRewardAd close");
        self.instance->loadState = RewardVideoAdManager::LoadState::NotLoaded;
        // Reloads at every close, before the verdict is looked at, so the next video loads while
        // this reward is still being checked. A new load does not affect the pending reward, which
        // depends on the show's number and not the load's.
        self.instance->LoadRewardAd();
        // If the verdict came before the close, there is nothing to wait for and no timer is
        // started.
        if (!self.awaiting_) return;
        // The reward check may report after the close; it is waited for, but not for ever.
        const float seconds = self.instance->verdictTimeoutSeconds;
        self.main_.After(seconds, [weak = self.weak_from_this(), seconds] {
            std::shared_ptr<RewardAdInteractionListener> listener = weak.lock();
            if (!listener || !listener->awaiting_) return;
            adlog::Warning("no verdict of the reward check in " + Seconds(seconds) +
                           " s after the close; the reward is not granted");
            listener->StopAwaiting(true);
        });
    });
}

void RewardAdInteractionListener::OnVideoComplete() {
    OnMain([](RewardAdInteractionListener&) { adlog::Info("expressRewardAd complete"); });
}

void RewardAdInteractionListener::OnVideoError(int code, const std::string& message) {
    OnMain([code, message](RewardAdInteractionListener&) {
        // Leaves the wait open: a verdict, a skip, a failed show or the time-out after the close
        // still has to end it.
        adlog::Error("play error code:" + Code(code) + ",errMsg:" + message);
    });
}

// Only logs; the overload with the reward's details is the one that ends the wait and grants.
void RewardAdInteractionListener::OnRewardVerify(bool verified) {
    OnMain([verified](RewardAdInteractionListener&) {
        adlog::Info(std::string("verify:") + (verified ? "True" : "False"));
    });
}

void RewardAdInteractionListener::OnRewardVerify(bool verified, const vk::sdk::RewardDetails& details) {
    OnMain([verified, details](RewardAdInteractionListener& self) {
        adlog::Info("InterstitialFullAd OnRewardVerify, rewardName : " + details.Describe());
        // Done before verified is tested, so a refusal also ends the wait and another video may be
        // asked for.
        self.StopAwaiting(false);
        if (!verified) return;
        // The show count is shared by both slots, so a listener numbered 3 grants nothing once
        // show 4 has been made, whichever slot made it.
        if (self.granted_ || self.forfeit_ || self.show_ != latestShow_) {
            adlog::Warning(self.granted_   ? "this show's reward is granted already; no second grant"
                           : self.forfeit_ ? "the verdict came after the wait for it had ended; the reward is not granted"
                                           : "the reward of an earlier show is not granted");
            return;
        }
        // Set before the reward is passed on, so a repeated verdict for this show is refused
        // whatever the reward action does.
        self.granted_ = true;
        SDKManager::Instance().OnReceiveRewarded();
    });
}

void RewardAdInteractionListener::OnSkippedVideo() {
    OnMain([](RewardAdInteractionListener& self) {
        adlog::Info("expressrewardAd OnSkippedVideo for Android");
        self.StopAwaiting(true);   // a skipped video earns nothing
    });
}

void RewardAdInteractionListener::OnWaterfallFillFail(const std::string& info) {
    OnMain([info](RewardAdInteractionListener&) { adlog::Info("fillFailMessageInfo:" + info); });
}

void RewardAdInteractionListener::OnAdShowFailed(int code, const std::string& message) {
    OnMain([code, message](RewardAdInteractionListener& self) {
        adlog::Info("OnAdShowFailed Errcode:" + Code(code) + ", errMsg:" + message);
        self.StopAwaiting(true);
        // Nothing was shown: load a fresh video rather than keep offering this one.
        self.instance->loadState = RewardVideoAdManager::LoadState::NotLoaded;
        // LoadRewardAd ignores a slot that is not NotLoaded, hence the reset just before it.
        self.instance->LoadRewardAd();
    });
}

}  // namespace game
