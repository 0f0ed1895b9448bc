// The victory page's double reward as the player gets it: the battle's interface, the platform SDK
// with the shipped settings, and the advert stand-in answering as configured. 100 coins saved, 23
// earned in the run.
#include <gtest/gtest.h>

#include "InterfaceWorld.h"
#include "engine/sdk/AccountPlatform.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/SdkThread.h"
#include "game/core/EventChannels.h"
#include "game/core/PrefsStorage.h"
#include "game/platform/PlatformSDK.h"

namespace ui_test {
namespace {

using game::ModelGamePlay;
using game::PrefsStorage;
using LoadState = game::RewardVideoAdManager::LoadState;

class RewardCoins : public InterfaceWorld {
protected:
    RewardCoins() {
        const game::PlatformConfig config = game::PlatformConfig::Load();
        ads.behaviour = config.adverts;
        account.behaviour = config.account;
        auto made = std::make_unique<game::PlatformSDK>(config, ads, account);
        sdk = made.get();
        adverts = nullptr;   // the test double is replaced
        game::SDKManager::ReplaceInstanceForTests(std::move(made));
        int answers = 0;
        sdk->InitializeAdSDK([&] { ++answers; });
        EXPECT_TRUE(RunUntil([&] { return answers == 1; }));
        sdk->LoadRewardVideo();
        EXPECT_TRUE(RunUntil([&] { return sdk->DoubleAd()->loadState == LoadState::Loaded; }));
    }
    ~RewardCoins() override {
        PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 0);
        game::SDKManager::ReplaceInstanceForTests(nullptr);   // before the stand-ins go
    }

    void Frame(float dt = kDt) {
        engine.Frame(dt);
        vk::sdk::SdkThread::WaitAllIdle();
    }
    bool RunUntil(const std::function<bool()>& done, float dt = kDt) {
        for (int frames = 0; !done(); ++frames) {
            if (frames == 3000) {
                ADD_FAILURE() << "not reached in 3000 frames";
                return false;
            }
            Frame(dt);
        }
        return true;
    }
    int Saved() { return PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin); }

    // A run that began with 100 saved coins and earned 23, won.
    void Win() {
        PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 100);
        StartRun();
        ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() + 23);   // 23 tanks
        game::GameWinEvent::Trigger();
        Frame();
        ASSERT_EQ(PageShown(), "Page Win");
        ASSERT_EQ(Ui().CoinNumWinPage->text, "123");
    }

    vk::sdk::AdMediation ads;
    vk::sdk::AccountPlatform account;
    game::PlatformSDK* sdk = nullptr;
};

TEST_F(RewardCoins, ClaimStoresTheSavedCoinsAndTheRunsEarnings) {
    Win();
    Tap(Ui().BtnWinClaim);
    EXPECT_EQ(Saved(), 123);
}

// Watched to the end, the advert doubles what the run earned; a reward check that reports the
// one watch twice grants it once.
TEST_F(RewardCoins, DoubleRewardThenClaimStoresTwiceTheEarnings) {
    for (int verifyTimes : {1, 2}) {
        SCOPED_TRACE(verifyTimes);
        ads.behaviour.verifyTimes = verifyTimes;
        Win();
        Tap(Ui().BtnWinAds);
        ASSERT_TRUE(ads.Showing());
        ASSERT_TRUE(RunUntil([&] { return !ads.Showing(); }));
        Frame();
        EXPECT_EQ(Ui().CoinNumWinPage->text, "146");
        EXPECT_EQ(Saved(), 146);
        EXPECT_FALSE(Ui().BtnWinAds->gameObject().ActiveInHierarchy());
        Tap(Ui().BtnWinClaim);
        EXPECT_EQ(Saved(), 146);
        Frame();
        ASSERT_EQ(PageShown(), "Page Start");
        ASSERT_TRUE(RunUntil([&] { return sdk->DoubleAd()->loadState == LoadState::Loaded; }));
    }
}

// The reward check answers late, after the video has closed; the player has claimed meanwhile and
// the battle is loaded anew. The reward belongs to the claimed run: it is dropped, and the fresh
// start page's empty wallet is not stored over the savings.
TEST_F(RewardCoins, RewardArrivingAfterTheClaimIsDropped) {
    for (float dt : {1.0f / 60.0f, 0.03f, 0.021f}) {
        SCOPED_TRACE(dt);
        ads.behaviour.verifyDelaySeconds = 3.0f;
        log.Clear();
        Win();
        Tap(Ui().BtnWinAds);
        ASSERT_TRUE(RunUntil([&] { return !ads.Showing(); }, dt));
        EXPECT_EQ(Saved(), 100) << "no reward yet, nor a claim";
        Tap(Ui().BtnWinClaim);
        EXPECT_EQ(Saved(), 123);
        Frame(dt);
        ASSERT_EQ(PageShown(), "Page Start");
        ASSERT_TRUE(RunUntil([&] { return log.Contains("OnReceiveRewarded"); }, dt));
        Frame(dt);
        EXPECT_TRUE(log.Contains("The double reward advert's reward arrived after its run had moved on; dropped"));
        EXPECT_EQ(Saved(), 123);
        EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 0);
        ASSERT_TRUE(RunUntil([&] { return sdk->DoubleAd()->loadState == LoadState::Loaded; }, dt));
    }
}

}  // namespace
}  // namespace ui_test
