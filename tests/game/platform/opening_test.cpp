/*
 * Plays the opening scene as a player would, by taps, from the consent dialog or a stored consent
 * through the account start-up to the battle. The fixture adds the UI and tween systems to the
 * engine and registers a battle scene of one marker object; Launch then loads the opening. Tap
 * queues pointers that the UI system fetches through its hook during the next frame, so a tap has
 * its effect only as frames run. The consent is a stored setting that outlives a test, so it is
 * deleted before and after each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlatformWorld.h"
#include "content/scenes/opening.h"
#include "engine/services/Settings.h"
#include "engine/services/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/platform/OpenManager.h"

using namespace platform_test;
namespace opening = content::opening;
using vk::sdk::AccountBehaviour;

namespace {

// BattleLoaded looks for this name, so no object of the opening may carry it.
constexpr const char* kBattleMarker = "Battle Stub";

class OpeningTest : public World {
protected:
    // The systems and the battle scene must be in place before Launch loads the opening.
    OpeningTest() {
        vk::Settings::Instance().DeleteKey(game::OpenManager::kUserAgreedKey);
        vk::UiHooks hooks;
        hooks.pointers = [this] {
            // Hands each pointer over once. The clear is needed because a moved-from vector has no
            // promised content.
            auto out = std::move(pointers_);
            pointers_.clear();
            return out;
        };
        // The same size as the canvas is given below, so the positions Tap computes from the
        // layout and the screen the UI system sees agree.
        hooks.screenSize = [] { return glm::ivec2(540, 960); };
        hooks.joystickAxes = [](float, float) {};
        engine.AddSystem<vk::UiSystem>(std::move(hooks));
        engine.AddSystem<vk::TweenSystem>();
        vk::Canvas::SetScreenSize({540, 960});
        // The battle is another scene's business: a marker stands in for it.
        engine.RegisterScene(game::OpenManager::kBattleScene, [] { vk::GameObject::Create(kBattleMarker); });
    }
    ~OpeningTest() override { vk::Settings::Instance().DeleteKey(game::OpenManager::kUserAgreedKey); }

    // The consent is stored before the scene loads, so the opening finds it whenever it first
    // looks. The function returns void because ASSERT_NE requires it.
    void Launch(bool agreed) {
        if (agreed) vk::Settings::Instance().SetInt(game::OpenManager::kUserAgreedKey, 1);
        engine.LoadSceneNow(opening::kSceneName);
        manager = engine.FindObjectOfType<game::OpenManager>();
        ASSERT_NE(manager, nullptr);
    }
    // False for a hidden object and for one that does not exist, so a false answer is no proof
    // that the name is right.
    bool Shown(const char* name) {
        vk::GameObject* o = engine.Find(name);
        return o && o->ActiveInHierarchy();
    }
    // Finds hidden objects too, since it walks the canvas's tree without asking whether they are
    // active. A missing name is recorded as a failure and the canvas returned, so there is still
    // something to refer to. The canvas must exist, so this works only while the opening is
    // loaded.
    vk::GameObject& Object(const char* name) {
        for (vk::Transform* t : engine.Find(opening::kCanvas)->transform().Children())
            if (vk::GameObject* found = FindBelow(t->gameObject(), name)) return *found;
        ADD_FAILURE() << "no " << name;
        return *engine.Find(opening::kCanvas);
    }
    float Fill() { return Object(opening::kBarMask).GetComponent<vk::Image>()->fillAmount; }
    bool Agreed() { return vk::Settings::Instance().GetInt(game::OpenManager::kUserAgreedKey) == 1; }
    bool BattleLoaded() { return engine.Find(kBattleMarker) != nullptr; }

    // A press and release on the middle of a button, a frame each.
    void Tap(const char* name) {
        vk::GameObject& o = Object(name);
        ASSERT_TRUE(o.ActiveInHierarchy()) << name << " is hidden";
        // Corners 0 and 2 lie opposite each other, so their mean is the middle: (100, 200) and
        // (300, 260) give (200, 230).
        const auto corners = o.GetComponent<vk::RectTransform>()->ScreenCorners();
        const glm::vec2 at = (corners[0] + corners[2]) * 0.5f;
        for (bool down : {true, false}) {
            vk::Pointer p;
            // Press and release share an id, which makes them one finger's tap.
            p.id = 1;
            p.position = at;
            p.down = down;
            p.phase = down ? vk::PointerPhase::Began : vk::PointerPhase::Ended;
            pointers_.push_back(p);
            Frame();
        }
    }

    // Set by Launch and not cleared when the opening goes, so it must not be used once the battle
    // has loaded.
    game::OpenManager* manager = nullptr;

private:
    // Searches depth first, starting with the object itself; of several objects with one name the
    // first met is returned.
    static vk::GameObject* FindBelow(vk::GameObject& o, const char* name) {
        if (o.Name() == name) return &o;
        for (vk::Transform* t : o.transform().Children())
            if (vk::GameObject* found = FindBelow(t->gameObject(), name)) return found;
        return nullptr;
    }
    std::vector<vk::Pointer> pointers_;
};

TEST_F(OpeningTest, FirstLaunchAsksForConsentAndAcceptingOnlyOffersTheLogin) {
    Launch(false);
    Frame();
    EXPECT_TRUE(Shown(opening::kMainArea));
    EXPECT_FALSE(Shown(opening::kPrivacyDialog)) << "not before the page is in";
    ASSERT_TRUE(RunUntil([&] { return Shown(opening::kPrivacyDialog); }));
    EXPECT_EQ(log.Count("ShowPrivacy"), 1);
    EXPECT_FALSE(Shown(opening::kLoginButton));
    Frame(0.5f);   // the dialog is in

    Tap(opening::kAcceptButton);
    EXPECT_TRUE(Agreed());
    EXPECT_TRUE(Shown(opening::kLoginButton));
    EXPECT_FALSE(Shown(opening::kBarBorder));
    ASSERT_TRUE(RunUntil([&] { return !Shown(opening::kPrivacyDialog); }));
    // Ten more frames give a start-up that wrongly began on its own the time to show up in the
    // log.
    Settle();
    EXPECT_FALSE(log.Contains("LoadSDK")) << "the start-up waits for the login button";
    EXPECT_FALSE(ads.IsSetUp());
}

TEST_F(OpeningTest, DecliningQuitsAndStoresNothing) {
    Launch(false);
    ASSERT_TRUE(RunUntil([&] { return Shown(opening::kPrivacyDialog); }));
    // Lets the dialog finish coming in, because Tap takes the button's position at the moment of
    // the press.
    Frame(0.5f);
    Tap(opening::kDeclineButton);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_FALSE(Agreed());
}

TEST_F(OpeningTest, StoredConsentRunsTheStartUpToTheBattleUnderTheBar) {
    Launch(true);
    std::vector<float> fills;
    Frame();
    EXPECT_TRUE(log.Contains("LoadSDK"));
    EXPECT_TRUE(Shown(opening::kBarBorder)) << "from the first frame";
    EXPECT_FALSE(Shown(opening::kMainArea));
    EXPECT_FALSE(Shown(opening::kPrivacyDialog));
    EXPECT_FALSE(Shown(opening::kLoginButton));
    ASSERT_TRUE(RunUntil([&] {
        // The bar goes with the opening, so it is read only while the battle is not there yet.
        if (!BattleLoaded()) fills.push_back(Fill());
        return BattleLoaded();
    }));
    // The start-up's third, then the battle's load at 0.25 and 0.5 (the frame that shows 0.75
    // ends with the battle in place of the opening).
    std::vector<float> steps;
    // Drops zeros and repeats, so 0, 0.33, 0.33, 0.4975 becomes 0.33, 0.4975. The battle's load
    // fills the rest of the bar after the first third: 0.33 + 0.67 * 0.25 = 0.4975 and 0.33 + 0.67
    // * 0.5 = 0.665.
    for (float f : fills)
        if (f > 0.0f && (steps.empty() || f != steps.back())) steps.push_back(f);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_NEAR(steps[0], 0.33f, 1e-5f);
    EXPECT_NEAR(steps[1], 0.4975f, 1e-5f);
    EXPECT_NEAR(steps[2], 0.665f, 1e-5f);

    // The splash that loaded shows over the battle; the SDK manager stays; the opening is gone.
    EXPECT_TRUE(sdk->isSplashLoaded);
    EXPECT_TRUE(ads.Showing());
    EXPECT_EQ(engine.FindObjectOfType<game::OpenManager>(), nullptr);
    ASSERT_NE(engine.Find(opening::kSdkManager), nullptr);
    // Loading or Loaded will do; what counts is that the loads were started.
    EXPECT_NE(sdk->ReviveAd()->loadState, game::RewardVideoAdManager::LoadState::NotLoaded);
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Ads...SplashAd CLOSE"); }));
    EXPECT_FALSE(log.Contains(TestConfig().clientToken)) << "the client token never reaches the log";
}

TEST_F(OpeningTest, FailedLoginBringsBackTheLoginButtonAndATapRunsItAllAgain) {
    account.behaviour.login = AccountBehaviour::Login::Cancel;
    Launch(false);
    ASSERT_TRUE(RunUntil([&] { return Shown(opening::kPrivacyDialog); }));
    Frame(0.5f);
    Tap(opening::kAcceptButton);
    Frame(0.5f);
    Tap(opening::kLoginButton);
    EXPECT_TRUE(Shown(opening::kBarBorder));
    EXPECT_FALSE(Shown(opening::kLoginButton));
    ASSERT_TRUE(RunUntil([&] { return Shown(opening::kLoginButton); }));
    EXPECT_TRUE(log.Contains("登录取消"));
    EXPECT_FALSE(Shown(opening::kBarBorder));
    EXPECT_EQ(Object(opening::kMainArea).GetComponent<vk::CanvasGroup>()->alpha, 1.0f)
        << "the page already in is not brought in again";

    account.behaviour.login = AccountBehaviour::Login::Accept;
    Tap(opening::kLoginButton);
    ASSERT_TRUE(RunUntil([&] { return BattleLoaded(); }));
    // The tap repeats the whole start-up, not just the login that failed.
    EXPECT_EQ(log.Count("Advert mediation SDK set up"), 2) << "the advert SDK is set up again";
}

// The platform never answers: after the first wait's time-out (10 s for the signed-in user, as
// shipped) the login button is back, and a tap tries again.
TEST_F(OpeningTest, LoginThatIsNeverAnsweredGivesBackTheLoginButtonAtTheTimeOut) {
    // TestConfig sets no time-outs, so this is the default of PlatformConfig.
    ASSERT_FLOAT_EQ(TestConfig().currentUserSeconds, 10.0f);
    // Two frame lengths, since the time-out must be counted in seconds and not in frames.
    for (float dt : {1.0f / 60.0f, 0.03f}) {
        SCOPED_TRACE(dt);
        account.Reset();
        account.behaviour.delaySeconds = 0.0f;
        account.behaviour.neverAnswers = true;
        Launch(true);
        Frame(dt);
        const double start = vk::Time::UnscaledElapsed();
        ASSERT_TRUE(RunUntil([&] { return Shown(opening::kLoginButton); }, dt));
        EXPECT_NEAR(vk::Time::UnscaledElapsed() - start, 10.0, 0.1);
        EXPECT_FALSE(Shown(opening::kBarBorder));
        EXPECT_TRUE(Shown(opening::kMainArea));
        EXPECT_TRUE(log.Contains("Account start-up: no answer from the signed-in user in 10 s; it has failed"));

        account.behaviour.neverAnswers = false;
        Frame(0.5f);
        Tap(opening::kLoginButton);
        ASSERT_TRUE(RunUntil([&] { return BattleLoaded(); }, dt));
        // Otherwise the second pass would find the first one's time-out line.
        log.Clear();
    }
}

// The player is signed in, but the play-time check refuses. The start-up fails after the consent,
// so the page must come with the login button and without the dialog.
TEST_F(OpeningTest, RefusedPlayTimeWithStoredConsentBringsInThePage) {
    account.behaviour.signedIn = true;
    account.behaviour.antiAddictionCode = vk::sdk::AntiAddictionCode::kPeriodRestricted;
    Launch(true);
    ASSERT_TRUE(RunUntil([&] { return Shown(opening::kLoginButton); }));
    EXPECT_TRUE(Shown(opening::kMainArea));
    EXPECT_FALSE(Shown(opening::kBarBorder));
    Frame(0.5f);
    Settle();
    EXPECT_FALSE(Shown(opening::kPrivacyDialog)) << "consent is already given";
    EXPECT_FALSE(log.Contains("ShowPrivacy"));
    EXPECT_FALSE(BattleLoaded());
}

TEST_F(OpeningTest, SplashThatFailsToLoadDoesNotStopTheStartUp) {
    ads.behaviour.splashLoad = vk::sdk::AdBehaviour::SplashLoad::Error;
    Launch(true);
    ASSERT_TRUE(RunUntil([&] { return BattleLoaded(); }));
    EXPECT_FALSE(sdk->isSplashLoaded);
    EXPECT_EQ(log.Count("OnError--"), 2) << "the first load, and the load again after the login";
    EXPECT_FALSE(ads.Showing());
}

TEST_F(OpeningTest, AnswersArrivingAfterTheOpeningHasGoneAreIgnored) {
    // Longer than the two frames of 0.02 s that would fit before it, so the answer is still on its
    // way when the scene is replaced.
    ads.behaviour.loadSeconds = 0.05;
    Launch(true);
    Frame();
    ASSERT_TRUE(log.Contains("LoadSDK"));
    engine.LoadSceneNow("Empty");
    // Waits until the late answer has really come; without it the checks below would prove
    // nothing.
    ASSERT_TRUE(RunUntil([&] { return log.Contains("OnSplashAdLoad"); }));
    Settle(20);
    EXPECT_FALSE(log.Contains("当前未登录")) << "the start-up did not go on without its scene";
    EXPECT_FALSE(BattleLoaded());
}

}  // namespace
