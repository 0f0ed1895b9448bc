#pragma once
// The game's one way to the phone platform's services: the advert mediation SDK (splash and
// rewarded-video adverts) and the game platform's account SDK (login and the anti-addiction
// start-up). Reached through SDKManager::Instance(); PlatformSDK is its implementation.
// Everything here is called, and calls back, on the main thread.
#include <functional>

namespace game {

class BaseSDK {
public:
    using Action = std::function<void()>;

    // Where a rewarded video is asked for.
    enum class Placement { DoubleReward = 0, Revive = 1 };

    virtual ~BaseSDK() = default;

    // The splash advert has loaded (written by the splash listener).
    bool isSplashLoaded = false;

    // Account login and anti-addiction start-up; exactly one of the two is called at the end.
    virtual void Initialize(Action success, Action fail) = 0;
    // Sets up the advert SDK and loads the splash advert; `adloaded` is called once, when the
    // splash has loaded or failed to (isSplashLoaded tells which).
    virtual void InitializeAdSDK(Action adloaded) = 0;
    // Starts loading every rewarded-video slot that is neither loaded nor loading.
    virtual void LoadRewardVideo() = 0;
    // Shows the splash advert that has loaded.
    virtual void ShowSplash() = 0;
    // Loads the splash advert once more and shows it as soon as it has loaded.
    virtual void ShowSplashAgain() = 0;
    // Shows the placement's rewarded video; `action` runs when the reward is granted, not otherwise.
    virtual void ShowRewardedVideo(Placement placement, Action action) = 0;
    virtual bool IsRewardVideoReady() = 0;
    // Whether rewarded videos can be asked for at all: false while the advert SDK is not set up
    // (a battle started without the opening's start-up).
    virtual bool HasRewardedVideos() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowBanner() = 0;
    virtual void RegisterRVLoaded(Action value) = 0;
    // The reward of the video being shown is granted.
    virtual void OnReceiveRewarded() = 0;
    // A rewarded video has been cached.
    virtual void OnRVLoaded() = 0;
};

}  // namespace game
