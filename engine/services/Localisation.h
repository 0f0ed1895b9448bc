#pragma once
// Localised texts by key, from JSON tables in content/texts ("zh-Hans.json", "en.json": an object
// of key -> text; "en.<part>.json" adds more English texts to the same language). The language is the one asked for (a setting) when it has
// a table, else the one the environment names (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), else
// Simplified Chinese. A missing key gives the key itself and logs one warning per key.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vk {

class Localisation {
public:
    static constexpr const char* kDefaultLanguage = "zh-Hans";

    static Localisation& Instance();

    // Reads every "<language>.json" and "<language>.<part>.json" in `dir` (a malformed table is logged and skipped) and
    // chooses the language: `preferred` when it has a table, else the environment's, else the
    // default. Returns false when no table could be read.
    bool Open(const std::filesystem::path& dir, const std::string& preferred = "");
    // Switches to a language that has a table; false (logged) otherwise.
    bool SetLanguage(const std::string& language);
    const std::string& Language() const { return language_; }
    std::vector<std::string> Languages() const;

    // The text of `key` in the current language, or the key itself.
    std::string Get(const std::string& key);
    bool Has(const std::string& key) const;

    // The table that a locale name such as "zh_CN.UTF-8" or "en_GB" asks for, or "" when none fits.
    std::string LanguageForLocale(const std::string& locale) const;

private:
    std::map<std::string, std::map<std::string, std::string>> tables_;
    std::string language_ = kDefaultLanguage;
    std::set<std::string> warned_;
};

}  // namespace vk
