#pragma once
// The advert mediation SDK, desktop stand-in. It keeps the phone SDK's shape: set-up with an app
// id and app name; a splash slot and rewarded-video slots that load, show and report through
// listeners; a ready flag for the rewarded video it holds; a reward check that reports whether
// the reward was earned, with its details.
//
// There is no ad network on a desktop, so a "loaded" advert is a short full-screen panel of the
// stand-in's own (AdvertPanel): a splash that ends by itself or on its skip button, a rewarded
// video that counts down, grants its reward at the end and closes by itself shortly after (or
// earlier on its close button, which forfeits the reward). Headless runs therefore finish every
// advert on their own. How loads and shows turn out is chosen by `behaviour`, so every failure
// path can be played: fills, load errors, load time-outs, show failures, refused rewards.
//
// Every operation is called on the main thread. As with the phone SDK, load results and splash
// show events reach the listeners on the main thread (posted from the SDK's thread at the start
// of a frame), while rewarded-video show events arrive on the SDK's own thread: the game must
// hand them to its main thread itself.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/sdk/SdkThread.h"

namespace vk::sdk {

class AdvertPanel;

// Keys of the networks behind the mediation, for fallback and custom data.
namespace AdNetwork {
inline constexpr const char* kPrimary = "primary";
inline constexpr const char* kPartner = "partner";
}  // namespace AdNetwork

// Error codes the stand-in reports.
namespace AdError {
inline constexpr int kNotSetUp = 40001;       // a load before a successful set-up
inline constexpr int kBadRequest = 40002;     // a request without a unit id
inline constexpr int kNoFill = 20001;         // no advert for the slot
inline constexpr int kNothingToShow = 40010;  // show without a loaded advert
inline constexpr int kShowFailed = 40011;     // the advert could not be shown
}  // namespace AdError

struct AdUserConfig {
    bool debugLog = false;   // the stand-in's own log lines
};

struct AdPrivacyConfig {
    bool canUseLocation = true;
    bool canUsePhoneState = true;
    bool canUseAppList = true;
    bool canUseOaid = true;
    bool canUseAndroidId = true;
    bool canUseMacAddress = true;
    bool canUseWifiState = true;
    bool canUseWriteExternal = true;
    bool limitPersonalAds = false;
    bool limitProgrammaticAds = false;
    bool isMinor = false;
    glm::dvec2 location{0.0};   // latitude, longitude
    std::string devImei;
    std::string devOaid;
    std::string macAddress;
    std::string androidId;
};

enum class SplashButtonType { FullScreen, DownloadBar };

// A placement of the mediation's main network to use when the mediation has nothing to fill.
struct SplashFallback {
    std::string network;
    std::string appId;
    std::string placementId;
};

struct SplashRequest {
    std::string unitId;
    glm::ivec2 imageSize{0};   // pixels
    SplashButtonType buttonType = SplashButtonType::FullScreen;
    std::string scenarioId;
    std::optional<SplashFallback> fallback;
};

struct RewardRequest {
    std::string unitId;
    std::string rewardName;
    int rewardAmount = 0;
    std::string userId;
    std::string scenarioId;
    std::map<std::string, std::string> customData;   // by network key
};

// The SDK's detailed price record of a shown advert.
struct PriceRecord {
    std::string networkName;
    std::string networkSlotId;
    std::string levelTag;
    std::string price;
    std::string biddingType;
    std::string errorMessage;
    std::string requestId;
    std::string type;
    std::string segmentId;
    std::string testGroup;
    std::string channel;
    std::string subChannel;
    std::string scenarioId;
    std::string Describe() const;
};

struct ShowInfo {
    std::string price;
    std::string networkPlacementId;
    std::string networkName;
    std::optional<PriceRecord> record;   // none when the SDK has no record for the show
};

// What the reward check reports with its verdict.
struct RewardDetails {
    std::string rewardName;
    int rewardAmount = 0;
    std::string tradeId;
    bool rewardVerified = false;
    bool customDataVerified = false;
    std::string networkName;
    int reason = 0;
    int errorCode = 0;
    std::string errorMessage;
    int rewardType = 0;
    float proposal = 0.0f;
    std::string price;
    std::string Describe() const;
};

class SplashLoadListener {
public:
    virtual ~SplashLoadListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnSplashAdLoad() = 0;
    virtual void OnAdLoadTimeout() = 0;
};

class SplashShowListener {
public:
    virtual ~SplashShowListener() = default;
    virtual void OnAdClicked() = 0;
    virtual void OnAdShow(const ShowInfo& info) = 0;
    virtual void OnAdSkip() = 0;
    virtual void OnAdTimeOver() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnWaterfallFillFail(const std::string& info) = 0;
    virtual void OnAdShowFailed(int code, const std::string& message) = 0;
};

class RewardLoadListener {
public:
    virtual ~RewardLoadListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnRewardVideoAdLoad() = 0;
    virtual void OnRewardVideoCached() = 0;
};

// Called on the SDK's thread.
class RewardShowListener {
public:
    virtual ~RewardShowListener() = default;
    virtual void OnAdShow(const ShowInfo& info) = 0;
    virtual void OnRenderFail(int code, const std::string& message) = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    virtual void OnVideoError(int code, const std::string& message) = 0;
    virtual void OnRewardVerify(bool verified) = 0;
    virtual void OnRewardVerify(bool verified, const RewardDetails& details) = 0;
    virtual void OnSkippedVideo() = 0;
    virtual void OnWaterfallFillFail(const std::string& info) = 0;
    virtual void OnAdShowFailed(int code, const std::string& message) = 0;
};

// How the stand-in's adverts turn out. Read from the "adverts" block of the platform settings.
struct AdBehaviour {
    enum class SplashLoad { Fill, Error, Timeout };
    enum class RewardLoad { Fill, Error, Never };   // Never: the load is never answered

