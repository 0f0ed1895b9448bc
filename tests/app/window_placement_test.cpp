// The window's size at start: --window WxH, else what the settings kept from the last quit, else
// the defaults; and what is kept at quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/Options.h"
#include "app/WindowPlacement.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"

using namespace app;

namespace {

// The accepted rows and their refused neighbours pin both bounds: 160 passes and 159 does not,
// 16384 passes and 16385 does not. The rows also separate the two reasons for a refusal. A signed
// number such as -540 is read as a number and then found out of range, while 99999999999 counts as
// not a size at all. The separator is a lower-case x, and a leading space or a third number is
// refused.
TEST(WindowSizeTest, ReadsWidthByHeightAndRefusesAnythingElse) {
    struct Case { const char* text; int w; int h; const char* why; };
    for (const Case& c : {Case{"540x960", 540, 960, ""}, Case{"1280x720", 1280, 720, ""},
                          Case{"160x16384", 160, 16384, ""}, Case{"540", 0, 0, "not a size"},
                          Case{"x960", 0, 0, "not a size"}, Case{"540x", 0, 0, "not a size"},
                          Case{"540X960", 0, 0, "not a size"}, Case{"540x960x2", 0, 0, "not a size"},
                          Case{" 540x960", 0, 0, "not a size"}, Case{"54.5x960", 0, 0, "not a size"},
                          Case{"", 0, 0, "not a size"}, Case{"0x960", 0, 0, "out of range"},
                          Case{"-540x960", 0, 0, "out of range"}, Case{"159x960", 0, 0, "out of range"},
                          Case{"540x16385", 0, 0, "out of range"}, Case{"99999999999x960", 0, 0, "not a size"}}) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto size = ParseWindowSize(c.text, error);
        // A row with no reason is one that must be accepted. ASSERT stops here on a refusal,
        // because the next line dereferences the optional.
        if (*c.why == '\0') {
            ASSERT_TRUE(size.has_value()) << error;
            EXPECT_EQ(*size, glm::ivec2(c.w, c.h));
        } else {
            EXPECT_FALSE(size.has_value());
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
            EXPECT_NE(error.find(c.text), std::string::npos) << "the message quotes what was given: " << error;
        }
    }
}

// Runs ParseOptions as main would, with the program's name put in front of the arguments. Both
// output streams are captured and joined, so a caller need not know which one a message went to.
// No exit code, meaning the program should go on, comes back as -1.
int Parse(std::vector<const char*> args, Options& options, std::string& printed) {
    args.insert(args.begin(), "varkoth");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::optional<int> exit = ParseOptions(int(args.size()), args.data(), options);
    printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    return exit.value_or(-1);
}

TEST(WindowSizeTest, TheCommandLineTakesAGoodSizeAndRefusesABadOneWithItsReason) {
    Options options;
    std::string printed;
    EXPECT_EQ(Parse({"--window", "1280x720"}, options, printed), -1) << printed;
    EXPECT_EQ(options.window, glm::ivec2(1280, 720));

    // A second Options is used, since the first already holds 1280x720 and would hide whether a
    // refused size leaves the field unset.
    Options refused;
    EXPECT_GT(Parse({"--window", "1280by720"}, refused, printed), 0);
    EXPECT_NE(printed.find("--window"), std::string::npos) << printed;
    EXPECT_NE(printed.find("WIDTHxHEIGHT"), std::string::npos) << printed;
    EXPECT_FALSE(refused.window.has_value());
}

// Each test starts from an empty in-memory store and leaves one.
class WindowPlacementTest : public ::testing::Test {
protected:
    // Settings is one instance shared by the whole process, so values written by an earlier test
    // would otherwise reach StartWindow, which takes only the command line's size and reads the
    // rest from there.
    void SetUp() override { vk::Settings::Instance().Close(); }
    void TearDown() override { vk::Settings::Instance().Close(); }
    vk::Settings& settings = vk::Settings::Instance();
};

TEST_F(WindowPlacementTest, TheKeptSizeAndStateAreUsedAndTheCommandLineWins) {
    vk::render::WindowOptions fresh = StartWindow(std::nullopt);
    EXPECT_EQ(fresh.width, 540);
    EXPECT_EQ(fresh.height, 960);
    EXPECT_FALSE(fresh.fullscreen);

    settings.SetInt(kWindowWidthKey, 1280);
    settings.SetInt(kWindowHeightKey, 720);
    settings.SetInt(kWindowFullscreenKey, 1);
    vk::render::WindowOptions kept = StartWindow(std::nullopt);
    EXPECT_EQ(kept.width, 1280);
    EXPECT_EQ(kept.height, 720);
    EXPECT_TRUE(kept.fullscreen);

    // The store still says 1280x720 and full screen here, so both the size and the state have to
    // be overridden.
    vk::render::WindowOptions chosen = StartWindow(glm::ivec2(800, 600));
    EXPECT_EQ(chosen.width, 800);
    EXPECT_EQ(chosen.height, 600);
    EXPECT_FALSE(chosen.fullscreen) << "a size asked for is a window of that size";
}

