/*
 * Turns localisation keys, numbers, times and colours into display text, and raw content into text
 * fit for a log line. Integers share one helper that pads and signs them, and the short K to T
 * forms share another that rounds to one decimal. Both build their result from decimal digits, so
 * the rounding does not hang on how a float is stored. Nothing here keeps state between calls.
 */
#include "game/core/TextUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/services/Localisation.h"

namespace game {
namespace {

// An integer written with at least `width` digits, the sign in front ("-05" for -5, width 2).
std::string Digits(long long value, int width) {
    // The cast comes before the minus because the lowest long long has no positive counterpart;
    // unsigned negation wraps to the right magnitude for it too.
    const std::string digits = std::to_string(value < 0 ? -(unsigned long long)value : (unsigned long long)value);
    std::string text;
    if (value < 0) text.push_back('-');
    if (int(digits.size()) < width) text.append(size_t(width) - digits.size(), '0');
    text.append(digits);
    return text;
}

// A single-precision value with one decimal. The value is first taken to 7 significant digits
// (the precision of a float), then rounded to one decimal with halves away from zero, so 1.55
// reads 1.6 although its nearest float lies just below it.
std::string OneDecimal(float value) {
    // Infinities and NaN have to leave here: their printed forms hold no exponent for the parsing
    // below to find.
    if (value == 0.0f || !std::isfinite(value)) return "0.0";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", double(std::fabs(value)));
    // buffer: d.dddddde[+-]xx
    long long mantissa = 0;
    // For 1.55 the buffer is "1.550000e+00": mantissa 1550000, exponent 0, shift -5. Dividing by
    // 100000 gives 15 with remainder 50000, and twice that reaches the divisor, so tenths becomes
    // 16 and the text "1.6".
    for (const char* p = buffer; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa = mantissa * 10 + (*p - '0');
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // value * 10 = mantissa * 10^shift
    const int shift = exponent - 6 + 1;
    long long tenths = 0;
    if (shift >= 0) {
        tenths = mantissa;
        for (int i = 0; i < shift; ++i) tenths *= 10;
    } else if (shift > -8) {
        // A shift of -8 or lower skips this and leaves 0 tenths, since a seven-digit mantissa over
        // 10^8 is below 0.1 and would round to nothing.
        long long divisor = 1;
        for (int i = 0; i < -shift; ++i) divisor *= 10;
        tenths = mantissa / divisor + (2 * (mantissa % divisor) >= divisor ? 1 : 0);
    }
    std::string text(value < 0 ? "-" : "");
    text.append(std::to_string(tenths / 10)).append(".").append(std::to_string(tenths % 10));
    return text;
}

}  // namespace

std::string TextUtils::Loc(const std::string& s) { return vk::Localisation::Instance().Get(s); }

// The translation is upper-cased, not the key, so the lookup still gets the key as written.
std::string TextUtils::LocUpper(const std::string& s) {
    std::string text = Loc(s);
    // Only ASCII letters change; the bytes of other characters are left alone.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c < 128 ? char(std::toupper(c)) : char(c); });
    return text;
}

std::string TextUtils::Comma(std::int64_t num) {
    const std::string digits = Digits(num, 1);
    const size_t first = num < 0 ? 1 : 0;
    std::string text(digits, 0, first);
    for (size_t i = first; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits remains. The first digit is exempt, so
        // -123456 gives "-123,456" with no comma after the sign.
        if (i > first && (digits.size() - i) % 3 == 0) text.push_back(',');
        text.push_back(digits[i]);
    }
    return text;
}

// Minutes do not roll over into hours: 3675 gives "61:15".
std::string TextUtils::SecToTime(int sec) { return Digits(sec / 60, 1) + ":" + Digits(sec % 60, 2); }

std::string TextUtils::Parse(std::int64_t num) {
    if (num < 1000 || num == std::numeric_limits<std::int64_t>::max()) return std::to_string(num);
    struct Step {
        std::int64_t limit;
        float divisor;
        const char* suffix;
    };
    static constexpr Step kSteps[] = {
        {1'000'000, 1e3f, "K"},
        {1'000'000'000, 1e6f, "M"},
        {1'000'000'000'000, 1e9f, "B"},
    };
    // The first limit above the number wins, so the steps must stay in ascending order. 2345678 is
    // past the K limit but under the M one, and reads "2.3M".
    for (const Step& s : kSteps)
        if (num < s.limit) return OneDecimal(float(num) / s.divisor) + s.suffix;
    return OneDecimal(float(num) / 1e12f) + "T";
}

std::string TextUtils::Color(const std::string& text, const glm::vec4& color) {
    // Clamping keeps each channel within two hex digits, so the six digits and the terminator fit
    // the buffer. 0.5 becomes 128, written 80.
    auto channel = [](float c) { return int(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return "<color=#" + std::string(hex) + ">" + text + "</color>";
}

std::string TextUtils::Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, bytes from 128 up are negative and would pass the test for control
        // characters below; unsigned, they are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(c));
                    out += hex;
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

}  // namespace game
