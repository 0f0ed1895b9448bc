/*
 * Checks how text tables are found, merged and looked up, and how the language is chosen. The
 * fixture writes two small tables into a temporary folder and clears the locale variables, so each
 * test opens that folder with a known environment. Lookup problems are observed through captured
 * log counts. The last test leaves the fixture aside and opens the real tables in the source tree,
 * comparing the keys of each language.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Localisation.h"
#include "support/TempDir.h"

using namespace vk;
namespace fs = std::filesystem;

namespace {

// The environment belongs to the whole process, so the old values are saved here and put back by
// the destructor for the tests that follow.
class LocalisationTest : public ::testing::Test {
protected:
    LocalisationTest() {
        Write("zh-Hans.json", R"({"wRifle": "步枪", "only_zh": "仅"})");
        Write("en.json", R"({"wRifle": "Rifle"})");
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* old = std::getenv(v)) saved.emplace_back(v, old);
            unsetenv(v);
        }
    }
    ~LocalisationTest() override {
        // Clearing all four first keeps a variable that was unset before the test unset after it;
        // saved holds just those that had a value.
        for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(v);
        for (auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // following Open reads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.File(name)) << text; }
    Localisation loc;
    test::TempDir dir;
    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(LocalisationTest, LanguageComesFromTheSettingThenTheEnvironmentThenTheDefault) {
    struct Case {
        const char* preferred;
        const char* lang;
        const char* language;
        const char* expected;
        std::string rifle;
    };
    // The fixture has tables for en and zh-Hans. In "fr:zh_CN" the first choice has no table, so
    // the second is taken, ahead of LANG. With "de" and "fr_FR" nothing matches and the default
    // zh-Hans is used.
    const Case cases[] = {
        {"en", "zh_CN.UTF-8", nullptr, "en", "Rifle"},
        {"", "en_GB.UTF-8", nullptr, "en", "Rifle"},
        {"", "zh_CN.UTF-8", nullptr, "zh-Hans", "步枪"},
        {"", "en_US.UTF-8", "fr:zh_CN", "zh-Hans", "步枪"},   // LANGUAGE lists choices first
        {"", "C.UTF-8", nullptr, "zh-Hans", "步枪"},
        {"de", "fr_FR", nullptr, "zh-Hans", "步枪"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.preferred) + " / " + c.lang);
        setenv("LANG", c.lang, 1);
        // LANGUAGE has to be removed when a case has none, or the value from the fourth case would
        // carry over into the later ones.
        if (c.language) setenv("LANGUAGE", c.language, 1);
        else unsetenv("LANGUAGE");
        ASSERT_TRUE(loc.Open(dir.Path(), c.preferred));
        EXPECT_EQ(loc.Language(), c.expected);
        EXPECT_EQ(loc.Get("wRifle"), c.rifle);
    }
}

TEST_F(LocalisationTest, MissingKeyGivesTheKeyAndWarnsOncePerKey) {
    loc.Open(dir.Path(), "en");
    LogCapture log;
    EXPECT_EQ(loc.Get("only_zh"), "only_zh");
    EXPECT_EQ(loc.Get("only_zh"), "only_zh");
    EXPECT_EQ(loc.Get("other"), "other");
    // Three lookups missed but they named two different keys, so there are two warnings.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
    ASSERT_TRUE(loc.SetLanguage("zh-Hans"));
    EXPECT_EQ(loc.Get("only_zh"), "仅");
    EXPECT_FALSE(loc.SetLanguage("xx"));
}

TEST_F(LocalisationTest, MalformedTableIsSkippedAndTheOthersLoad) {
    // Two kinds of damage: here valid JSON with a number where a text belongs, below a file cut
    // off inside a string. Each costs one error, and neither name becomes a language.
    Write("broken.json", R"({"a": 1})");
    Write("cut.json", R"({"a": ")");
    LogCapture log;
    ASSERT_TRUE(loc.Open(dir.Path(), "en"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"en", "zh-Hans"}));
}

TEST_F(LocalisationTest, PartTablesJoinTheirLanguage) {
    // This name sorts before "en.json" because 'c' comes before 'j', so its "Long Rifle" is read
    // first and then replaced.
    Write("en.cards.json", R"({"card": "Card", "wRifle": "Long Rifle"})");
    LogCapture log;
    ASSERT_TRUE(loc.Open(dir.Path(), "en"));
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"en", "zh-Hans"}));
    EXPECT_EQ(loc.Get("card"), "Card");
    // A key given twice is reported; the later file in name order ("en.json") wins.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(loc.Get("wRifle"), "Rifle");
}

// The game's own tables: every language has the same keys, and every text is a string.
TEST(GameTexts, TablesParseAndShareTheirKeys) {
    const fs::path dir = fs::path(VARKOTH_SOURCE_DIR) / "content" / "texts";
    Localisation loc;
    LogCapture log;
    ASSERT_TRUE(loc.Open(dir, "en"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& file : fs::directory_iterator(dir)) {
        const std::string stem = file.path().stem().string();
        std::ifstream in(file.path());
        const nlohmann::json table = nlohmann::json::parse(in);
        // Cutting at the first dot puts part tables with their language: "en.cards" counts as
        // "en". A stem without a dot is taken whole.
        for (auto& [k, v] : table.items()) keys[stem.substr(0, stem.find('.'))].insert(k);
    }
    // Both entries must exist before the comparison below, since keys["zh-Hans"] would otherwise
    // create an empty set and compare against that.
    ASSERT_TRUE(keys.count("zh-Hans"));
    ASSERT_TRUE(keys.count("en"));
    for (auto& [language, set] : keys) EXPECT_EQ(set, keys["zh-Hans"]) << language;
    EXPECT_EQ(loc.Get("wRifle"), "Rifle");
}

}  // namespace
