// One language from the first screen to the battle: with the language chosen at start-up, every
// label of the opening (page, privacy dialog, login) and of the battle's interface is in it, the
// terms accepted and the login made by taps on the way; and every text a player sees on the way
// through a run (the quality selector's names, the card menus, the end pages, the advert pages) is
// made of that language's text tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenes/opening.h"
#include "engine/core/ContentDir.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "game/core/ModelGamePlay.h"
#include "game/platform/SDKManager.h"
#include "game/ui/UIButtonSelector.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIOptions.h"
#include "support/ShippedGame.h"

namespace {

struct LanguageCase {
    const char* language;
    const char* login;   // the login button's label
};

// Labels the game fixes as they are in every language: the game's name.
bool Literal(const std::string& text) { return text == "VARKOTH"; }

// The pieces of text of one language's tables (content/texts/<language>*.json), longest first; a
// table entry written over several lines gives each line as a piece.
std::vector<std::string> TablePieces(const std::string& language) {
    std::set<std::string> pieces;
    for (const auto& file : std::filesystem::directory_iterator(vk::ContentDir() + "/texts")) {
        const std::string name = file.path().filename().string();
        if (name != language + ".json" && name.rfind(language + ".", 0) != 0) continue;
        std::ifstream in(file.path());
        const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
        EXPECT_TRUE(table.is_object()) << name;
        if (!table.is_object()) continue;
        for (const auto& [key, value] : table.items()) {
            if (!value.is_string()) continue;
            const std::string text = std::regex_replace(value.get<std::string>(), std::regex(R"(\\n)"), "\n");
            size_t from = 0;
            for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
                pieces.insert(text.substr(from, at - from));
            pieces.insert(text.substr(from));
        }
    }
    pieces.erase("");
    std::vector<std::string> out(pieces.begin(), pieces.end());
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return out;
}

// What is left of a shown text once the table's pieces, the colour tags, numbers, signs and the
// price mark ("X" before a number) are taken out: nothing, for a text made from the tables.
std::string NotFromTheTables(std::string text, const std::vector<std::string>& pieces) {
    text = std::regex_replace(text, std::regex("<[^>]*>"), "");
    for (const std::string& piece : pieces)
        for (size_t at; (at = text.find(piece)) != std::string::npos;) text.replace(at, piece.size(), "\n");
    text = std::regex_replace(text, std::regex("X(?=[0-9])"), "");
    return std::regex_replace(text, std::regex(R"([0-9\s+\-%./:,()]+)"), "");
}

bool HasCjk(const std::string& text) {
    for (char32_t c : vk::ui::DecodeUtf8(text))
        if (c >= 0x3000) return true;
    return false;
}

// A run of three lower-case Latin letters: English words.
bool HasEnglishWord(const std::string& text) {
    int run = 0;
    for (char c : text) {
        run = (c >= 'a' && c <= 'z') ? run + 1 : 0;
        if (run >= 3) return true;
    }
    return false;
}

class OneLanguage : public ::testing::TestWithParam<LanguageCase> {
protected:
    OneLanguage() : app({.language = GetParam().language, .consentStored = false}) {}

    // Every label of the scene, shown or not.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (vk::Text* t : vk::FindObjectsOfType<vk::Text>(true))
            if (!t->text.empty()) out.push_back(t->text);
        return out;
    }
    void ExpectAllInTheLanguage(const std::vector<std::string>& labels, const char* scene) {
        const bool english = std::string(GetParam().language) == "en";
        const auto pieces = TablePieces(GetParam().language);
        for (const std::string& text : labels) {
            EXPECT_EQ(NotFromTheTables(text, pieces), "") << scene << ": \"" << text << "\" is not from the tables";
            if (Literal(text)) continue;
            if (english) EXPECT_FALSE(HasCjk(text)) << scene << ": \"" << text << "\" is not English";
            else EXPECT_FALSE(HasEnglishWord(text)) << scene << ": \"" << text << "\" is not Chinese";
        }
    }

    vk::test::ShippedGame app;
};

TEST_P(OneLanguage, TheOpeningAndTheBattleSpeakTheLanguageChosenAtStart) {
    app.Start();
    EXPECT_EQ(vk::Localisation::Instance().Language(), GetParam().language);
    app.RunFor(0.5, 0.05f);
    const auto opening = Labels();
    EXPECT_GE(opening.size(), 7u) << "title, tagline, login, heading, terms, accept, decline";
    EXPECT_NE(std::find(opening.begin(), opening.end(), GetParam().login), opening.end());
    ExpectAllInTheLanguage(opening, "opening");

    app.AcceptTermsAndLogIn();
    app.ReachStartPage();
    const auto battle = Labels();
    EXPECT_GE(battle.size(), 20u);
    ExpectAllInTheLanguage(battle, "battle");
}

