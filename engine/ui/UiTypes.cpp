/*
 * Converts the nine alignments to fractions of a box and hexadecimal colour text to channel
 * values.
 */
#include "engine/ui/UiTypes.h"

namespace vk {

glm::vec2 AlignmentFraction(Alignment a) {
    int i = static_cast<int>(a);
    // Relies on the enum's row-by-row order: MiddleRight is 5, so column 2 and row 1 give (1,
    // 0.5).
    return {0.5f * float(i % 3), 1.0f - 0.5f * float(i / 3)};
}

std::optional<Color> ParseHexColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Two digits make one channel, so "80" gives 128 / 255. Without a fourth pair alpha stays 1.
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[k] = float(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace vk
