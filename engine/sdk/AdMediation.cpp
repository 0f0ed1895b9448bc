/*
 * Simulates an advert service for splash adverts and rewarded videos, with outcomes and timings
 * taken from `behaviour`. Setup comes first, then a load, then a show; a load leaves an advert in
 * `splashLoaded_` or `held_`, and a show that starts uses it up and opens an AdvertPanel, whose
 * events become listener calls. Load results and splash events go through Answer and end on the
 * main thread, while rewarded-video show events are called directly on the SDK's thread. Both
 * kinds share `panel_`, so one open advert blocks the other, and `life_` cancels what is still
 * waiting at a Reset.
 */
#include "engine/sdk/AdMediation.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdvertPanel.h"
#include "engine/sdk/StandInSettings.h"

namespace vk::sdk {
namespace {

constexpr const char* kDesktopNetwork = "desktop";

std::string Flag(bool b) { return b ? "True" : "False"; }

// A missing key leaves the field alone silently. A value that is not a string, or a string
// matching no name exactly, falls through to the refusal, and the field keeps its default.
template <class E>
void ReadChoice(const nlohmann::json& j, const std::string& where, const char* key, E& field,
                std::initializer_list<std::pair<const char*, E>> names) {
    if (!j.contains(key)) return;
    if (j.at(key).is_string()) {
        const std::string value = j.at(key).get<std::string>();
        for (auto& [name, e] : names)
            if (value == name) {
                field = e;
                return;
            }
    }
    settings::Refuse(where, key, "is not one of the known choices");
}

}  // namespace

std::string PriceRecord::Describe() const {
    return "networkName:" + networkName + " networkSlotId:" + networkSlotId + " levelTag:" + levelTag +
           " price:" + price + " biddingType:" + biddingType + " errorMsg:" + errorMessage +
           " requestId:" + requestId + " type:" + type + " segmentId:" + segmentId + " testGroup:" + testGroup +
           " channel:" + channel + " subChannel:" + subChannel + " scenarioId:" + scenarioId;
}

std::string RewardDetails::Describe() const {
    return rewardName + " rewardAmount : " + std::to_string(rewardAmount) + " tradeId : " + tradeId +
           " rewardVerify : " + Flag(rewardVerified) + " customDataVerify : " + Flag(customDataVerified) +
           " networkName : " + networkName + " reason : " + std::to_string(reason) +
           " errorCode : " + std::to_string(errorCode) + " errorMsg : " + errorMessage +
           " rewardType : " + std::to_string(rewardType) + " proposal : " + std::to_string(proposal) +
           " price : " + price;
}

AdBehaviour AdBehaviour::FromJson(const nlohmann::json& j, const std::string& where) {
    using namespace settings;
    AdBehaviour b;
    if (!j.is_object()) {
        if (!j.is_null()) log::Error(where + ": not an object; the defaults stay");
        return b;
    }
    ReadChoice(j, where, "splashLoad", b.splashLoad,
               {{"fill", SplashLoad::Fill}, {"error", SplashLoad::Error}, {"timeout", SplashLoad::Timeout}});
    ReadChoice(j, where, "rewardLoad", b.rewardLoad,
               {{"fill", RewardLoad::Fill}, {"error", RewardLoad::Error}, {"never", RewardLoad::Never}});
    ReadFlag(j, where, "showFails", b.showFails);
    ReadFlag(j, where, "rewardVerified", b.rewardVerified);
    // The count may be 0, so that a finished video brings no verdict, or above 1, so that the same
    // verdict is repeated.
    ReadInt(j, where, "verifyTimes", b.verifyTimes, 0, 5);
    ReadSeconds(j, where, "verifyDelaySeconds", b.verifyDelaySeconds);
    ReadFlag(j, where, "priceRecord", b.priceRecord);
    ReadSeconds(j, where, "loadSeconds", b.loadSeconds);
    ReadSeconds(j, where, "splashSeconds", b.splashSeconds);
    ReadSeconds(j, where, "rewardSeconds", b.rewardSeconds);
    ReadSeconds(j, where, "closeAfterSeconds", b.closeAfterSeconds);
    return b;
}

AdMediation& AdMediation::Instance() {
    static AdMediation instance;
    return instance;
}

AdMediation::AdMediation() : life_(std::make_shared<int>(0)) {}

// An open panel's event closures point back to this object, so the panel is dismissed before the
// object goes.
AdMediation::~AdMediation() { ClosePanel(); }

// Runs `call` on the main thread after `seconds`, by way of the SDK's thread. The token is tested
// after the delay, before `thread_` is used, and again just before the call, since a Reset can
// come in between.
void AdMediation::Answer(const MainThread& main, float seconds, std::function<void()> call) {
    std::weak_ptr<int> life = life_;
    main.After(seconds, [this, life, main, call = std::move(call)]() mutable {
        if (life.expired()) return;
        thread_.RunAndWait([main, life, call = std::move(call)]() mutable {
            main.Post([life, call = std::move(call)] {
                if (!life.expired()) call();
            });
        });
    });
}

// A refused set-up changes nothing: an earlier successful one stays in force with its app id and
// name.
bool AdMediation::Setup(const std::string& appId, const std::string& appName, const AdUserConfig& config) {
    if (appId.empty() || appName.empty()) {
        log::Error("Advert SDK set-up refused: the app id and the app name must both be given");
        return false;
    }
    setUp_ = true;
    appId_ = appId;
    appName_ = appName;
    debugLog_ = config.debugLog;
    if (debugLog_) log::Info("[advert sdk] set up for app " + appId + " (" + appName + ")");
    return true;
}

void AdMediation::LoadSplash(const SplashRequest& request, std::shared_ptr<SplashLoadListener> listener,
                             float timeoutSeconds) {
    lastSplash_ = request;
    const MainThread main = MainThread::Current();
    // The number marks the newest load. If load 1 is still waiting when load 2 starts, load 1
    // finishes with 1 against 2: its listener is told, but its advert is not stored.
    const int generation = ++splashGeneration_;
    // The copy fixes this load's outcome and timing, whatever happens to `behaviour` later.
    const AdBehaviour b = behaviour;

    // Wraps a step so that it holds the listener until the answer comes and runs only when there
    // is one.
    auto deliver = [this, listener](std::function<void(AdMediation&, SplashLoadListener&)> what) {
        return [this, listener, what = std::move(what)] {
            if (listener) what(*this, *listener);
        };
    };
    if (!setUp_) {
        Answer(main, 0.0f, deliver([](AdMediation&, SplashLoadListener& l) {
                   l.OnError(AdError::kNotSetUp, "the SDK is not set up");
               }));
        return;
    }
    if (request.unitId.empty()) {
        Answer(main, 0.0f, deliver([](AdMediation&, SplashLoadListener& l) {
                   l.OnError(AdError::kBadRequest, "no unit id");
               }));
        return;
    }
    // Tested before the error case, so a slow failure also counts as a timeout. With a load of 5
    // seconds and a limit of 3, the listener hears of the timeout after 3 seconds and no advert is
    // stored; a load of exactly 3 seconds still goes through.
    if (b.splashLoad == AdBehaviour::SplashLoad::Timeout || b.loadSeconds > timeoutSeconds) {
        Answer(main, timeoutSeconds, deliver([](AdMediation&, SplashLoadListener& l) { l.OnAdLoadTimeout(); }));
        return;
    }
    if (b.splashLoad == AdBehaviour::SplashLoad::Error) {
        Answer(main, b.loadSeconds, deliver([](AdMediation&, SplashLoadListener& l) {
                   l.OnError(AdError::kNoFill, "no advert to fill the splash slot");
               }));
        return;
    }
    Answer(main, b.loadSeconds, deliver([request, generation](AdMediation& self, SplashLoadListener& l) {
               // Stored before the listener is told, so that it can call ShowSplash from within
               // OnSplashAdLoad.
               if (generation == self.splashGeneration_) self.splashLoaded_ = request;
               l.OnSplashAdLoad();
           }));
}

void AdMediation::ShowSplash(std::shared_ptr<SplashShowListener> listener) {
    const MainThread main = MainThread::Current();
    auto post = [this, main, listener](std::function<void(SplashShowListener&)> what) {
        Answer(main, 0.0f, [listener, what = std::move(what)] {
            if (listener) what(*listener);
        });
    };
    // Without an engine there is nowhere to open the panel. A failed show leaves a loaded advert
    // in place, so it can be tried again; the error code tells that case from having none loaded.
    if (!splashLoaded_ || behaviour.showFails || Showing() || !Engine::CurrentOrNull()) {
        const bool loaded = splashLoaded_.has_value();
        post([loaded](SplashShowListener& l) {
            l.OnAdShowFailed(loaded ? AdError::kShowFailed : AdError::kNothingToShow,
                             loaded ? "the splash advert could not be shown" : "no splash advert is loaded");
        });
        return;
    }
    // Copied before the reset below destroys the stored request. From here the advert is used up,
    // and another show needs another load.
    const SplashRequest request = *splashLoaded_;
    splashLoaded_.reset();
    const AdBehaviour b = behaviour;
    const ShowInfo info = MakeShowInfo(request.unitId, request.scenarioId, b);

    AdvertPanel::Events events;
    events.shown = [post, info] { post([info](SplashShowListener& l) { l.OnAdShow(info); }); };
    events.finished = [post] { post([](SplashShowListener& l) { l.OnAdTimeOver(); }); };
    // An early close reports the skip and then the close; a normal one reports the close alone.
    events.closed = [post](bool early) {
        if (early) post([](SplashShowListener& l) { l.OnAdSkip(); });
        post([](SplashShowListener& l) { l.OnAdClose(); });
    };
    // The zero stands where the rewarded video passes its closeAfterSeconds.
    panel_ = &AdvertPanel::Open(AdvertPanel::Kind::Splash, appName_, b.splashSeconds, 0.0f, std::move(events));
}

void AdMediation::LoadRewardVideo(const RewardRequest& request, std::shared_ptr<RewardLoadListener> listener) {
    lastReward_ = request;
    const MainThread main = MainThread::Current();
    const AdBehaviour b = behaviour;
    auto deliver = [this, listener](std::function<void(AdMediation&, RewardLoadListener&)> what) {
        return [this, listener, what = std::move(what)] {
            if (listener) what(*this, *listener);
        };
    };
    // These refusals return before `held_` is touched, so a bad request does not cost a video that
    // is already cached.
    const char* refusal = !setUp_ ? "the SDK is not set up" : request.unitId.empty() ? "no unit id" : nullptr;
    if (refusal) {
        // Tests in the same order as the text above, so code and message agree when both faults
        // are present.
        const int code = !setUp_ ? AdError::kNotSetUp : AdError::kBadRequest;
        Answer(main, 0.0f, deliver([code, refusal](AdMediation&, RewardLoadListener& l) {
                   l.OnError(code, refusal);
               }));
        return;
    }
    const int generation = ++generation_;
    // Replaces the held video at once, even a cached one. Nothing is ready again until this load
    // fills, and a load that fails or is never answered leaves it that way.
    held_ = HeldVideo{generation, request, false};
    if (b.rewardLoad == AdBehaviour::RewardLoad::Never) {
        if (debugLog_) log::Info("[advert sdk] the rewarded-video load of " + request.unitId + " will not be answered");
        return;
    }
    if (b.rewardLoad == AdBehaviour::RewardLoad::Error) {
        Answer(main, b.loadSeconds, deliver([](AdMediation&, RewardLoadListener& l) {
                   l.OnError(AdError::kNoFill, "no rewarded video to fill the slot");
               }));
        return;
    }
    Answer(main, b.loadSeconds, deliver([generation](AdMediation& self, RewardLoadListener& l) {
               // RewardVideoReady is still false during this first callback when nothing else has
               // changed; it can turn true from OnRewardVideoCached on. A listener that shows the
               // video should wait for the second call.
               l.OnRewardVideoAdLoad();
               // Checked after the callback, which may itself start another load. If that raised
               // the generation from 1 to 2, load 1 must not mark the new video as cached.
               if (self.held_ && self.held_->generation == generation) self.held_->cached = true;
               l.OnRewardVideoCached();
           }));
}

// Also false while a panel is open, of either kind, so a cached video can be held and yet not
// ready.
bool AdMediation::RewardVideoReady() const {
    return held_ && held_->cached && !panel_;
}

bool AdMediation::Showing() const { return static_cast<bool>(panel_); }

// A show during another advert finds no ready video and fails with kNothingToShow, where
// ShowSplash with an advert loaded reports kShowFailed. On failure the held video is kept.
void AdMediation::ShowRewardVideo(std::shared_ptr<RewardShowListener> listener) {
    std::optional<RewardRequest> request;
    if (RewardVideoReady()) request = held_->request;
    if (!request || behaviour.showFails || !Engine::CurrentOrNull()) {
        const bool ready = request.has_value();
        // The listener is called on the SDK's thread here, not on the main thread as for the
        // loads.
        thread_.RunAndWait([listener, ready] {
            if (!listener) return;
            listener->OnAdShowFailed(ready ? AdError::kShowFailed : AdError::kNothingToShow,
                                     ready ? "the rewarded video could not be shown" : "no rewarded video is ready");
        });
        return;
    }
    // The video is spent once its panel is about to open; the request lives on in the local copy.
    held_.reset();
    ShowRewardPanel(listener, *request, behaviour);
}

// Fixes the reward details and the show information now, then turns the panel's events into
// listener calls. The closures copy what they need, because the panel outlasts this call and `b`
// refers to the caller's settings.
void AdMediation::ShowRewardPanel(const std::shared_ptr<RewardShowListener>& listener, const RewardRequest& request,
                                  const AdBehaviour& b) {
    // Show events come from the SDK's thread.
    auto send = [this, listener](std::function<void(RewardShowListener&)> what) {
        thread_.RunAndWait([listener, what = std::move(what)] {
            if (listener) what(*listener);
        });
    };
    RewardDetails details;
    details.rewardName = request.rewardName;
    details.rewardAmount = request.rewardAmount;
    // The counter survives Reset, so trade ids do not repeat within one object: "desktop-1",
    // "desktop-2" and so on.
    details.tradeId = "desktop-" + std::to_string(++tradeCount_);
    details.rewardVerified = b.rewardVerified;
    details.customDataVerified = b.rewardVerified;
    details.networkName = kDesktopNetwork;
    details.errorMessage = b.rewardVerified ? "" : "the reward was refused";
    details.proposal = 1.0f;
    details.price = "0.00";
    const ShowInfo info = MakeShowInfo(request.unitId, request.scenarioId, b);

    AdvertPanel::Events events;
    events.shown = [send, info] { send([info](RewardShowListener& l) { l.OnAdShow(info); }); };
    const MainThread main = MainThread::Current();
    std::weak_ptr<int> life = life_;
    // `b` is captured by value, so the verdict's delay and count are those in force when the video
    // opened.
    events.finished = [send, details, main, life, b] {
        send([](RewardShowListener& l) { l.OnVideoComplete(); });
        auto verdict = [send, details, times = b.verifyTimes] {
            send([details, times](RewardShowListener& l) {
                // Each pass calls both overloads, the short form first: a count of 2 makes four
                // calls for one trade id. A listener that pays out on each call would pay four
                // times.
                for (int i = 0; i < times; ++i) {
                    l.OnRewardVerify(details.rewardVerified);
                    l.OnRewardVerify(details.rewardVerified, details);
                }
            });
        };
        // Without a delay the verdict is sent right after OnVideoComplete. With one it can come
        // after the player has closed the video, so a listener must not take OnAdClose as the end
        // of the events.
        if (b.verifyDelaySeconds <= 0.0f) verdict();
        else main.After(b.verifyDelaySeconds, [life, verdict] {
            // `verdict` reaches `thread_` through this object, so the token is tested first; a
            // Reset during the delay drops the verdict.
            if (!life.expired()) verdict();
        });
    };
    events.closed = [send](bool early) {
        // Skip and close share one job, so they reach the listener in this order with nothing
        // between them.
        send([early](RewardShowListener& l) {
            if (early) l.OnSkippedVideo();
            l.OnAdClose();
        });
    };
    panel_ = &AdvertPanel::Open(AdvertPanel::Kind::RewardVideo, appName_, b.rewardSeconds, b.closeAfterSeconds,
                                std::move(events));
}

ShowInfo AdMediation::MakeShowInfo(const std::string& unitId, const std::string& scenarioId,
                                   const AdBehaviour& b) const {
    ShowInfo info;
    info.price = "0.00";
    info.networkPlacementId = unitId;
    info.networkName = kDesktopNetwork;
    // The record is filled in on request alone; otherwise it stays as ShowInfo makes it, and a
    // listener has to allow for that.
    if (b.priceRecord) {
        PriceRecord r;
        r.networkName = kDesktopNetwork;
        r.networkSlotId = unitId;
        r.levelTag = "0";
        r.price = "0.00";
        r.biddingType = "0";
        r.requestId = "desktop";
        r.type = "0";
        r.scenarioId = scenarioId;
        info.record = r;
    }
    return info;
}

// The panel may be gone already, hence the test. The handle is cleared in either case, so a new
// advert is not blocked.
void AdMediation::ClosePanel() {
    if (AdvertPanel* p = panel_.Get()) p->Dismiss();
    panel_.Reset();
}

// Returns the object to its state before Setup, which must then be called again. The panel is
// closed before the token changes, so a splash event raised by the closing carries the old token
// and is dropped. The generation and trade counters run on.
void AdMediation::Reset() {
    thread_.Clear();
    ClosePanel();
    life_ = std::make_shared<int>(0);   // results already posted find the old token gone
    held_.reset();
    splashLoaded_.reset();
    lastSplash_.reset();
    lastReward_.reset();
    setUp_ = false;
    appId_.clear();
    appName_.clear();
    privacy_ = {};
    behaviour = {};
}

}  // namespace vk::sdk
