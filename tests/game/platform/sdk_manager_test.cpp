/*
 * Loads scenes into an engine, steps it in fixed frames and judges SDKManager by the objects left
 * alive and by what the log has counted. One registered scene creates an "SDK" object carrying the
 * manager and the other is empty, so loading them in turn shows which manager outlives its scene.
 * Retries are running totals of log lines, so a test compares them before and after a stretch of
 * play.
 */
#include <gtest/gtest.h>

#include "PlatformWorld.h"

using namespace platform_test;
using game::SDKManager;

namespace {

class SdkManagerTest : public World {
protected:
    SdkManagerTest() {
        engine.RegisterScene("With Manager", [] { vk::GameObject::Create("SDK").AddComponent<SDKManager>(); });
        engine.RegisterScene("Plain", [] {});
    }
    // Seconds of game time in frames of 1/64 s (exact in binary).
    void Play(float seconds) {
        // The added half rounds to the nearest frame: 10 s gives 640 frames.
        for (int i = 0; i < int(seconds * 64.0f + 0.5f); ++i) Frame(1.0f / 64.0f);
    }
    int Retries() const { return log.Count("InvokeRepeat LoadRewardVideo"); }
};

TEST_F(SdkManagerTest, AccessPointMakesOnePlatformSdkOnFirstUse) {
    SDKManager::ReplaceInstanceForTests(nullptr);
    game::BaseSDK& first = SDKManager::Instance();
    EXPECT_NE(dynamic_cast<game::PlatformSDK*>(&first), nullptr) << "made with no SDKManager in any scene";
    EXPECT_EQ(&SDKManager::Instance(), &first);
}

TEST_F(SdkManagerTest, FirstManagerSurvivesSceneLoadsAndRetriesEveryFiveSeconds) {
    engine.LoadSceneNow("With Manager");
    Frame(1.0f / 64.0f);
    EXPECT_EQ(Retries(), 1) << "at once";
    engine.LoadSceneNow("Plain");
    ASSERT_NE(engine.Find("SDK"), nullptr);
    EXPECT_TRUE(engine.Find("SDK")->Persistent());
    // After the retry at once, 10 s more brings those at 5 s and 10 s.
    Play(10.0f);
    EXPECT_EQ(Retries(), 3);

    // Game time: it stands still while the game is paused.
    vk::Time::SetTimeScale(0.0f);
    // Longer than one interval, so a timer on real time would have fired here.
    Play(6.0f);
    EXPECT_EQ(Retries(), 3);
}

TEST_F(SdkManagerTest, RetryLoadsSlotsThatFailed) {
    SetUpAdverts();
    ads.behaviour.rewardLoad = vk::sdk::AdBehaviour::RewardLoad::Error;
    engine.LoadSceneNow("With Manager");
    ASSERT_TRUE(RunUntil([&] { return log.Count("OnRewardVideoAdLoadError") == 2; }, 1.0f / 64.0f));
    // Switched only after both errors, so the two loads must come from the second retry.
    ads.behaviour.rewardLoad = vk::sdk::AdBehaviour::RewardLoad::Fill;
    ASSERT_TRUE(RunUntil([&] { return log.Count("OnRVLoaded") == 2; }, 0.25f));
    EXPECT_EQ(Retries(), 2);
}

TEST_F(SdkManagerTest, LaterManagerReplacesTheSurvivingOneForItsOwnSceneOnly) {
    engine.LoadSceneNow("With Manager");
    vk::GameObject* first = engine.Find("SDK");
    engine.LoadSceneNow("With Manager");
    Frame(1.0f / 64.0f);
    std::vector<SDKManager*> managers = engine.FindObjectsOfType<SDKManager>();
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_NE(&managers[0]->gameObject(), first) << "the surviving one is gone";
    EXPECT_FALSE(managers[0]->gameObject().Persistent());

    // Its scene goes, and with it the last manager: nothing retries any more.
    engine.LoadSceneNow("Plain");
    EXPECT_TRUE(engine.FindObjectsOfType<SDKManager>().empty());
    const int before = Retries();
    // Eleven seconds would hold two more retries if a manager were still alive.
    Play(11.0f);
    EXPECT_EQ(Retries(), before);
}

}  // namespace
