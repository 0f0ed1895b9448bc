// The log's lines as a maintainer reads them in --log-file: wall clock, level, frame and game time
// in front; a line repeated within one frame folded into one with a count.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/TempDir.h"

namespace {

using namespace vk;

class LogFile : public ::testing::Test {
protected:
    LogFile() {
        log::SetStderr(false);
        EXPECT_TRUE(log::SetFile(path));
    }
    ~LogFile() override {
        log::SetFile("");
        log::SetStderr(true);
    }

    std::vector<std::string> Lines() {
        log::SetFile(path);   // ends any folding, as the next frame would
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    test::TempDir dir;
    std::string path = dir.File("game.log");
    Engine engine;
};

TEST_F(LogFile, EveryLineCarriesWallClockLevelFrameAndGameTime) {
    engine.Frame(0.25f);
    engine.Frame(0.25f);
    log::Warning("the bridge is out");
    Time::SetTimeScale(0.0f);   // paused: frames go on, game time stands
    engine.Frame(0.25f);
    log::Info("paused");

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const std::regex head(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(\w+)\] \[#(\d+) (\d+\.\d{3})s\] (.*))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, head)) << lines[0];
    EXPECT_EQ(m[1], "warning");
    EXPECT_EQ(m[2], "2");
    EXPECT_EQ(m[3], "0.500");
    EXPECT_EQ(m[4], "the bridge is out");
    ASSERT_TRUE(std::regex_match(lines[1], m, head)) << lines[1];
    EXPECT_EQ(m[2], "3");
    EXPECT_EQ(m[3], "0.500");
    EXPECT_EQ(m[4], "paused");
}

TEST_F(LogFile, RepeatsWithinAFrameAreFoldedAndCaptureStillSeesEveryLine) {
    LogCapture capture;
    engine.Frame(0.1f);
    for (int i = 0; i < 40; ++i) log::Warning("no target");
    log::Warning("no target, again");   // another text ends the run of repeats at once
    log::Warning("no target, again");
    engine.Frame(0.1f);                  // so does the next frame
    log::Warning("no target");           // the same text in a later frame is written again
    log::Error("no target");             // and so is the same text at another level

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 6u);
    auto text = [&](size_t i) { return lines[i].substr(lines[i].find("s] ") + 3); };
    EXPECT_EQ(text(0), "no target");
    EXPECT_EQ(text(1), "(the line above 39 more times in frame 1)");
    EXPECT_EQ(text(2), "no target, again");
    EXPECT_EQ(text(3), "(the line above 1 more time in frame 1)");
    EXPECT_EQ(text(4), "no target");
    EXPECT_NE(lines[4].find("[#2 0.200s]"), std::string::npos) << lines[4];
    EXPECT_NE(lines[5].find("[error]"), std::string::npos) << lines[5];

    EXPECT_EQ(capture.Count("no target"), 44) << "sinks get every line, bare";
    EXPECT_EQ(capture.Lines()[0].text, "no target");
}

}  // namespace
