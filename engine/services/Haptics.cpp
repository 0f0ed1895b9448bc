/*
 * Turns a named haptic pattern into a two-motor rumble and plays it. Play looks the strengths and
 * length up in one constant table, then gives them to the installed output or, without one, to a
 * game controller through SDL. The same table serves the lookup by name, so a new pattern needs a
 * single row.
 */
#include "engine/services/Haptics.h"

#include <SDL.h>
#include <algorithm>
#include <array>

namespace vk {

namespace {

struct Named {
    std::string_view name;
    HapticPattern pattern;
    Rumble rumble;
};

// Motor strengths and lengths per pattern: impacts get heavier down the list, notifications are
// longer.
constexpr std::array<Named, 10> kPatterns{{
    {"None", HapticPattern::None, {0.0f, 0.0f, 0}},
    {"Selection", HapticPattern::Selection, {0.0f, 0.35f, 25}},
    {"Success", HapticPattern::Success, {0.3f, 0.6f, 120}},
    {"Warning", HapticPattern::Warning, {0.5f, 0.7f, 160}},
    {"Failure", HapticPattern::Failure, {0.8f, 0.9f, 220}},
    {"LightImpact", HapticPattern::LightImpact, {0.2f, 0.4f, 40}},
    {"MediumImpact", HapticPattern::MediumImpact, {0.45f, 0.6f, 60}},
    {"HeavyImpact", HapticPattern::HeavyImpact, {0.9f, 1.0f, 90}},
    {"RigidImpact", HapticPattern::RigidImpact, {0.3f, 0.9f, 30}},
    {"SoftImpact", HapticPattern::SoftImpact, {0.5f, 0.2f, 70}},
}};

// The size test comes first because std::equal reads as many characters of b as a has. The casts
// matter: tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
           });
}

// Scales to SDL's 16-bit range, cutting off the fraction: 0.35 gives 22937. Without the clamp, a
// strength above 1 would not fit the type.
Uint16 Strength(float s) { return Uint16(std::clamp(s, 0.0f, 1.0f) * 65535.0f); }

// The first open game controller that can rumble. SDL is never started from here: without the
// game-controller subsystem running there is nothing to find.
bool RumbleOnController(const Rumble& r) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return false;
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // SDL finds only controllers that are already open this way; others come back null and are
        // skipped.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (!pad || !SDL_GameControllerHasRumble(pad)) continue;
        // SDL returns 0 on success. The first capable controller decides the result; later ones
        // are not tried if it fails.
        return SDL_GameControllerRumble(pad, Strength(r.lowFrequency), Strength(r.highFrequency),
                                        Uint32(r.milliseconds)) == 0;
    }
    return false;
}

}  // namespace

Haptics& Haptics::Instance() {
    static Haptics h;
    return h;
}

// False means nothing was played: disabled, None, or a failed output. An installed output replaces
// the controller entirely, with no fallback when it returns false.
bool Haptics::Play(HapticPattern pattern) {
    if (!enabled_ || pattern == HapticPattern::None) return false;
    Rumble r = RumbleOf(pattern);
    return output_ ? output_(r) : RumbleOnController(r);
}

// A pattern without a row gets a default-constructed Rumble.
Rumble Haptics::RumbleOf(HapticPattern pattern) {
    for (const Named& n : kPatterns)
        if (n.pattern == pattern) return n.rumble;
    return {};
}

// "heavyimpact" finds HeavyImpact. "None" is a valid name too, so only an unknown one gives
// nullopt.
std::optional<HapticPattern> Haptics::PatternFromName(std::string_view name) {
    for (const Named& n : kPatterns)
        if (EqualsIgnoringCase(n.name, name)) return n.pattern;
    return std::nullopt;
}

// Passing an empty function brings the controller back into use.
void Haptics::SetOutput(Output output) { output_ = std::move(output); }

}  // namespace vk
