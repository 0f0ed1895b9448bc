#pragma once
// Text helpers: localised texts, digit grouping, times, short number forms and colour tags.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace game {

struct TextUtils {
    // The translation of a localisation key (the key itself when it has none).
    static std::string Loc(const std::string& s);
    static std::string LocUpper(const std::string& s);
    // Digits grouped by thousands with commas, no decimals: 1234567 -> "1,234,567".
    static std::string Comma(std::int64_t num);
    // Minutes and two-digit seconds: 75 -> "1:15".
    static std::string SecToTime(int sec);
    // Short form with one decimal: 999 -> "999", 1500 -> "1.5K", then M, B and T. Numbers below
    // 1000 (all negative ones included) and the largest 64-bit value are written in full.
    static std::string Parse(std::int64_t num);
    // "<color=#RRGGBB>text</color>" with the colour's red, green and blue (0..1, alpha ignored).
    static std::string Color(const std::string& text, const glm::vec4& color);
    // The text with its control characters written out ("\r", "\n", "\t", "\x1b") and its
    // backslashes doubled, for log lines that quote content: a stray carriage return shows.
    static std::string Escaped(std::string_view text);
};

}  // namespace game