// The advert stand-in's title is the advertised app's name from the platform configuration: the
// advert's own content, as a network's advert would be, not a text of the game.
bool AdvertTitle(const vk::Text& text) {
    const vk::Transform* parent = text.transform().Parent();
    return text.gameObject().Name() == "Title" && parent && !parent->Parent() &&
           parent->gameObject().Name().find("Advert") != std::string::npos;
}

// The texts shown now, over every canvas (advert pages included).
std::vector<std::string> ShownTexts() {
    std::vector<std::string> out;
    for (vk::Text* t : vk::FindObjectsOfType<vk::Text>())
        if (!t->text.empty() && t->color.a > 0.0f && t->IsActiveAndEnabled() && !AdvertTitle(*t))
            out.push_back(t->text);
    return out;
}

using TablesOnly = ::testing::TestWithParam<LanguageCase>;

TEST_P(TablesOnly, EveryTextSeenThroughARunComesFromTheTables) {
    vk::test::ShippedGameOptions options;
    options.language = GetParam().language;
    options.consentStored = false;
    vk::test::ShippedGame game(options);
    game.Start();
    const auto pieces = TablePieces(GetParam().language);
    std::vector<std::string> missing;
    auto look = [&](const char* where) {
        const auto shown = ShownTexts();
        EXPECT_GE(shown.size(), 2u) << where << ": texts are shown";
        for (const std::string& text : shown)
            if (!NotFromTheTables(text, pieces).empty()) missing.push_back(std::string(where) + ": \"" + text + "\"");
    };

    // The opening, the privacy dialog, the login and the splash advert.
    game.RunFrames(30);
    look("opening");
    game.AcceptTermsAndLogIn();
    ASSERT_TRUE(game.RunUntil([&] { return vk::GameObject::Find("Splash Advert"); }, 900)) << "the splash advert";
    game.RunFrames(5);
    look("splash advert");
    game.ReachStartPage();
    look("start page");

    // The options: the quality selector through all its levels.
    game::UIManager& ui = game.Ui();
    game.Tap(ui.sBtnOption);
    game.RunFrames(20);
    auto* options_ = game.Engine().FindObjectOfType<game::UIOptions>();
    ASSERT_NE(options_, nullptr);
    for (int level = 0; level < 4; ++level) {
        game.Tap(options_->buttonQuality);
        look("options");
    }
    game.Tap(ui.BtnOptionClose);

    // A run: the game page, a card menu, the pause page, the defeat page and its advert.
    game.StartRun();
    game.RunFor(1.0);
    look("game page");
    game::ModelGamePlay::PlayerLevel.SetValue(game::ModelGamePlay::PlayerLevel.Value() + 1);
    ASSERT_TRUE(game.RunUntil([&] { return game.CardMenuOpen(); }, 120));
    game.RunFrames(20);
    look("card menu");
    game.TakeCard(0);
    game.Tap(ui.BtnPause);
    game.RunFrames(20);
    look("pause page");
    game.Tap(ui.BtnResume);
    game::ModelGamePlay::PlayerHealth.SetValue(0);
    ASSERT_TRUE(game.RunUntil([&] { return vk::test::ShippedGame::Shown(ui.PageFail); }, 120));
    ASSERT_TRUE(game.RunUntil([&] { return game::SDKManager::Instance().IsRewardVideoReady(); }, 1200));
    game.RunFrames(20);
    look("defeat page");
    game.Tap(ui.BtnFailAds);
    ASSERT_TRUE(game.RunUntil([&] { return vk::GameObject::Find("Rewarded Video Advert"); }, 300));
    game.RunFrames(5);
    look("rewarded video advert");

    for (const std::string& m : missing) ADD_FAILURE() << m << " is not from the " << GetParam().language << " tables";
}

INSTANTIATE_TEST_SUITE_P(Languages, OneLanguage,
                         ::testing::Values(LanguageCase{"en", "LOG IN"}, LanguageCase{"zh-Hans", "登录"}),
                         [](const auto& info) {
                             std::string name = info.param.language;
                             return name == "zh-Hans" ? std::string("zhHans") : name;
                         });

INSTANTIATE_TEST_SUITE_P(Languages, TablesOnly,
                         ::testing::Values(LanguageCase{"en", "LOG IN"}, LanguageCase{"zh-Hans", "登录"}),
                         [](const auto& info) {
                             std::string name = info.param.language;
                             return name == "zh-Hans" ? std::string("zhHans") : name;
                         });

}  // namespace
