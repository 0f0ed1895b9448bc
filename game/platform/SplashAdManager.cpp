/*
 * Turns the answers to a splash load into the shared isSplashLoaded flag and the next step. A
 * first load goes on to the start-up continuation through Continue(), while a repeat load calls
 * ShowSplash() on success and does nothing further on failure. The show events only write log
 * lines, with the price left to LogShowPrice().
 */
#include "game/platform/SplashAdManager.h"

#include "game/platform/AdLog.h"
#include "game/platform/RewardVideoAdManager.h"
#include "game/platform/SDKManager.h"

namespace game {

void SplashAdManager::SplashAdListener::Continue() {
    if (_isAgain || answered_) return;
    // Set before the call, so a second answer cannot run the continuation again: a timeout
    // followed by a late load calls _adLoaded once, though the late load still sets isSplashLoaded
    // to true.
    answered_ = true;
    if (_adLoaded) _adLoaded();
}

void SplashAdManager::SplashAdListener::OnError(int code, const std::string& message) {
    adlog::Error("OnError-- code : " + std::to_string(code) + "--message : " + message);
    SDKManager::Instance().isSplashLoaded = false;
    Continue();
}

void SplashAdManager::SplashAdListener::OnSplashAdLoad() {
    adlog::Info("OnSplashAdLoad");
    // Written before Continue(), so the continuation already sees the outcome.
    SDKManager::Instance().isSplashLoaded = true;
    if (_isAgain) SDKManager::Instance().ShowSplash();
    else Continue();
}

// A load that times out has failed as far as the start-up is concerned: without an answer here
// the start-up would wait for ever.
void SplashAdManager::SplashAdListener::OnAdLoadTimeout() {
    adlog::Info("OnAdLoadTimeout");
    SDKManager::Instance().isSplashLoaded = false;
    Continue();
}

void SplashAdManager::SplashAdInteractionListener::OnAdClicked() { adlog::Info("SplashAd click"); }

void SplashAdManager::SplashAdInteractionListener::OnAdShow(const vk::sdk::ShowInfo& info) {
    adlog::Info("SplashAd show");
    LogShowPrice(info);
}

void SplashAdManager::SplashAdInteractionListener::OnAdSkip() { adlog::Info("SplashAd skip"); }
void SplashAdManager::SplashAdInteractionListener::OnAdTimeOver() { adlog::Info("SplashAd OnAdTimeOver"); }
void SplashAdManager::SplashAdInteractionListener::OnAdClose() { adlog::Info("SplashAd CLOSE"); }

void SplashAdManager::SplashAdInteractionListener::OnWaterfallFillFail(const std::string& info) {
    adlog::Info("fillFailMessageInfo:" + info);
}

void SplashAdManager::SplashAdInteractionListener::OnAdShowFailed(int code, const std::string& message) {
    adlog::Info("OnAdShowFailed Errcode:" + std::to_string(code) + ", errMsg:" + message);
}

}  // namespace game
