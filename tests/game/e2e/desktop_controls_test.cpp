// The shipped game on a desktop: Escape and a pad's Start work the pause and options pages, a run
// pauses when the window loses focus, developer chords typed faster than a frame count once and
// do not steer, and a window taller than the phone sees at least as much of the field sideways.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/core/ModelGamePlay.h"
#include "game/ui/UIAutoPlay.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using vk::Key;
using vk::test::FrameStep;
using vk::test::ShippedGame;
using vk::test::ShippedGameOptions;

// The key or the pad's button that works the pages.
struct BackButton {
    const char* name;
    bool pad;
};

class BackKey : public ::testing::TestWithParam<BackButton> {
protected:
    void Press() {
        if (GetParam().pad) {
            for (bool down : {true, false}) {
                vk::Input::InjectGamepadButton(vk::GamepadButton::Start, down);
                game.Step();
            }
        } else {
            game.PressKey(Key::Escape);
        }
    }
    ShippedGame game;
};

TEST_P(BackKey, PausesAndResumesARunAndClosesTheOptions) {
    game.Launch();
    game::UIManager& ui = game.Ui();

    // The start page has nothing to go back to.
    Press();
    EXPECT_TRUE(ShippedGame::Shown(ui.PageStart));

    game.Tap(ui.sBtnOption);
    ASSERT_TRUE(ShippedGame::Shown(ui.PageOption));
    Press();
    EXPECT_TRUE(ShippedGame::Shown(ui.PageStart)) << "back closes the options";
    EXPECT_FALSE(ShippedGame::Shown(ui.PageOption));

    game.StartRun();
    game.RunFor(1.0);
    Press();
    EXPECT_TRUE(ShippedGame::Shown(ui.PagePause)) << "back pauses the run";
    EXPECT_FALSE(ShippedGame::Shown(ui.PageGame));
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);
    game.RunForUnscaled(0.5);
    EXPECT_TRUE(ShippedGame::Shown(ui.PagePause)) << "and stays paused";
    Press();
    EXPECT_TRUE(ShippedGame::Shown(ui.PageGame)) << "back again resumes";
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);

    // Under a card menu the game is already held; back leaves the menu as it is.
    ModelGamePlay::PlayerLevel.SetValue(ModelGamePlay::PlayerLevel.Value() + 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.CardMenuOpen(); }, 120));
    Press();
    EXPECT_TRUE(game.CardMenuOpen());
    EXPECT_FALSE(ShippedGame::Shown(ui.PagePause));
    game.TakeCard(0);
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, BackKey,
                         ::testing::Values(BackButton{"Escape", false}, BackButton{"PadStart", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class DesktopTiming : public ::testing::TestWithParam<FrameStep> {
protected:
    static ShippedGameOptions Options(bool developer = false) {
        ShippedGameOptions options;
        options.step = GetParam();
        options.developer = developer;
        return options;
    }
};

TEST_P(DesktopTiming, LosingTheFocusPausesARunAndStopsItsTime) {
    ShippedGame game(Options());
    game.Launch();
    game::UIManager& ui = game.Ui();

    // Away from the start page nothing runs, and nothing changes.
    game.Focus(false);
    game.Step();
    game.Focus(true);
    EXPECT_TRUE(ShippedGame::Shown(ui.PageStart));

    game.StartRun();
    game.RunFor(2.0);
    // The player switches away while steering: SDL lets the held key go with the focus, and
    // Escape lands in the same frame; the pause holds.
    game.Key(Key::W, true);
    game.Step();
    game.Focus(false);
    game.Key(Key::W, false);
    game.Key(Key::Escape, true);
    game.Key(Key::Escape, false);
    game.Step();
    ASSERT_TRUE(ShippedGame::Shown(ui.PagePause)) << "the pause page opens";
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);

    const std::string countdown = ui.Counter->text;
    const glm::vec3 mecha = ModelGamePlay::PlayerPosition();
    game.RunForUnscaled(3.0);
    EXPECT_EQ(ui.Counter->text, countdown) << "the run's time stands still";
    EXPECT_LT(glm::distance(ModelGamePlay::PlayerPosition(), mecha), 1e-3f);

    // Coming back changes nothing; resume goes on.
    game.Focus(true);
    game.Step();
    EXPECT_TRUE(ShippedGame::Shown(ui.PagePause));
    game.Tap(ui.BtnResume);
    EXPECT_TRUE(ShippedGame::Shown(ui.PageGame));
    game.RunFor(1.5);
    EXPECT_NE(ui.Counter->text, countdown);
}

// In a window the fixture leaves the shared display's focus changes out (another test's window
// may take the focus at any frame), but a focus change the test delivers still pauses the run, and
// one lost and found again in a single frame pauses it too.
TEST_P(DesktopTiming, InAWindowTheFocusTheTestTakesStillPausesTheRun) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ShippedGameOptions options = Options();
    options.window = true;
    ShippedGame game(options);
    game.Launch();
    if (::testing::Test::IsSkipped()) return;
    game::UIManager& ui = game.Ui();
    game.StartRun();
    game.RunFor(1.0);
    ASSERT_TRUE(ShippedGame::Shown(ui.PageGame));
    game.RunFor(2.0);
    EXPECT_TRUE(ShippedGame::Shown(ui.PageGame)) << "nothing but the test takes the focus away";

    game.Focus(false);
    game.Focus(true);
    game.Step();
    ASSERT_TRUE(ShippedGame::Shown(ui.PagePause)) << "the pause page opens";
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);
    game.Tap(ui.BtnResume);
    EXPECT_TRUE(ShippedGame::Shown(ui.PageGame));
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
}

