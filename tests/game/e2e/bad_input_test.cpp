// Bad input in the files the shipped game reads, met as a player meets it: a damaged or edited
// settings file or save file in the data folder, a balance table cut down to its header, a data
// folder that stops taking writes. Each is logged naming the file and the key, and the game goes
// on sanely.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/Settings.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/mecha/PlayerWeaponBase.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"
#include "support/TempDir.h"
#include "support/WriteAttempts.h"

namespace {

namespace fs = std::filesystem;
using game::ModelGamePlay;
using Keys = game::PrefsStorage::PrefsName;
using vk::test::FrameStep;
using vk::test::ShippedGame;
using vk::test::ShippedGameOptions;

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

// --- saved float bonuses -------------------------------------------------------------------------

// Where the mecha gets to with the stick held forward for two seconds from the start of a run.
glm::vec3 WalkForward(ShippedGame& game) {
    game.Launch();
    game.StartRun();
    const glm::vec3 from = ModelGamePlay::PlayerPosition();
    game.Key(vk::Key::Up, true);
    game.RunFor(2.0);
    game.Key(vk::Key::Up, false);
    return ModelGamePlay::PlayerPosition() - from;
}

TEST(BadSavedBonuses, AreHeldToTheirRangesLoggedByKeyAndWrittenBack) {
    glm::vec3 normalWalk;
    {
        ShippedGame clean;
        normalWalk = WalkForward(clean);
    }
    ASSERT_GT(glm::length(normalWalk), 1.0f);

    ShippedGameOptions o;
    o.settings[Keys::fAddPlayerMoveSpeed] = -3.0;
    o.settings[Keys::fAddPlayerAttackSpeed] = 1.5;
    o.settings[Keys::fAddPlayerWeaponAccu] = 1e30;
    ShippedGame game(o);
    const glm::vec3 walk = WalkForward(game);
    // Held at 0: the mecha walks with the stick, at its own speed.
    EXPECT_GT(glm::dot(walk, normalWalk), 0.0f) << "the mecha walks against the stick";
    EXPECT_NEAR(glm::length(walk), glm::length(normalWalk), 0.1f * glm::length(normalWalk));

    ASSERT_FALSE(ModelGamePlay::Weapons.empty());
    const game::PlayerWeaponBase* cannon = ModelGamePlay::Weapons.front().Get();
    ASSERT_NE(cannon, nullptr);
    EXPECT_GT(cannon->FireInterval, 0.0f);
    EXPECT_LE(cannon->Accuracy, 2.0f);
    for (const char* key : {Keys::fAddPlayerMoveSpeed, Keys::fAddPlayerAttackSpeed, Keys::fAddPlayerWeaponAccu})
        EXPECT_TRUE(game.Log().Contains(std::string("Saved \"") + key + "\" holds")) << key;
    EXPECT_EQ(game.Log().Count("(in " + (game.DataDir() / vk::Settings::kFileName).string() + ")"), 3)
        << "each logged with the file";

    game.Quit();
    const nlohmann::json saved = ReadJson(game.DataDir() / vk::Settings::kFileName);
    EXPECT_FLOAT_EQ(saved.value(Keys::fAddPlayerMoveSpeed, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(saved.value(Keys::fAddPlayerAttackSpeed, -1.0f), 0.9f);
    EXPECT_FLOAT_EQ(saved.value(Keys::fAddPlayerWeaponAccu, -1.0f), 1.0f);
}

// --- the save record ---------------------------------------------------------------------------

TEST(BadSaveRecord, MoneyBeyondTheIntRangeIsRefusedLoggedAndWrittenBackInRange) {
    ShippedGameOptions o;
    o.save["Player Data"] = {{"money", 18446744073709551615ull}, {"level", 4}, {"enableSound", true},
                             {"enableHaptic", true}, {"qualityLevel", 1}};
    ShippedGame game(o);
    game.Launch();
    EXPECT_TRUE(game.Log().Contains("money is missing or not valid"));
    EXPECT_TRUE(game.Log().Contains((game.DataDir() / "save.json").string())) << "the file is named";
    game.Quit();
    const nlohmann::json saved = ReadJson(game.DataDir() / "save.json");
    ASSERT_TRUE(saved.contains("Player Data"));
    EXPECT_EQ(saved["Player Data"]["money"], 0) << "never -1";
    EXPECT_EQ(saved["Player Data"]["level"], 4) << "the good fields stay";
}

// --- balance tables ----------------------------------------------------------------------------

// The shipped content copied aside with one table cut down to its header, for one game's life.
class CutTable {
public:
    CutTable(const std::string& table, const std::string& header) {
        fs::copy(vk::ContentDir(), dir_.Path(), fs::copy_options::recursive);
        std::ofstream(dir_.Path() / (table + ".csv"), std::ios::binary) << header << "\n";
        if (const char* old = std::getenv("VARKOTH_CONTENT_DIR")) previous_ = old;
        setenv("VARKOTH_CONTENT_DIR", dir_.Path().c_str(), 1);
    }
    ~CutTable() {
        if (previous_) setenv("VARKOTH_CONTENT_DIR", previous_->c_str(), 1);
        else unsetenv("VARKOTH_CONTENT_DIR");
    }

private:
    vk::test::TempDir dir_;
    std::optional<std::string> previous_;
};

int LiveEnemies() {
    int live = 0;
    if (game::EnemySpawnManager* spawner = game::EnemySpawnManager::Instance())
        for (const auto& e : spawner->enemies)
            if (e && !e->EnemyIsDead()) ++live;
    return live;
}

TEST(BadTables, ASpawnTableOfItsHeaderAloneIsNamedInTheLog) {
    CutTable cut("MechaData/EnemySpawnData", "Wave,EnemyNum,TankRatio");
    ShippedGame game;
    game.Launch();
    game.StartRun();
    game.RunFor(10.0);
    EXPECT_TRUE(game.Log().Contains("Table \"MechaData/EnemySpawnData\""));
    EXPECT_TRUE(game.Log().Contains("EnemySpawnData.csv")) << "the file is named";
    EXPECT_EQ(LiveEnemies(), 0) << "no waves";
    EXPECT_TRUE(game.Shown(game.Ui().PageGame)) << "the run goes on";
}

TEST(BadTables, AnExperienceTableOfItsHeaderAloneIsNamedInTheLog) {
    CutTable cut("MechaData/PlayerExpRequire", "Level,ExpRequire");
    ShippedGame game;
    game.Launch();
    game.StartRun();
    game.RunFor(30.0);
    EXPECT_TRUE(game.Log().Contains("Table \"MechaData/PlayerExpRequire\""));
    EXPECT_TRUE(game.Log().Contains("PlayerExpRequire.csv")) << "the file is named";
    EXPECT_GT(LiveEnemies() + int(game::EnemySpawnManager::Instance()->enemies.size()), 0) << "the waves come";
    EXPECT_EQ(ModelGamePlay::PlayerLevel.Value(), 0) << "no levels";
    EXPECT_TRUE(game.Shown(game.Ui().PageGame)) << "the run goes on";
}

// --- a data folder that stops taking writes -------------------------------------------------------

class RefusedWrites : public ::testing::TestWithParam<FrameStep> {};

// The start of a run stores the bonuses it reads, but the folder refuses the write (as a full or
// read-only disk does; here a folder stands where the file goes). Five minutes of play try the
// write again about once a second, not at every frame; once the folder takes writes again, the
// settings are written within a second.
TEST_P(RefusedWrites, AreTriedAgainAboutOnceASecond) {
    ShippedGameOptions o;
    o.step = GetParam();
    ShippedGame game(o);
    game.Launch();
    const fs::path file = game.DataDir() / vk::Settings::kFileName;
    ASSERT_TRUE(fs::exists(file));
    fs::remove(file);
    fs::create_directories(file / "blocker");
    vk::test::WriteAttempts attempts(game.DataDir(), vk::Settings::kFileName);
    ASSERT_TRUE(attempts.Watching());
    game.AnswerCardMenus();
    game.StartRun();
    game.RunForUnscaled(300.0);
    EXPECT_GE(attempts.Count(), 250);
    EXPECT_LE(attempts.Count(), 302) << "300 s of play";
    EXPECT_EQ(game.Log().Count("Settings not saved"), 1);

    fs::remove_all(file);
    game.RunForUnscaled(1.1);
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(ReadJson(file).contains(Keys::iAddPlayerHealth)) << "what the run stored is written";
}

INSTANTIATE_TEST_SUITE_P(Steps, RefusedWrites, ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName);

}  // namespace
