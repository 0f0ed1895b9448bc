#pragma once
// The splash advert's listeners. The first load of a start-up reports to the start-up's
// continuation exactly once, whether the advert loaded, failed or timed out; a load "again"
// shows the advert as soon as it has loaded.
#include <functional>

#include "engine/sdk/AdMediation.h"

namespace game {

class SplashAdManager {
public:
    class SplashAdListener : public vk::sdk::SplashLoadListener {
    public:
        SplashAdListener(std::function<void()> adLoaded, bool isAgain)
            : _adLoaded(std::move(adLoaded)), _isAgain(isAgain) {}

        void OnError(int code, const std::string& message) override;
        void OnSplashAdLoad() override;
        void OnAdLoadTimeout() override;

    private:
        void Continue();
        const std::function<void()> _adLoaded;
        const bool _isAgain;
        bool answered_ = false;
    };

    class SplashAdInteractionListener : public vk::sdk::SplashShowListener {
    public:
        void OnAdClicked() override;
        void OnAdShow(const vk::sdk::ShowInfo& info) override;
        void OnAdSkip() override;
        void OnAdTimeOver() override;
        void OnAdClose() override;
        void OnWaterfallFillFail(const std::string& info) override;
        void OnAdShowFailed(int code, const std::string& message) override;
    };
};

}  // namespace game