    SplashLoad splashLoad = SplashLoad::Fill;   // Timeout: no answer within the load's time-out
    RewardLoad rewardLoad = RewardLoad::Fill;
    bool showFails = false;          // every show fails at once
    bool rewardVerified = true;      // the reward check's verdict
    int verifyTimes = 1;             // how often the verdict is reported for one show (0 to 5)
    float verifyDelaySeconds = 0.0f; // the verdict comes this long after the video's end, and may
                                     // come after the close
    bool priceRecord = true;         // shows come with a detailed price record
    float loadSeconds = 0.5f;        // how long a load takes (real time, as all of these)
    float splashSeconds = 3.0f;      // how long the splash stays up
    float rewardSeconds = 5.0f;      // length of a rewarded video
    float closeAfterSeconds = 1.0f;  // a finished video closes by itself after this long

    // Fields not given keep their defaults; a field of the wrong kind or out of its range is
    // logged, with `where` (the file and block) and its key, and keeps its default.
    static AdBehaviour FromJson(const nlohmann::json& j, const std::string& where = "Advert settings");
};

class AdMediation {
public:
    // The process's SDK.
    static AdMediation& Instance();

    AdMediation();
    // Closes an advert that is still up, without reporting it.
    ~AdMediation();
    AdMediation(const AdMediation&) = delete;
    AdMediation& operator=(const AdMediation&) = delete;

    AdBehaviour behaviour;

    // Main thread. False (logged) without an app id or app name; the SDK then stays as it was.
    bool Setup(const std::string& appId, const std::string& appName, const AdUserConfig& config);
    bool IsSetUp() const { return setUp_; }
    const std::string& AppName() const { return appName_; }
    void SetPrivacyConfig(const AdPrivacyConfig& config) { privacy_ = config; }
    const AdPrivacyConfig& PrivacyConfig() const { return privacy_; }

    // Main thread. The listener hears exactly one of: loaded, error, or (when the load takes
    // longer than timeoutSeconds) time-out.
    void LoadSplash(const SplashRequest& request, std::shared_ptr<SplashLoadListener> listener, float timeoutSeconds);
    // Shows the loaded splash advert (once); a show failure when none is loaded.
    void ShowSplash(std::shared_ptr<SplashShowListener> listener);

    // Main thread. Starts loading a rewarded video for the unit; the video the SDK holds (and
    // shows next) is the one asked for last. The listener hears loaded then cached, or an error.
    void LoadRewardVideo(const RewardRequest& request, std::shared_ptr<RewardLoadListener> listener);
    // The held video has been cached and no advert is showing.
    bool RewardVideoReady() const;
    // Main thread. Shows the held video; a show failure when it is not ready.
    void ShowRewardVideo(std::shared_ptr<RewardShowListener> listener);

    // Whether an advert panel is up.
    bool Showing() const;
    AdvertPanel* Panel() const { return panel_.Get(); }
    // The last requests, as the SDK received them.
    const std::optional<SplashRequest>& LastSplashRequest() const { return lastSplash_; }
    const std::optional<RewardRequest>& LastRewardRequest() const { return lastReward_; }
    // Drops waiting results and held adverts, closes an advert that is up, forgets the set-up and
    // restores the default behaviour.
    void Reset();

private:
    struct HeldVideo {
        int generation = 0;
        RewardRequest request;
        bool cached = false;
    };
    // `call` reaches the main thread `seconds` from now, by way of the SDK's thread; dropped
    // after a Reset or once this SDK is gone.
    void Answer(const MainThread& main, float seconds, std::function<void()> call);
    void ShowRewardPanel(const std::shared_ptr<RewardShowListener>& listener, const RewardRequest& request,
                         const AdBehaviour& b);
    void ClosePanel();
    ShowInfo MakeShowInfo(const std::string& unitId, const std::string& scenarioId, const AdBehaviour& b) const;

    bool setUp_ = false;
    bool debugLog_ = false;
    std::string appId_;
    std::string appName_;
    AdPrivacyConfig privacy_;
    std::optional<SplashRequest> lastSplash_;
    std::optional<RewardRequest> lastReward_;
    std::optional<SplashRequest> splashLoaded_;
    int splashGeneration_ = 0;

    std::optional<HeldVideo> held_;
    int generation_ = 0;
    int tradeCount_ = 0;

    Ref<AdvertPanel> panel_;
    std::shared_ptr<int> life_;   // results posted to the main thread run only while it is the same
    SdkThread thread_;   // last: stops before the rest goes
};

}  // namespace vk::sdk
