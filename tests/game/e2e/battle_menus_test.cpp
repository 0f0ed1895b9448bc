// The battle scene as the player meets it, booted headless the way the game boots: card menus that
// come together or during the pause, the area banner, and how the mecha's launch sounds are heard.
// Taps are real pointer presses on the interface; every case runs at several frame steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/battle.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioUnit.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/run/ExperienceManager.h"
#include "game/ui/UIManager.h"
#include "game/upgrades/MechaUpgradeRules.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;

class BattleMenus : public ::testing::TestWithParam<vk::test::FrameStep> {
protected:
    BattleMenus() : app({.seed = 7u, .step = GetParam()}) {}

    game::UIManager& Ui() { return app.Ui(); }
    // Frames until `seconds` of unscaled time have gone by.
    void Run(double seconds) { app.RunForUnscaled(seconds); }
    // Frames until `done` holds, at most `seconds` of unscaled time; whether it came.
    bool RunUntil(const std::function<bool()>& done, double seconds) { return app.RunUntil(done, app.FramesFor(seconds)); }
    template <class Element>
    void Tap(const Element& element) {
        app.Tap(element);
    }

    static bool Shown(const vk::Ref<vk::GameObject>& object) { return object && object->ActiveInHierarchy(); }
    bool MenuOpen() { return app.CardMenuOpen(); }
    static bool Paused() { return vk::Time::TimeScale() == 0.0f; }

    // Launches the game, taps Start on the battle's start page and lets the run begin.
    void StartRun() {
        app.Launch();
        app.StartRun();
        Run(0.5);
    }

    // An orb worth `value` dropped on the mecha: picked up at once, credited 0.2 s of real time later.
    static void OrbOnTheMecha(int value) { game::ExperienceManager::Instance()->ExpDrop(value, ModelGamePlay::PlayerCenterPos()); }

    vk::test::ShippedGame app;
};

INSTANTIATE_TEST_SUITE_P(Steps, BattleMenus, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

// Two orbs credited on the same frame raise two levels: two menus, one after the other, each
// tap applying only the card it shows. Each orb is worth just over one level of the shipped table.
TEST_P(BattleMenus, TwoLevelUpsAtOnceComeAsTwoMenusOneAfterTheOther) {
    StartRun();
    const std::vector<int>& require = ModelGamePlay::ExpLevelUpRequire;
    ASSERT_GE(require.size(), 2u);
    OrbOnTheMecha(require[0] + 1);
    OrbOnTheMecha(require[1] + 1);
    ASSERT_TRUE(RunUntil([this] { return MenuOpen(); }, 2.0));
    Run(0.3);
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 2) << "both credits landed";

    const int mounted = ModelGamePlay::WeaponMountedNum;
    Tap(Ui().BtnsUpgrade[1]);
    EXPECT_EQ(ModelGamePlay::WeaponMountedNum, mounted + 1) << "one tap, one weapon";
    ASSERT_TRUE(MenuOpen()) << "the second level's menu follows";
    EXPECT_TRUE(Paused());
    const double gameTime = vk::Time::Elapsed();
    Run(1.0);
    EXPECT_EQ(vk::Time::Elapsed(), gameTime) << "the game waits under the second menu";

    Tap(Ui().BtnsUpgrade[0]);
    EXPECT_EQ(ModelGamePlay::WeaponMountedNum, mounted + 2);
    EXPECT_FALSE(MenuOpen());
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(Shown(Ui().PlayerHealthGO));
}

// A level gained while the pause page shows waits for the resume: the game stays paused until
// then, the menu opens over the game page and the pick lets the game go on.
TEST_P(BattleMenus, ALevelUpDuringThePauseOpensItsMenuAtTheResume) {
    StartRun();
    OrbOnTheMecha(10);
    app.Step();   // picked up; the credit follows in real time
    Tap(Ui().BtnPause);
    ASSERT_TRUE(Shown(Ui().PagePause));
    const double gameTime = vk::Time::Elapsed();
    Run(1.0);
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 1) << "the credit landed during the pause";
    EXPECT_FALSE(MenuOpen());
    EXPECT_TRUE(Shown(Ui().PagePause));
    EXPECT_TRUE(Paused());
    EXPECT_EQ(vk::Time::Elapsed(), gameTime) << "nothing runs under the pause page";

    Tap(Ui().BtnResume);
    ASSERT_TRUE(MenuOpen());
    EXPECT_TRUE(Shown(Ui().PageGame));
    EXPECT_TRUE(Paused()) << "the menu holds the game";
    Run(0.5);
    EXPECT_EQ(vk::Time::Elapsed(), gameTime);

    Tap(Ui().BtnsUpgrade[2]);
    EXPECT_FALSE(MenuOpen());
    EXPECT_FALSE(Paused());
    Run(0.5);
    EXPECT_GT(vk::Time::Elapsed(), gameTime + 0.4);
}

