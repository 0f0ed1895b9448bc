/*
 * Runs the settings store, the save file and the folder lock against real files in temporary
 * folders. The usual path is to open a folder, change values, write them, close, then open again
 * and compare what comes back. Settings and SaveFile are reached through Instance(), so what one
 * test leaves open would carry over to the next; both fixtures close them on the way out. Several
 * tests fork a child process to play a writer that has ended, is killed while saving, or competes
 * for the folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/services/SaveFile.h"
#include "engine/services/Settings.h"
#include "engine/services/StoredFile.h"
#include "support/TempDir.h"
#include "support/WriteAttempts.h"

using namespace vk;
namespace fs = std::filesystem;

namespace {

// Reads in binary so that contents can be compared byte for byte. A file that cannot be opened
// gives an empty string, the same as an empty file, so callers check existence separately where it
// matters.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that is closed at the end of the statement, so the text is in the file
// before the next call opens it. Earlier contents are replaced.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Calling rfind with position 0 tests for a prefix: the name must start with the given file name
// followed by ".corrupt-". Directory order is unspecified, so callers make sure there is exactly
// one match before they use the first.
std::vector<fs::path> AsideFiles(const fs::path& dir, const std::string& name) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(name + ".corrupt-", 0) == 0) out.push_back(e.path());
    return out;
}

class SettingsTest : public ::testing::Test {
protected:
    // The destructor's body runs before the members are destroyed, so the store is closed while
    // dir still exists.
    ~SettingsTest() override { Settings::Instance().Close(); }
    Settings& settings = Settings::Instance();
    test::TempDir dir;
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    settings.Open(dir.Path());
    EXPECT_FALSE(settings.HasKey("Coin"));
    EXPECT_EQ(settings.GetInt("Coin"), 0);
    settings.SetInt("Coin", -3);
    settings.SetFloat("AddPlayerMoveSpeed", 0.15f);
    settings.SetInt("Doomed", 1);
    settings.DeleteKey("Doomed");
    EXPECT_TRUE(settings.Flush());

    settings.Close();
    // Closing also forgets the values in memory, so what is read after the next Open can only have
    // come from the file.
    EXPECT_FALSE(settings.HasKey("Coin"));
    settings.Open(dir.Path());
    EXPECT_EQ(settings.GetInt("Coin"), -3);
    EXPECT_FLOAT_EQ(settings.GetFloat("AddPlayerMoveSpeed"), 0.15f);
    EXPECT_FALSE(settings.HasKey("Doomed"));
    // Loading values does not count as changing them.
    EXPECT_FALSE(settings.Dirty());
}

// No folder is opened here, so the value lives in memory alone. The stored 2.5 must not come back
// as 2: a key of the other type gives the caller's fallback, 7, and one warning.
TEST_F(SettingsTest, ReadingAKeyAsTheOtherTypeGivesTheFallback) {
    settings.SetFloat("fExpGetRadius", 2.5f);
    LogCapture log;
    EXPECT_EQ(settings.GetInt("fExpGetRadius", 7), 7);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(SettingsTest, ChangesAreWrittenAtTheEndOfTheFrameAndAtQuit) {
    settings.Open(dir.Path());
    const fs::path file = settings.FilePath();
    Engine engine;
    engine.AddSystem<SettingsSystem>();
    engine.Frame(0.02f);
    EXPECT_FALSE(fs::exists(file));   // nothing changed, nothing written

    settings.SetInt("IsUserAgreed", 1);
    engine.Frame(0.02f);
    EXPECT_EQ(nlohmann::json::parse(ReadText(file))["IsUserAgreed"], 1);

    settings.SetInt("Coin", 40);
    // The value 40 was set after the last frame, so it can reach the file only through the
    // shutdown.
    engine.Shutdown();
    EXPECT_EQ(nlohmann::json::parse(ReadText(file))["Coin"], 40);
}

// A disk that refuses writes (read-only, full): the pending changes are tried again at most once
// a second, whatever the frame rate, and written once the disk takes them again.
TEST_F(SettingsTest, AFailingWriteIsTriedAgainAtMostOnceASecond) {
    // The frame lengths differ so that the limit is shown to depend on elapsed time and not on a
    // number of frames. Each round has its own folder, and the store is closed before that folder
    // goes out of scope.
    for (const float dt : {1.0f / 60.0f, 0.03f, 0.25f}) {
        SCOPED_TRACE(dt);
        test::TempDir folder;
        settings.Open(folder.Path());
        const fs::path file = settings.FilePath();
        Engine engine;
        engine.AddSystem<SettingsSystem>();
        // A folder with something in it where the file goes: every rename over it fails.
        fs::create_directories(file / "blocker");
        test::WriteAttempts attempts(folder.Path(), Settings::kFileName);
        ASSERT_TRUE(attempts.Watching());
        LogCapture log;
        settings.SetInt("Coin", 5);
        // Adding 0.5 rounds to the nearest whole frame: 600 frames at 1/60 s, 333 at 0.03 s and 40
        // at 0.25 s.
        const int frames = int(10.0f / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
        // One attempt at the start and one for each second after it makes 10 or 11, depending on
        // whether the last one still falls within the ten seconds.
        EXPECT_GE(attempts.Count(), 10);
        EXPECT_LE(attempts.Count(), 11) << "10 s of frames at " << dt;
        EXPECT_EQ(log.Count("Settings not saved"), 1) << "logged once while it keeps failing";
        // The change must stay pending through the failures, or nothing would be left to write
        // once the disk recovers.
        EXPECT_TRUE(settings.Dirty());

        // The disk takes writes again: the change goes out within the second.
        fs::remove_all(file);
        // Runs one second plus one frame, as the next attempt may be almost a full second away. At
        // 0.25 s that is five frames, i from 0 to 4.
        for (int i = 0; i * dt < 1.0f + dt; ++i) engine.Frame(dt);
        EXPECT_FALSE(settings.Dirty());
        EXPECT_EQ(nlohmann::json::parse(ReadText(file))["Coin"], 5);
        engine.Shutdown();
        settings.Close();
    }
}

TEST_F(SettingsTest, CorruptFileIsKeptAsideAndTheGameStartsFromDefaults) {
    struct Case {
        const char* name;
        const char* text;
    };
    // An empty file counts as corrupt too, not as a first start: it must be logged and kept aside
    // like the others.
    const Case cases[] = {
        {"truncated", "{\"Coin\": 12"},
        {"not an object", "[1, 2]"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir here;
        const fs::path file = here.Path() / Settings::kFileName;
        WriteText(file, c.text);
        LogCapture log;
        settings.Open(here.Path());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_FALSE(settings.HasKey("Coin"));
        auto aside = AsideFiles(here.Path(), Settings::kFileName);
        // Stops the test here on a mismatch, because aside[0] is read below.
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadText(aside[0]), c.text);   // kept as it was

        // Saving must work again after the bad file has been moved, and must leave the copy kept
        // aside untouched.
        settings.SetInt("Coin", 5);
        EXPECT_TRUE(settings.Flush());
        EXPECT_EQ(nlohmann::json::parse(ReadText(file))["Coin"], 5);
        EXPECT_EQ(ReadText(aside[0]), c.text);
        settings.Close();
    }
}

// One value that cannot be a setting costs that key alone: the coins and levels beside it stay.
TEST_F(SettingsTest, OneBadValueFallsBackAloneAndTheOtherKeysStay) {
    struct Case {
        const char* name;
        const char* value;
    };
    // These are raw JSON pieces, pasted in as the value of fExpGetRadius. The file as a whole
    // still parses in each case, so only that one value is at fault.
    const Case cases[] = {
        {"float beyond the float range", "1e39"},
        {"integer beyond int", "99999999999"},
        {"text", "\"many\""},
        {"null, as a non-finite float was once written", "null"},
        {"list", "[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir here;
        const fs::path file = here.Path() / Settings::kFileName;
        WriteText(file, std::string("{\"Coin\": 4321, \"Survive\": 3, \"AddPlayerMoveSpeed\": 0.5, \"fExpGetRadius\": ") +
                            c.value + "}");
        LogCapture log;
        settings.Open(here.Path());
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("\"fExpGetRadius\"")) << "the key is named";
        EXPECT_FALSE(settings.HasKey("fExpGetRadius"));
        EXPECT_EQ(settings.GetInt("Coin"), 4321);
        EXPECT_EQ(settings.GetInt("Survive"), 3);
        EXPECT_FLOAT_EQ(settings.GetFloat("AddPlayerMoveSpeed"), 0.5f);
        // Nothing is moved aside, because the file itself could be read.
        EXPECT_TRUE(AsideFiles(here.Path(), Settings::kFileName).empty());

        // Saving after a change writes out the values that are held, and the refused key is not
        // among them. That is why the next Open has nothing to complain about.
        settings.SetInt("Coin", 4322);
        EXPECT_TRUE(settings.Flush());
        settings.Close();
        // A second capture, so that the error logged by the first Open is not counted again.
        LogCapture again;
        settings.Open(here.Path());
        EXPECT_EQ(again.CountLevel(LogLevel::Error), 0) << "the bad value is gone from the file";
        EXPECT_EQ(settings.GetInt("Coin"), 4322);
        EXPECT_EQ(settings.GetInt("Survive"), 3);
        settings.Close();
    }
}

TEST_F(SettingsTest, NonFiniteFloatIsRefusedAndTheFileStaysReadable) {
    settings.Open(dir.Path());
    settings.SetFloat("fExpGetRadius", 2.0f);
    LogCapture log;
    const float big = 1e38f;
    // The product is 1e39, beyond the largest float (about 3.4e38), so it becomes infinity. With
    // the NaN and the negative infinity below that makes three refusals and three logged errors.
    settings.SetFloat("fExpGetRadius", big * 10.0f);
    settings.SetFloat("fExpGetRadius", std::nanf(""));
    settings.SetFloat("AddPlayerMoveSpeed", -big * 10.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("\"fExpGetRadius\""));
    // A refused value leaves the earlier one in place, and a key that had no value is not created.
    EXPECT_FLOAT_EQ(settings.GetFloat("fExpGetRadius"), 2.0f);
    EXPECT_FALSE(settings.HasKey("AddPlayerMoveSpeed"));
    settings.SetInt("Coin", 9);
    ASSERT_TRUE(settings.Flush());
    settings.Close();
    LogCapture reopen;
    settings.Open(dir.Path());
    EXPECT_EQ(reopen.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(settings.GetInt("Coin"), 9);
    EXPECT_FLOAT_EQ(settings.GetFloat("fExpGetRadius"), 2.0f);
}

TEST_F(SettingsTest, UnreadableFileIsMovedAsideNotReplaced) {
    // A folder in the file's place cannot be read as settings.
    fs::create_directory(dir.Path() / Settings::kFileName);
    // The file inside shows that the folder was moved with its contents, and not emptied or made
    // anew.
    WriteText(dir.Path() / Settings::kFileName / "inside", "keep");
    LogCapture log;
    settings.Open(dir.Path());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("is a folder, not a file")) << "says what is wrong";
    auto aside = AsideFiles(dir.Path(), Settings::kFileName);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0] / "inside"), "keep");
    // The file name is free again after the move, so a normal save can take it.
    settings.SetInt("Coin", 1);
    EXPECT_TRUE(settings.Flush());
}

TEST_F(SettingsTest, LeftoverTemporaryFilesOfEndedWritersAreRemovedAndLiveOnesKept) {
    // A writer that has ended: a child process that exits at once.
    pid_t ended = fork();
    ASSERT_GE(ended, 0);
    // _exit ends the child without running the exit handlers and destructors it copied from the
    // test process.
    if (ended == 0) _exit(0);
    // Until it is waited for, an ended child remains as a zombie whose process id still exists,
    // and it could pass for a running writer.
    waitpid(ended, nullptr, 0);
    const std::string base = std::string(Settings::kFileName) + ".tmp";
    // A temporary name with no process id in it. The other two carry the id of their writer after
    // ".tmp-", so a writer with id 4242 would leave a name ending in ".tmp-4242-1".
    const fs::path old = dir.Path() / base;
    const fs::path dead = dir.Path() / (base + "-" + std::to_string(ended) + "-1");
    // The parent of the test process is another process that is still running, so its file must be
    // left alone.
    const fs::path live = dir.Path() / (base + "-" + std::to_string(getppid()) + "-1");
    WriteText(dir.Path() / Settings::kFileName, "{\"Coin\": 8}");
    // The leftovers are cut short and hold 9 where the real file holds 8, so reading 8 shows that
    // none of them was taken for the settings.
    for (const fs::path& p : {old, dead, live}) WriteText(p, "{\"Coin\": 9");
    settings.Open(dir.Path());
    EXPECT_EQ(settings.GetInt("Coin"), 8);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live)) << "a running process may still be writing it";
}

// A process killed at any moment while it keeps saving leaves a file that reads back whole,
// holding one of the values it wrote.
TEST_F(SettingsTest, KillBetweenWritesLeavesAReadableFile) {
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        test::TempDir here;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves in an endless loop and never gets back to the test code; only the kill
        // ends it.
        if (child == 0) {
            Settings& s = Settings::Instance();
            s.Open(here.Path());
            for (int i = 1;; ++i) {
                s.SetInt("Coin", i);
                // Each save gives Coin and the fifty floats the same number, so a file mixed from
                // two saves would show as a mismatch between them.
                for (int k = 0; k < 50; ++k) s.SetFloat("f" + std::to_string(k), float(i));
                s.Flush();
            }
        }
        const fs::path file = here.Path() / Settings::kFileName;
        // Waits up to two seconds (400 times 5 ms) for the first complete save, since before that
        // there is no file to check.
        for (int wait = 0; wait < 400 && !fs::exists(file); ++wait) usleep(5000);
        // The delay grows by 7 ms a round, from 5 ms to 40 ms, so that the kill lands at different
        // points of the saving.
        usleep(useconds_t(5000 + round * 7000));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before its file is checked and its folder opened here.
        waitpid(child, &status, 0);

        ASSERT_TRUE(fs::exists(file));
        nlohmann::json j;
        ASSERT_NO_THROW(j = nlohmann::json::parse(ReadText(file)));
        int coin = j["Coin"].get<int>();
        EXPECT_GT(coin, 0);
        EXPECT_EQ(j["f49"].get<float>(), float(coin));   // the whole of one write
        LogCapture log;
        settings.Open(here.Path());
        EXPECT_EQ(settings.GetInt("Coin"), coin);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        settings.Close();
    }
}

struct Record {
    int money = 0;
    bool enableSound = true;
    int qualityLevel = 1;
};
void to_json(nlohmann::json& j, const Record& r) {
    j = {{"money", r.money}, {"enableSound", r.enableSound}, {"qualityLevel", r.qualityLevel}};
}
// at() throws when a field is missing or, through get, has the wrong type; value() gives 1 when
// qualityLevel is missing. Fields are assigned in order, so a throw leaves those before it already
// set.
void from_json(const nlohmann::json& j, Record& r) {
    r.money = j.at("money").get<int>();
    r.enableSound = j.at("enableSound").get<bool>();
    r.qualityLevel = j.value("qualityLevel", 1);
}

class SaveFileTest : public ::testing::Test {
protected:
    ~SaveFileTest() override { SaveFile::Instance().Close(); }
    SaveFile& save = SaveFile::Instance();
    test::TempDir dir;
};

TEST_F(SaveFileTest, RecordIsWrittenAtOnceAndReadBackAfterARestart) {
    save.Open(dir.Path());
    Record r;
    EXPECT_FALSE(save.HasKey("Player Data"));
    EXPECT_FALSE(save.Load("Player Data", r));
    // Each value differs from the default in Record, so a load that filled in nothing could not
    // pass.
    r.money = 12;
    r.enableSound = false;
    r.qualityLevel = 3;
    EXPECT_TRUE(save.Save("Player Data", r));

    save.Close();
    save.Open(dir.Path());
    Record back;
    ASSERT_TRUE(save.Load("Player Data", back));
    EXPECT_EQ(back.money, 12);
    EXPECT_FALSE(back.enableSound);
    EXPECT_EQ(back.qualityLevel, 3);
}

TEST_F(SaveFileTest, RecordThatDoesNotFitIsLoggedAndLeavesTheValueAlone) {
    save.Open(dir.Path());
    // SaveJson stores a value that no Record would produce. Reading "lots" as an int throws before
    // money is assigned, so the caller's 4 must remain and the log must name the key.
    save.SaveJson("Player Data", {{"money", "lots"}, {"enableSound", true}});
    Record r;
    r.money = 4;
    LogCapture log;
    EXPECT_FALSE(save.Load("Player Data", r));
    EXPECT_EQ(r.money, 4);
    EXPECT_TRUE(log.Contains("Player Data"));
}

TEST_F(SaveFileTest, CorruptSaveIsKeptAsideAndLoadingFindsNothing) {
    WriteText(dir.Path() / SaveFile::kFileName, "{\"Player Data\": {\"money\": 3");
    LogCapture log;
    save.Open(dir.Path());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_FALSE(save.HasKey("Player Data"));
    ASSERT_EQ(AsideFiles(dir.Path(), SaveFile::kFileName).size(), 1u);
    // A save that was moved aside must not block the next one.
    EXPECT_TRUE(save.Save("Player Data", Record{}));
    EXPECT_TRUE(nlohmann::json::parse(ReadText(dir.Path() / SaveFile::kFileName)).contains("Player Data"));
}

}  // namespace

namespace {

TEST(FolderLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    test::TempDir dir;
    // Two locks in one process must exclude each other as well, so a lock that the system counts
    // per process would not be enough by itself.
    stored::FolderLock first, second;
    std::string error;
    using Result = stored::FolderLock::Result;
    ASSERT_EQ(first.Acquire(dir.Path(), error), Result::Taken) << error;
    EXPECT_EQ(second.Acquire(dir.Path(), error), Result::InUse);
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_FALSE(second.Held());

    // Another process is refused as well, and gets the folder once the holder has gone.
    auto childTries = [&] {
        pid_t child = fork();
        if (child == 0) {
            stored::FolderLock l;
            std::string e;
            // The exit code carries the answer back to the parent: 0 for taken, 1 for refused.
            _exit(l.Acquire(dir.Path(), e) == stored::FolderLock::Result::Taken ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child that died from a signal gives -1, which matches neither expected answer.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(childTries(), 1);
    first.Release();
    // The child ends while holding the lock and never releases it. That second can take the folder
    // next shows that the lock goes with its process.
    EXPECT_EQ(childTries(), 0);
    EXPECT_EQ(second.Acquire(dir.Path(), error), Result::Taken) << error;

    // A folder that cannot hold the lock file is reported as such, not as in use.
    stored::FolderLock nowhere;
    // The subfolder does not exist. Failed must stay distinct from InUse, so that a caller does
    // not wait for a holder who is not there.
    EXPECT_EQ(nowhere.Acquire(dir.Path() / "missing", error), Result::Failed);
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
