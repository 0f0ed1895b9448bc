#pragma once
// One rewarded-video slot: its unit id and the game's own record of its load state, with the
// load and show listeners that keep that record right, reload after every show and pass a
// verified reward on to the platform SDK.
//
// The SDK's show events come from its own thread; the show listener hands every one of them to
// the main thread before it acts, so the reward action runs on the main thread. A reward counts
// only when the SDK's reward check reports it verified, once per show, and only for the show
// that is the latest one. A show awaits its verdict from the start until the first verdict
// comes, the show fails or is skipped, or verdictTimeoutSeconds have passed since its close with
// none (its reward is then forfeit). A load that has had no answer after loadTimeoutSeconds
// counts as failed (NotLoaded, so the retry timer takes over); a show that fails reloads, as a
// close does.
#include <memory>
#include <string>

#include "engine/sdk/AdMediation.h"
#include "engine/sdk/SdkThread.h"

namespace game {

class RewardAdInteractionListener;

class RewardVideoAdManager : public std::enable_shared_from_this<RewardVideoAdManager> {
public:
    enum class LoadState { NotLoaded = 0, Loading = 1, Loaded = 2 };

    RewardVideoAdManager(std::string AdId, bool IsExpress, vk::sdk::AdMediation& ads);

    bool isExpress;
    std::string adId;
    LoadState loadState = LoadState::NotLoaded;
    float loadTimeoutSeconds = 30.0f;   // real time
    float verdictTimeoutSeconds = 30.0f;   // real time, from a watched video's close

    // Starts a load when the slot is NotLoaded (it is then Loading); otherwise nothing.
    void LoadRewardAd();
    // Shows the SDK's rewarded video when this slot is Loaded and the SDK's video is ready, and
    // returns the show's listener; otherwise only logs and returns null.
    std::shared_ptr<RewardAdInteractionListener> ShowRewardAd();
    // The load now under way (or last made); answers of earlier ones are ignored.
    int LoadGeneration() const { return loadGeneration_; }
    // A privacy configuration that keeps the device's identifiers from the SDK.
    void setPrivacyConfig();

private:
    void LoadRewardAd(const std::string& unitID, bool getExpress);

    vk::sdk::AdMediation& ads_;
    int loadGeneration_ = 0;
};

class RewardVideoAdListener : public vk::sdk::RewardLoadListener {
public:
    RewardVideoAdListener(std::shared_ptr<RewardVideoAdManager> slot, int generation)
        : instance(std::move(slot)), generation_(generation) {}
    std::shared_ptr<RewardVideoAdManager> instance;

    void OnError(int code, const std::string& message) override;
    void OnRewardVideoAdLoad() override;
    void OnRewardVideoCached() override;

private:
    // Whether the answer is for the slot's current load (else logged).
    bool Current() const;
    int generation_;
};

class RewardAdInteractionListener : public vk::sdk::RewardShowListener,
                                    public std::enable_shared_from_this<RewardAdInteractionListener> {
public:
    // Made on the main thread, which its events are handed back to.
    explicit RewardAdInteractionListener(std::shared_ptr<RewardVideoAdManager> slot)
        : instance(std::move(slot)), main_(vk::sdk::MainThread::Current()), show_(++latestShow_) {}
    std::shared_ptr<RewardVideoAdManager> instance;

    void OnAdShow(const vk::sdk::ShowInfo& info) override;
    void OnRenderFail(int code, const std::string& message) override;
    void OnAdVideoBarClick() override;
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnVideoError(int code, const std::string& message) override;
    void OnRewardVerify(bool verified) override;
    void OnRewardVerify(bool verified, const vk::sdk::RewardDetails& details) override;
    void OnSkippedVideo() override;
    void OnWaterfallFillFail(const std::string& info) override;
    void OnAdShowFailed(int code, const std::string& message) override;

    // Main thread. Whether the show may still bring a verdict of its reward check.
    bool AwaitingVerdict() const { return awaiting_; }

private:
    void OnMain(std::function<void(RewardAdInteractionListener&)> what);
    // No verdict will come (or none is waited for any longer).
    void StopAwaiting(bool forfeit);
    vk::sdk::MainThread main_;
    // The SDK shows one rewarded video at a time: the show made last is the one on screen.
    static inline int latestShow_ = 0;
    int show_;
    bool granted_ = false;
    bool awaiting_ = true;
    bool forfeit_ = false;   // the wait for the verdict timed out, or the show ended without one
};

// The log lines of a shown advert's price: one of the show, one of the SDK's detailed record
// (or a line saying it could not be read). Shared with the splash advert.
void LogShowPrice(const vk::sdk::ShowInfo& info);

}  // namespace game