// The executable's --autoplay --quit-after: when the window loses its focus early in the run (a
// desktop opening another window over it), the pilot resumes, plays its time and then quits through
// the pause page, rather than waiting on the pause for ever.
TEST_P(DesktopTiming, AutoplayThatLosesTheFocusEarlyResumesAndQuitsWhenItsTimeComes) {
    ShippedGame game(Options());
    game.Launch();
    game::UIManager& ui = game.Ui();
    constexpr double kQuitAfter = 2.0;
    game::UIAutoPlay pilot({}, kQuitAfter);
    auto frame = [&] {
        game.Step();
        pilot.AfterFrame();
    };

    for (int i = 0; i < game.FramesFor(3.0) && !ShippedGame::Shown(ui.PageGame); ++i) frame();
    ASSERT_TRUE(ShippedGame::Shown(ui.PageGame)) << "the pilot starts the run";
    frame();
    game.Focus(false);   // lost and found again within one frame
    game.Focus(true);
    frame();
    ASSERT_TRUE(ShippedGame::Shown(ui.PagePause)) << "the run pauses";

    const double unscaledStart = vk::Time::UnscaledElapsed();
    double played = 0.0;
    bool resumed = false;
    for (int i = 0; i < game.FramesFor(15.0) && !game.Engine().QuitRequested(); ++i) {
        frame();
        played += vk::Time::DeltaTime();
        resumed = resumed || ShippedGame::Shown(ui.PageGame);
    }
    EXPECT_TRUE(resumed) << "the pilot taps resume";
    EXPECT_TRUE(game.Engine().QuitRequested()) << "the pilot quits once it has played its time, "
                                               << vk::Time::UnscaledElapsed() - unscaledStart << " s later";
    EXPECT_GE(played, kQuitAfter - 0.5) << "it quits after playing, not at once";
}

TEST_P(DesktopTiming, ADeveloperChordWithinOneFrameCountsOnceAndDoesNotSteer) {
    ShippedGame game(Options(true));
    game.Launch();
    game.StartRun();
    game.RunFor(0.5);

    // Ctrl+S down and up between two frames, as a fast hand or a key-sending tool types it.
    const int coins = ModelGamePlay::CoinNum.Value();
    const glm::vec3 mecha = ModelGamePlay::PlayerPosition();
    game.Key(Key::LeftCtrl, true);
    game.Key(Key::S, true);
    game.Key(Key::S, false);
    game.Key(Key::LeftCtrl, false);
    game.Step();
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins + 1) << "the chord counts";
    game.RunFor(0.3);
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins + 1) << "once";

    // Held over many frames, the chord counts once and the mecha stands.
    game.Key(Key::LeftCtrl, true);
    game.Key(Key::S, true);
    game.RunFor(1.0);
    game.Key(Key::S, false);
    game.Key(Key::LeftCtrl, false);
    game.Step();
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins + 2);
    EXPECT_LT(glm::distance(ModelGamePlay::PlayerPosition(), mecha), 0.05f) << "Ctrl+S does not walk";

    // The letter alone still steers.
    game.Key(Key::S, true);
    game.RunFor(1.0);
    game.Key(Key::S, false);
    game.Step();
    EXPECT_GT(glm::distance(ModelGamePlay::PlayerPosition(), mecha), 0.5f) << "S walks";
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), coins + 2);
}

INSTANTIATE_TEST_SUITE_P(Steps, DesktopTiming, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

// How wide a strip of the ground the battle's camera sees across the middle of the screen.
float GroundSeenSideways(glm::ivec2 screen) {
    ShippedGameOptions options;
    options.windowSize = screen;
    ShippedGame game(options);
    game.Launch();
    vk::Camera* camera = vk::Camera::Main();
    EXPECT_NE(camera, nullptr);
    if (!camera) return 0.0f;
    auto ground = [&](float x) {
        const vk::Ray ray = camera->ViewportPointToRay({x, 0.5f});
        EXPECT_LT(ray.direction.y, 0.0f);
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    };
    return glm::distance(ground(0.0f), ground(1.0f));
}

TEST(DesktopWindow, ATallWindowSeesAtLeastAsMuchOfTheFieldSidewaysAsThePhone) {
    const float phone = GroundSeenSideways({540, 960});
    EXPECT_GT(phone, 5.0f);
    for (glm::ivec2 tall : {glm::ivec2(1080, 2340), glm::ivec2(720, 1600)})
        EXPECT_GE(GroundSeenSideways(tall), phone * 0.999f) << tall.x << "x" << tall.y;
    // A wider window sees more, at the phone's vertical angle.
    EXPECT_GT(GroundSeenSideways({1280, 720}), phone);
}

TEST(DesktopWindow, ThePhoneShapeKeepsTheAuthoredAngle) {
    ShippedGame game;
    game.Launch();
    vk::Camera* camera = vk::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->VerticalFieldOfView(), camera->fieldOfView);
}

}  // namespace
