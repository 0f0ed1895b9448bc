#pragma once
// The platform SDK over stand-ins of its own, answering at once and with short adverts, in an
// engine with the game's content registered. Frames run until a condition holds, since the
// stand-ins answer from their own thread.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AccountPlatform.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdvertPanel.h"
#include "engine/sdk/SdkThread.h"
#include "game/platform/PlatformSDK.h"
#include "game/platform/SDKManager.h"
#include "support/SettledFrames.h"

namespace platform_test {

inline game::PlatformConfig TestConfig() {
    game::PlatformConfig c;
    c.appId = "7000001";
    c.appName = "Varkoth";
    c.rewardVideoIdDouble = "900000001";
    c.rewardVideoIdRevive = "900000002";
    c.splashAdId = "900000003";
    c.ritId = "900000004";
    c.clientId = "testclient00000001";
    c.clientToken = "SecretToken0000000000000000000000000000X";
    c.serverUrl = "https://accounts.varkoth.example";
    return c;
}

class World : public ::testing::Test {
protected:
    World() {
        vk::Time::SetTimeScale(1.0f);
        content::RegisterAll(engine);
        ads.behaviour.loadSeconds = 0.0;
        ads.behaviour.splashSeconds = 0.5f;
        ads.behaviour.rewardSeconds = 1.0f;
        ads.behaviour.closeAfterSeconds = 0.25f;
        account.behaviour.delaySeconds = 0.0;
        auto made = std::make_unique<game::PlatformSDK>(TestConfig(), ads, account);
        sdk = made.get();
        game::SDKManager::ReplaceInstanceForTests(std::move(made));
    }
    ~World() override {
        game::SDKManager::ReplaceInstanceForTests(nullptr);
        vk::Time::SetTimeScale(1.0f);
    }

    // A frame, then the SDK threads finish what it gave them, so their answers come next frame.
    void Frame(float dt = 0.02f) { vk::sdk::test::SettledFrame(engine, dt); }
    bool RunUntil(const std::function<bool()>& done, float dt = 0.02f) { return vk::sdk::test::SettledRunUntil(engine, done, dt); }
    // A few frames, for what must not happen.
    void Settle(int frames = 10) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Sets up the advert SDK and waits for the splash's answer.
    void SetUpAdverts() {
        int answers = 0;
        sdk->InitializeAdSDK([&] { ++answers; });
        ASSERT_TRUE(RunUntil([&] { return answers == 1; }));
    }
    // Loads both rewarded-video slots.
    void LoadVideos() {
        sdk->LoadRewardVideo();
        ASSERT_TRUE(RunUntil([&] {
            return sdk->DoubleAd()->loadState == game::RewardVideoAdManager::LoadState::Loaded &&
                   sdk->ReviveAd()->loadState == game::RewardVideoAdManager::LoadState::Loaded;
        }));
    }

    vk::Engine engine;
    vk::sdk::AdMediation ads;
    vk::sdk::AccountPlatform account;
    game::PlatformSDK* sdk = nullptr;
    vk::LogCapture log;
};

}  // namespace platform_test