// A second area message while the first is fading out shows in full and stays its 4 seconds.
TEST_P(BattleMenus, AnAreaMessageDuringTheBannersFadeOutShowsInFull) {
    StartRun();
    vk::Text& banner = *Ui().NodeDescription;
    Ui().ShowNodeDescription("North gate");
    Run(5.0);
    ASSERT_LT(banner.color.a, 0.9f) << "fading out";
    ASSERT_GT(banner.color.a, 0.1f);

    Ui().ShowNodeDescription("River");
    Run(2.5);
    EXPECT_EQ(banner.text, "River");
    EXPECT_GT(banner.color.a, 0.99f);
    Run(1.0);
    EXPECT_GT(banner.color.a, 0.99f) << "held 4 s after the message";
    Run(3.0);
    EXPECT_LT(banner.color.a, 0.01f);
}

// The grenade launcher and the rocket pod play their launch sounds without a place in the world:
// with the mecha, and the camera with it, far from the field's centre they are heard at full
// strength, straight ahead.
TEST_P(BattleMenus, LaunchSoundsOfTheMechaAreHeardAlikeWhereverTheCameraIs) {
    StartRun();
    const std::string grenade = game::AddWeaponUpgradeRule(2).GetTitle();
    const std::string rocket = game::AddWeaponUpgradeRule(3).GetTitle();
    // Level-ups until both weapons are mounted, taking them whenever a menu offers them.
    bool haveGrenade = false, haveRocket = false;
    for (int level = 0; level < 12 && !(haveGrenade && haveRocket); ++level) {
        OrbOnTheMecha(50);
        ASSERT_TRUE(RunUntil([this] { return MenuOpen(); }, 2.0));
        size_t pick = 0;
        for (size_t i = 0; i < 3; ++i) {
            const std::string& title = Ui().Titles[i]->text;
            if ((title == grenade && !haveGrenade) || (title == rocket && !haveRocket)) pick = i;
        }
        haveGrenade |= Ui().Titles[pick]->text == grenade;
        haveRocket |= Ui().Titles[pick]->text == rocket;
        Tap(Ui().BtnsUpgrade[pick]);
    }
    ASSERT_TRUE(haveGrenade && haveRocket);

    // Walk away from the centre, then hold still and listen while the enemies come.
    vk::Input::InjectStick(0.0f, -1.0f);
    ASSERT_TRUE(RunUntil([] { return glm::length(ModelGamePlay::PlayerPosition()) > 25.0f; }, 20.0));
    vk::Input::InjectStick(0.0f, 0.0f);
    const vk::AudioListener* listener = vk::FindObjectsOfType<vk::AudioListener>().front();
    ASSERT_GT(glm::length(listener->transform().Position()), 20.0f);

    int heardGrenade = 0, heardRocket = 0;
    float faintest = 1.0f;     // the lowest attenuation a launch was heard with
    int offCentre = 0;          // launches heard from a side
    RunUntil(
        [&] {
            for (game::AudioUnit* unit : vk::FindObjectsOfType<game::AudioUnit>()) {
                const vk::AudioSource& source = unit->GetAudioSource();
                if (!source.Clip() || !source.IsPlaying()) continue;
                const std::string& clip = source.Clip()->Name();
                // The rocket tanks' and allies' launches play where they are; the pod's at no place.
                const bool pod = clip == "missile_launch" && unit->Position() == glm::vec3(0.0f);
                if (clip != "grenade_launch" && !pod) continue;
                const vk::SpatialMix heard =
                    vk::Spatialize(unit->Position(), listener->transform().Position(), listener->transform().Rotation(),
                                   source.SpatialBlend(), source.MinDistance(), source.MaxDistance());
                faintest = std::min(faintest, heard.attenuation);
                if (glm::distance(heard.position, glm::vec3(0.0f, 0.0f, -1.0f)) > 1e-4f) ++offCentre;
                (pod ? heardRocket : heardGrenade) += 1;
            }
            if (MenuOpen()) Tap(Ui().BtnsUpgrade[0]);
            return heardGrenade > 0 && heardRocket > 0;
        },
        60.0);
    EXPECT_GT(heardGrenade, 0) << "the grenade launcher fired";
    EXPECT_GT(heardRocket, 0) << "the rocket pod fired";
    EXPECT_FLOAT_EQ(faintest, 1.0f);
    EXPECT_EQ(offCentre, 0);
}

}  // namespace