TEST_F(WindowPlacementTest, ABadKeptSizeOrStateIsLoggedAndIgnored) {
    // An empty optional leaves its key unset. Size and state are judged apart: in the third row
    // the missing height is logged as 0 and the size falls back to 540x960, yet full screen stays
    // on; in the last row the state 2 is dropped and 1280x720 is still used.
    struct Case { std::optional<int> w, h, fullscreen; int expectW, expectH; bool expectFull; const char* logged; };
    for (const Case& c : {Case{100, 720, 0, 540, 960, false, "kept window size 100x720"},
                          Case{1280, 20000, 0, 540, 960, false, "kept window size 1280x20000"},
                          Case{1280, std::nullopt, 1, 540, 960, true, "kept window size 1280x0"},
                          Case{-1, -1, std::nullopt, 540, 960, false, "kept window size -1x-1"},
                          Case{1280, 720, 2, 1280, 720, false, "WindowFullscreen is 2"}}) {
        SCOPED_TRACE(c.logged);
        // Without this, the third row, which sets no height, would still find the 20000 of the row
        // before it.
        settings.Close();
        if (c.w) settings.SetInt(kWindowWidthKey, *c.w);
        if (c.h) settings.SetInt(kWindowHeightKey, *c.h);
        if (c.fullscreen) settings.SetInt(kWindowFullscreenKey, *c.fullscreen);
        vk::LogCapture log;
        vk::render::WindowOptions options = StartWindow(std::nullopt);
        EXPECT_EQ(options.width, c.expectW);
        EXPECT_EQ(options.height, c.expectH);
        EXPECT_EQ(options.fullscreen, c.expectFull);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("settings.json")) << "the message names the file";
        // One warning covers the whole size, even in the row where width and height are both -1.
        EXPECT_EQ(log.CountLevel(vk::LogLevel::Warning), 1);
    }
}

// The width is stored as a float, so it is not cut down to 1280 but treated as unusable. The valid
// height of 720 goes with it: the defaults replace the size as a pair.
TEST_F(WindowPlacementTest, AWrongKindOfValueIsLoggedByItsKeyAndIgnored) {
    settings.SetFloat(kWindowWidthKey, 1280.5f);
    settings.SetInt(kWindowHeightKey, 720);
    vk::LogCapture log;
    vk::render::WindowOptions options = StartWindow(std::nullopt);
    EXPECT_EQ(options.width, 540);
    EXPECT_EQ(options.height, 960);
    EXPECT_TRUE(log.Contains(kWindowWidthKey));
}

// What a real window keeps: its size, and while full screen the size it had before.
TEST_F(WindowPlacementTest, AtQuitTheWindowsSizeAndFullScreenStateAreKept) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    vk::render::WindowOptions options;
    options.width = 640;
    options.height = 480;
    auto window = vk::render::Window::Create(options);
    if (!window) GTEST_SKIP() << "no OpenGL 3.3 context";
    KeepWindow(*window);
    EXPECT_EQ(settings.GetInt(kWindowWidthKey), 640);
    EXPECT_EQ(settings.GetInt(kWindowHeightKey), 480);
    EXPECT_EQ(settings.GetInt(kWindowFullscreenKey), 0);

    window->SetFullscreen(true);
    ASSERT_TRUE(window->Fullscreen());
    KeepWindow(*window);
    EXPECT_EQ(settings.GetInt(kWindowWidthKey), 640) << "the size out of full screen is kept";
    EXPECT_EQ(settings.GetInt(kWindowHeightKey), 480);
    EXPECT_EQ(settings.GetInt(kWindowFullscreenKey), 1);

    // Closes the circle: what KeepWindow stored in full screen is read back as a 640x480 window
    // that opens full screen.
    const vk::render::WindowOptions next = StartWindow(std::nullopt);
    EXPECT_EQ(glm::ivec2(next.width, next.height), glm::ivec2(640, 480));
    EXPECT_TRUE(next.fullscreen);
}

}  // namespace
