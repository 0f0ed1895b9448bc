// The game page's bars and counters follow the run: health, experience, coins and the countdown;
// the banner of area messages.
#include <gmock/gmock.h>

#include "engine/ui/Text.h"
#include "game/core/EventChannels.h"
#include "tests/game/ui/InterfaceWorld.h"

namespace ui_test {
namespace {

using game::ModelGamePlay;

class Bars : public InterfaceWorld {
protected:
    Bars() { StartRun(); }
};

TEST_F(Bars, CountdownReadsMinutesAndTwoDigitSeconds) {
    const std::pair<int, const char*> cases[] = {{600, "10:00"}, {61, "1:01"}, {60, "1:00"}, {59, "0:59"},
                                                 {10, "0:10"},   {9, "0:09"},  {0, "0:00"}};
    for (const auto& [seconds, text] : cases) {
        game::UICounterEvent::Trigger(seconds);
        EXPECT_EQ(Ui().Counter->text, text) << seconds;
    }
}

TEST_F(Bars, HealthBarAndTextFollowTheMecha) {
    EXPECT_EQ(Ui().PlayerHealthBar->MaxValue(), 1450.0f);
    EXPECT_EQ(Ui().PlayerHealthBar->Value(), 1450.0f);
    ModelGamePlay::PlayerHealth.SetValue(1000);
    EXPECT_EQ(Ui().PlayerHealthBar->Value(), 1000.0f);
    EXPECT_EQ(Ui().PlayerHealthText->text, "1000/1450");
    ModelGamePlay::PlayerHealth.SetValue(-30);
    EXPECT_EQ(Ui().PlayerHealthBar->Value(), 0.0f);
    EXPECT_EQ(Ui().PlayerHealthText->text, "-30/1450") << "the text is not clamped";

    // Every write shows, also of the same value.
    Ui().PlayerHealthText->text = "";
    ModelGamePlay::PlayerHealth.SetValue(-30);
    EXPECT_EQ(Ui().PlayerHealthText->text, "-30/1450");
}

TEST_F(Bars, ExperienceShowsPerCentOfTheClampedBar) {
    ModelGamePlay::ExpLevelUpRequire = {40, 80};
    ModelGamePlay::PlayerMaxHealht = 1450;
    game::GameStartEvent::Trigger();   // a new run sets the bars again
    EXPECT_EQ(Ui().ExpBar->MaxValue(), 40.0f);
    EXPECT_EQ(Ui().ExpText->text, "0%");
    const std::pair<int, const char*> cases[] = {{10, "25%"}, {40, "100%"}, {55, "100%"}, {0, "0%"}};
    for (const auto& [exp, text] : cases) {
        ModelGamePlay::ExpPlayer.SetValue(exp);
        EXPECT_EQ(Ui().ExpText->text, text) << exp;
    }
}

TEST_F(Bars, CoinsShowOnTheGameVictoryAndDefeatPages) {
    ModelGamePlay::CoinNum.SetValue(57);
    EXPECT_EQ(Ui().CoinNum->text, "57");
    EXPECT_EQ(Ui().CoinNumWinPage->text, "57");
    EXPECT_EQ(Ui().CoinNumFailPage->text, "57");
}

TEST_F(Bars, TheBannerTypesTheMessageAndFadesFourSecondsAfterTheLastOne) {
    vk::Text& banner = *Ui().NodeDescription;
    Ui().ShowNodeDescription("North gate");
    Run(0.5f);
    EXPECT_GT(banner.color.a, 0.99f);
    EXPECT_LT(banner.text.size(), std::string("North gate").size()) << "still typing";
    Run(2.0f);
    EXPECT_EQ(banner.text, "North gate");

    Ui().ShowNodeDescription("River");   // 2.5 s in: the fade-out waits 4 s from here
    Run(3.5f);
    EXPECT_GT(banner.color.a, 0.99f);
    EXPECT_EQ(banner.text, "River");
    Run(3.0f);
    EXPECT_LT(banner.color.a, 0.01f);
}

// A new message stops what the banner was doing with the last one, whether it was still typing
// it or already fading it out, and shows in full: nothing of the old text, full alpha.
TEST_F(Bars, ANewMessageWhileTheLastIsTypingOrFadingShowsInFull) {
    struct Case {
        const char* what;
        float secondAfter;   // seconds after the first message
    };
    const std::vector<float> steps[] = {{1.0f / 60.0f}, {0.03f}, {0.012f, 0.021f, 0.017f, 0.033f, 0.009f}};
    vk::Text& banner = *Ui().NodeDescription;
    for (const Case& c : {Case{"typing", 1.0f}, Case{"fading", 5.0f}})
        for (const std::vector<float>& step : steps) {
            size_t frame = 0;
            // Frames until `seconds` of game time have passed since `from`.
            auto runUntil = [&](double from, double seconds) {
                while (vk::Time::Elapsed() < from + seconds) engine.Frame(step[frame++ % step.size()]);
            };
            const std::string at = std::string(c.what) + " at a step of " + std::to_string(step.front());
            Ui().ShowNodeDescription("North gate");
            runUntil(vk::Time::Elapsed(), c.secondAfter);
            Ui().ShowNodeDescription("River");
            const double shownAt = vk::Time::Elapsed();
            for (double t = 0.1; t < 2.55; t += 0.1) {
                runUntil(shownAt, t);
                EXPECT_EQ(std::string("River").find(banner.text), 0u) << at << ": \"" << banner.text << "\"";
            }
            EXPECT_EQ(banner.text, "River") << at;
            EXPECT_GT(banner.color.a, 0.99f) << at;
            runUntil(shownAt, 3.9);
            EXPECT_GT(banner.color.a, 0.99f) << at << ": held until 4 s after the message";
            runUntil(shownAt, 6.1);
            EXPECT_LT(banner.color.a, 0.01f) << at;
        }
}

TEST_F(Bars, ADuplicateManagerRemovesItselfAndLeavesTheDisplaysWorking) {
    vk::GameObject& second = vk::GameObject::Create("Second Interface");
    second.AddComponent<game::UIManager>();
    vk::Ref<vk::GameObject> secondRef(&second);
    engine.Frame(kDt);
    EXPECT_FALSE(secondRef);
    ModelGamePlay::CoinNum.SetValue(9);
    EXPECT_EQ(Ui().CoinNum->text, "9") << "the live manager keeps its listeners";
}

}  // namespace
}  // namespace ui_test
