#pragma once
// The platform SDK of the game: sets up the advert mediation SDK, loads and shows the splash
// advert, owns the double-reward and revive rewarded-video slots and hands a granted reward to
// the action the interface passed in; and runs the account SDK's start-up (configuration, the
// signed-in user or a platform login, the anti-addiction start-up), whose result decides whether
// the opening scene may load the battle.
#include <memory>

#include "engine/sdk/AccountPlatform.h"
#include "engine/sdk/AdMediation.h"
#include "game/platform/BaseSDK.h"
#include "game/platform/PlatformConfig.h"
#include "game/platform/RewardVideoAdManager.h"

namespace game {

class PlatformSDK : public BaseSDK {
public:
    static constexpr float kSplashLoadTimeout = 3.0f;
    static constexpr const char* kSplashScenarioId = "1233211223";

    // The settings of content/data/platform.json with the process's SDKs, which take the
    // stand-in behaviour given there.
    PlatformSDK();
    // The given settings and SDKs, as they are.
    PlatformSDK(PlatformConfig config, vk::sdk::AdMediation& ads, vk::sdk::AccountPlatform& account);

    void Initialize(Action success, Action fail) override;
    void InitializeAdSDK(Action adLoaded) override;
    void LoadRewardVideo() override;
    void ShowSplash() override;
    void ShowSplashAgain() override;
    // Throws std::out_of_range for a placement other than the two. `value` is kept only when the
    // video is shown, and runs at most once, for that show's verified reward. While the video
    // last shown awaits its verdict, a request is logged and does nothing.
    void ShowRewardedVideo(Placement placement, Action value) override;
    bool IsRewardVideoReady() override;
    bool HasRewardedVideos() const override { return _reviveAd && _doubleAd; }
    void ShowInterstitial() override {}
    void ShowBanner() override {}
    void RegisterRVLoaded(Action value) override { _rvLoadedAction = std::move(value); }
    // Runs the waiting reward action once, then forgets it.
    void OnReceiveRewarded() override;
    void OnRVLoaded() override;

    RewardVideoAdManager* DoubleAd() const { return _doubleAd.get(); }
    RewardVideoAdManager* ReviveAd() const { return _reviveAd.get(); }

private:
    // One run of the account start-up: ends in success or fail, once.
    struct StartUp;
    // The start-up waits for its next answer; it fails when none has come in `seconds`.
    void Await(const std::shared_ptr<StartUp>& run, const char* what, float seconds);
    void StartAntiAddiction(const std::shared_ptr<StartUp>& run, const vk::sdk::AccountUser& user, bool isPlatformUser);
    void LoadSplashAd(bool isAgain);
    // Wraps a call for the SDKs so that it does nothing once this object is gone.
    template <class F>
    auto WhileAlive(F f);

    PlatformConfig config_;
    vk::sdk::AdMediation& ads_;
    vk::sdk::AccountPlatform& account_;
    std::shared_ptr<RewardVideoAdManager> _doubleAd;
    std::shared_ptr<RewardVideoAdManager> _reviveAd;
    std::shared_ptr<RewardAdInteractionListener> watched_;   // the show _receiveRewardAction is for
    Action _receiveRewardAction;
    Action _rvLoadedAction;
    Action _adLoadedAction;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace game
