/*
 * Builds one key-to-text map per language from a folder of JSON files, picks the current language,
 * and answers lookups from that language's map alone. Open must run first: it fills the maps that
 * SetLanguage, Get and LanguageForLocale consult. Until then lookups give back their keys. Get
 * also records the keys it has warned about, so it changes state where Has does not.
 */
#include "engine/services/Localisation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace vk {

namespace fs = std::filesystem;

Localisation& Localisation::Instance() {
    static Localisation l;
    return l;
}

bool Localisation::Open(const fs::path& dir, const std::string& preferred) {
    // A second Open starts afresh: the old tables go, and a key that was already reported missing
    // can be reported once more.
    tables_.clear();
    warned_.clear();
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop ends and
    // the error is logged below.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) log::Error("Cannot read the text tables in " + dir.string() + ": " + ec.message());
    // Directory order is unspecified, so sorting fixes which file wins a repeated key.
    // "en.cards.json" sorts before "en.json", so the text in "en.json" is the one kept.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Texts are gathered here first, so a file that turns out bad halfway adds nothing to
        // tables_.
        std::map<std::string, std::string> table;
        try {
            nlohmann::json j = nlohmann::json::parse(text.str());
            if (!j.is_object()) throw std::runtime_error("not an object of texts");
            for (auto& [key, value] : j.items()) {
                if (!value.is_string()) throw std::runtime_error("the text of \"" + key + "\" is not a string");
                table[key] = value.get<std::string>();
            }
        } catch (const std::exception& e) {
            log::Error("Text table " + file.string() + " skipped: " + e.what());
            continue;
        }
        // "en.json" and "en.cards.json" both hold English texts: the language is the name up to the
        // first dot, so each part of the game can keep its own table.
        const std::string stem = file.stem().string();
        // The stem of "en.cards.json" is "en.cards", cut to "en". Without a dot, find gives npos
        // and the whole stem is the language.
        auto& merged = tables_[stem.substr(0, stem.find('.'))];
        for (auto& [key, value] : table) {
            if (merged.count(key)) log::Warning("Text table " + file.string() + " repeats the key \"" + key + "\"");
            merged[key] = std::move(value);
        }
    }

    std::string chosen;
    if (!preferred.empty()) {
        if (tables_.count(preferred)) chosen = preferred;
        else log::Warning("No text table for the language \"" + preferred + "\"");
    }
    if (chosen.empty()) {
        for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(var);
            if (!value || !*value) continue;
            // LANGUAGE may list several, "zh_CN:en".
            std::stringstream list(value);
            std::string one;
            while (chosen.empty() && std::getline(list, one, ':')) chosen = LanguageForLocale(one);
            // Only LANGUAGE passes the search on when none of its entries fits. Another variable
            // that is set but fits no table ends it: with LC_ALL=fr_FR and no French table, LANG
            // is not looked at and the default is used.
            if (!chosen.empty() || std::string(var) != "LANGUAGE") break;
        }
    }
    if (chosen.empty()) chosen = kDefaultLanguage;
    // Set even when no table exists for it, in which case Get returns keys.
    language_ = chosen;
    if (tables_.empty()) {
        log::Error("No text tables in " + dir.string());
        return false;
    }
    if (!tables_.count(language_)) log::Error("No text table for the language \"" + language_ + "\"");
    return true;
}

bool Localisation::SetLanguage(const std::string& language) {
    if (!tables_.count(language)) {
        log::Warning("No text table for the language \"" + language + "\"");
        return false;
    }
    language_ = language;
    return true;
}

std::vector<std::string> Localisation::Languages() const {
    std::vector<std::string> out;
    for (auto& [name, table] : tables_) out.push_back(name);
    return out;
}

std::string Localisation::LanguageForLocale(const std::string& locale) const {
    // "zh_CN.UTF-8@x" -> language "zh", region "cn"
    std::string base = locale.substr(0, locale.find_first_of(".@"));
    std::string lower;
    for (char c : base) lower += char(std::tolower((unsigned char)c));
    std::string language = lower.substr(0, lower.find_first_of("_-"));
    // The "C" and "POSIX" locales name no language, so they ask for no table.
    if (language.empty() || language == "c" || language == "posix") return {};
    // An exact, case-sensitive match comes before any reduction, so a table named for a region is
    // preferred to the plain language's.
    if (tables_.count(base)) return base;
    if (language == "zh") {
        // "zh_TW.UTF-8" becomes "zh_tw" and asks for zh-Hant. Without that table it still gets
        // zh-Hans rather than nothing.
        bool traditional = lower.find("hant") != std::string::npos || lower.find("_tw") != std::string::npos ||
                           lower.find("_hk") != std::string::npos || lower.find("_mo") != std::string::npos;
        if (traditional && tables_.count("zh-Hant")) return "zh-Hant";
        if (tables_.count("zh-Hans")) return "zh-Hans";
    }
    if (tables_.count(language)) return language;
    return {};
}

std::string Localisation::Get(const std::string& key) {
    auto table = tables_.find(language_);
    if (table != tables_.end()) {
        auto it = table->second.find(key);
        if (it != table->second.end()) return it->second;
    }
    // insert reports true only for a key not yet in the set. The set is shared by the languages,
    // so switching language does not repeat a warning.
    if (warned_.insert(key).second) log::Warning("No text for the key \"" + key + "\" in " + language_);
    return key;
}

bool Localisation::Has(const std::string& key) const {
    auto table = tables_.find(language_);
    return table != tables_.end() && table->second.count(key) > 0;
}

}  // namespace vk
