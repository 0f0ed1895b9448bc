// Two copies of the game on one data folder: the second is refused with a plain message and a
// failing exit code, and the first one's settings stay whole.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/services/StoredFile.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(VARKOTH_BINARY_DIR) + "/app/varkoth";

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether some process holds a flock on `file` (read from /proc/locks, so without taking it).
bool Locked(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    const std::string inode = ":" + std::to_string(st.st_ino) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("FLOCK") != std::string::npos && line.find(inode) != std::string::npos) return true;
    return false;
}

// Runs the game to its end; its exit code and what it wrote.
std::pair<int, std::string> RunGame(const std::string& args) {
    const std::string command = kGame + " " + args + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return {-1, ""};
    std::string text;
    std::array<char, 512> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), out)) text.append(buffer.data(), n);
    const int status = ::pclose(out);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(DataFolderLock, SecondGameOnOneFolderIsRefusedAndTheFirstKeepsItsSettings) {
    ASSERT_TRUE(fs::exists(kGame)) << kGame;
    vk::test::TempDir data;
    const fs::path settings = data.Path() / "settings.json";
    std::ofstream(settings) << "{\"Coin\": 777, \"Survive\": 2}\n";

    // The first runs for three seconds of real time.
    const std::string dir = data.Path().string();
    std::vector<std::string> args = {kGame, "--headless", "--scene", "Empty", "--seconds", "3", "--data-dir", dir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t first = 0;
    ASSERT_EQ(::posix_spawn(&first, kGame.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    const fs::path lockFile = data.Path() / vk::stored::FolderLock::kFileName;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Locked(lockFile) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Locked(lockFile)) << "the first game never took the folder";

    const auto [code, text] = RunGame("--headless --scene Empty --seconds 1 --data-dir " + dir);
    EXPECT_NE(code, 0);
    EXPECT_NE(text.find("is in use by another instance of the game"), std::string::npos) << text;
    EXPECT_NE(text.find(dir), std::string::npos) << "names the folder: " << text;

    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    nlohmann::json j;
    ASSERT_NO_THROW(j = nlohmann::json::parse(ReadText(settings)));
    EXPECT_EQ(j["Coin"], 777);
    EXPECT_EQ(j["Survive"], 2);

    // With the first gone, the folder is free again.
    const auto [after, afterText] = RunGame("--headless --scene Empty --seconds 0.2 --dt 0.02 --data-dir " + dir);
    EXPECT_EQ(after, 0) << afterText;
}

}  // namespace
