// One language from the first screen to the battle: with the language chosen at start-up, every
// label of the opening (page, privacy dialog, login) and of the battle's interface is in it, the
// terms accepted and the login made by taps on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/Localisation.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "support/ShippedGame.h"

namespace {

struct LanguageCase {
    const char* language;
    const char* login;   // the login button's label
};

// Labels the game fixes as they are in every language: the game's name and the quality names.
bool Literal(const std::string& text) {
    for (const char* fixed : {"VARKOTH", "LOW", "MEDIUM", "HIGH", "ULTRA"})
        if (text == fixed) return true;
    return false;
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
        for (const std::string& text : labels) {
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

INSTANTIATE_TEST_SUITE_P(Languages, OneLanguage,
                         ::testing::Values(LanguageCase{"en", "LOG IN"}, LanguageCase{"zh-Hans", "登录"}),
                         [](const auto& info) {
                             std::string name = info.param.language;
                             return name == "zh-Hans" ? std::string("zhHans") : name;
                         });

}  // namespace
