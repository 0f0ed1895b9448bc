// The game's executable in a window: --window chooses the window's size, and the size and
// full-screen state at quit are what the next start opens with, unless --window says otherwise.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/WindowPlacement.h"
#include "support/TempDir.h"

namespace {

class AppWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(app)) GTEST_SKIP() << "the game is not built: " << app;
    }

    // Runs the game with these options on the empty scene, in the test's data folder; its exit
    // code, and what it printed in `output`.
    int Run(const std::string& options, std::string& output) {
        const std::string log = dir.File("log.txt");
        const std::string cmd = "LIBGL_ALWAYS_SOFTWARE=1 '" + app + "' --scene Empty --data-dir '" + data + "' " +
                                options + " > '" + log + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(log);
        output.assign(std::istreambuf_iterator<char>(in), {});
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The size of the window at that frame, from a screenshot of it. The display may take a few
    // frames to carry out a switch to full screen on a loaded machine.
    glm::ivec2 ShotSize(const std::string& options = "", int frames = 2) {
        const std::string file = dir.File("shot.png");
        std::filesystem::remove(file);
        std::string output;
        EXPECT_EQ(Run("--frames " + std::to_string(frames) + " --screenshot '" + file + "' " + options, output), 0)
            << output;
        glm::ivec2 size{0, 0};
        int channels = 0;
        EXPECT_EQ(stbi_info(file.c_str(), &size.x, &size.y, &channels), 1) << "no screenshot; " << output;
        return size;
    }

    nlohmann::json Kept() {
        std::ifstream in(data + "/settings.json");
        nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
        if (!settings.is_object()) return nlohmann::json::object();
        return {{"size", {settings.value(app::kWindowWidthKey, 0), settings.value(app::kWindowHeightKey, 0)}},
                {"fullscreen", settings.value(app::kWindowFullscreenKey, -1)}};
    }
    static nlohmann::json Window(int w, int h, int fullscreen) { return {{"size", {w, h}}, {"fullscreen", fullscreen}}; }

    std::string app = std::string(VARKOTH_BINARY_DIR) + "/app/varkoth";
    vk::test::TempDir dir;
    std::string data = dir.File("data");
};

TEST_F(AppWindowTest, TheSizeAndFullScreenAtQuitAreUsedAtTheNextStartAndTheCommandLineWins) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    EXPECT_EQ(ShotSize("--window 640x480"), glm::ivec2(640, 480));
    EXPECT_EQ(Kept(), Window(640, 480, 0));

    EXPECT_EQ(ShotSize(), glm::ivec2(640, 480)) << "the kept size";

    // Full screen, as F11 leaves it: the next start fills the screen and keeps the window's size.
    {
        std::ifstream in(data + "/settings.json");
        nlohmann::json settings = nlohmann::json::parse(in);
        settings[app::kWindowFullscreenKey] = 1;
        std::ofstream(data + "/settings.json") << settings.dump();
    }
    const glm::ivec2 full = ShotSize("", 30);
    EXPECT_GT(full.x * full.y, 640 * 480) << "full screen: " << full.x << "x" << full.y;
    EXPECT_EQ(Kept(), Window(640, 480, 1));

    EXPECT_EQ(ShotSize("--window 800x600"), glm::ivec2(800, 600));
    EXPECT_EQ(Kept(), Window(800, 600, 0));
}

TEST_F(AppWindowTest, ABadSizeIsRefusedWithItsReasonBeforeAnythingStarts) {
    struct Case { const char* options; const char* said; };
    for (const Case& c : {Case{"--window 640x", "WIDTHxHEIGHT"}, Case{"--window 20x20", "out of range"},
                          Case{"--headless --window 640x480", "--window needs a window"}}) {
        SCOPED_TRACE(c.options);
        std::string output;
        EXPECT_NE(Run(c.options, output), 0);
        EXPECT_NE(output.find(c.said), std::string::npos) << output;
        EXPECT_NE(output.find("--window"), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(data + "/settings.json")) << "nothing was started or kept";
    }
}

}  // namespace
