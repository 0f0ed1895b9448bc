// The victory page's double reward as the player gets it: the shipped game, its platform SDK with
// the shipped settings, and the advert stand-in answering as configured. 100 coins saved, 23
// earned in the run.
#include <gtest/gtest.h>

#include "engine/sdk/AdMediation.h"
#include "engine/ui/Text.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/platform/PlatformSDK.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using game::PrefsStorage;
using LoadState = game::RewardVideoAdManager::LoadState;

constexpr int kMaxFrames = 3000;

class RewardCoins : public ::testing::Test {
protected:
    RewardCoins() : app({.seed = 5u}) {}

    void SetUp() override {
        app.Launch();
        ASSERT_TRUE(DoubleAdLoaded(1.0f / 60.0f));
    }

    bool DoubleAdLoaded(float dt) {
        return app.RunUntil([&] { return app.Platform().DoubleAd()->loadState == LoadState::Loaded; }, kMaxFrames, dt);
    }
    bool AdvertClosed(float dt) {
        return app.RunUntil([&] { return !app.Adverts().Showing(); }, kMaxFrames, dt);
    }
    game::UIManager& Ui() { return app.Ui(); }
    static int Saved() { return PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin); }

    // A run that began with 100 saved coins and earned 23, won.
    void Win() {
        PrefsStorage::SetPrefsData_Int(PrefsStorage::PrefsName::Coin, 100);
        app.StartRun();
        ModelGamePlay::CoinNum.SetValue(ModelGamePlay::CoinNum.Value() + 23);   // 23 tanks
        game::GameWinEvent::Trigger();
        app.Step();
        ASSERT_EQ(app.PageShown(), "Page Win");
        ASSERT_EQ(Ui().CoinNumWinPage->text, "123");
    }

    vk::test::ShippedGame app;
};

TEST_F(RewardCoins, ClaimStoresTheSavedCoinsAndTheRunsEarnings) {
    Win();
    app.Tap(Ui().BtnWinClaim);
    EXPECT_EQ(Saved(), 123);
}

// Watched to the end, the advert doubles what the run earned; a reward check that reports the
// one watch twice grants it once.
TEST_F(RewardCoins, DoubleRewardThenClaimStoresTwiceTheEarnings) {
    for (int verifyTimes : {1, 2}) {
        SCOPED_TRACE(verifyTimes);
        app.Adverts().behaviour.verifyTimes = verifyTimes;
        Win();
        app.Tap(Ui().BtnWinAds);
        ASSERT_TRUE(app.Adverts().Showing());
        ASSERT_TRUE(AdvertClosed(1.0f / 60.0f));
        app.Step();
        EXPECT_EQ(Ui().CoinNumWinPage->text, "146");
        EXPECT_EQ(Saved(), 146);
        EXPECT_FALSE(Ui().BtnWinAds->gameObject().ActiveInHierarchy());
        app.Tap(Ui().BtnWinClaim);
        EXPECT_EQ(Saved(), 146);
        app.Step();
        ASSERT_EQ(app.PageShown(), "Page Start");
        ASSERT_TRUE(DoubleAdLoaded(1.0f / 60.0f));
    }
}

// The reward check answers late, after the video has closed; the player has claimed meanwhile and
// the battle is loaded anew. The reward belongs to the claimed run: it is dropped, and the fresh
// start page's empty wallet is not stored over the savings.
TEST_F(RewardCoins, RewardArrivingAfterTheClaimIsDropped) {
    for (float dt : {1.0f / 60.0f, 0.03f, 0.021f}) {
        SCOPED_TRACE(dt);
        app.Adverts().behaviour.verifyDelaySeconds = 3.0f;
        app.Log().Clear();
        Win();
        app.Tap(Ui().BtnWinAds);
        ASSERT_TRUE(AdvertClosed(dt));
        EXPECT_EQ(Saved(), 100) << "no reward yet, nor a claim";
        app.Tap(Ui().BtnWinClaim);
        EXPECT_EQ(Saved(), 123);
        app.Step(dt);
        ASSERT_EQ(app.PageShown(), "Page Start");
        ASSERT_TRUE(app.RunUntil([&] { return app.Log().Contains("OnReceiveRewarded"); }, kMaxFrames, dt));
        app.Step(dt);
        EXPECT_TRUE(
            app.Log().Contains("The double reward advert's reward arrived after its run had moved on; dropped"));
        EXPECT_EQ(Saved(), 123);
        EXPECT_EQ(ModelGamePlay::CoinNum.Value(), 0);
        ASSERT_TRUE(DoubleAdLoaded(dt));
    }
}

}  // namespace
