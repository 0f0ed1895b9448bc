// Where the game finds its content: the copy installed beside the executable first, then the
// source tree's folder; VARKOTH_CONTENT_DIR before both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/ContentDir.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace vk;
namespace fs = std::filesystem;

namespace {

// An installed tree <dir>/bin/varkoth with or without <dir>/share/varkoth/content, and a source
// tree's content folder with or without its folder.
struct Trees {
    test::TempDir dir;
    fs::path executable = dir.Path() / "prefix" / "bin" / "varkoth";
    fs::path installed = dir.Path() / "prefix" / "share" / "varkoth" / "content";
    fs::path source = dir.Path() / "src" / "content";
    Trees(bool withInstalled, bool withSource) {
        fs::create_directories(executable.parent_path());
        if (withInstalled) fs::create_directories(installed);
        if (withSource) fs::create_directories(source);
    }
};

TEST(ContentDirTest, TheInstalledCopyComesFirstThenTheSourceTree) {
    struct Case { bool installed; bool source; bool sourceAllowed; const char* found; bool logged; };
    for (const Case& c : {Case{true, true, true, "installed", false}, Case{false, true, true, "source", false},
                          Case{true, false, true, "installed", false}, Case{false, true, false, "installed", true},
                          Case{false, false, true, "installed", true}}) {
        SCOPED_TRACE(std::string("installed ") + (c.installed ? "there" : "missing") + ", source " +
                     (c.source ? "there" : "missing") + (c.sourceAllowed ? "" : " and left out"));
        Trees trees(c.installed, c.source);
        LogCapture log;
        const fs::path found = FindContentDir(trees.executable, c.sourceAllowed ? trees.source : fs::path());
        EXPECT_EQ(found, std::string(c.found) == "installed" ? trees.installed : trees.source);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(log.Contains(trees.installed.string())) << "the message names where it looked";
            EXPECT_EQ(log.Contains(trees.source.string()), c.sourceAllowed);
        }
    }
}

TEST(ContentDirTest, TheEnvironmentWinsOverEveryOtherFolder) {
    std::optional<std::string> old;
    if (const char* v = std::getenv("VARKOTH_CONTENT_DIR")) old = v;
    setenv("VARKOTH_CONTENT_DIR", "/nowhere/else", 1);
    EXPECT_EQ(ContentDir(), "/nowhere/else");
    unsetenv("VARKOTH_CONTENT_DIR");
    // A test program lives in the build tree, where nothing is installed: the source tree's folder.
    EXPECT_EQ(fs::path(ContentDir()), fs::path(VARKOTH_CONTENT_DIR));
    if (old) setenv("VARKOTH_CONTENT_DIR", old->c_str(), 1);
}

}  // namespace
