#pragma once
// Haptic feedback: short named patterns played as gamepad rumble. With no gamepad open, with a
// gamepad without rumble, or with SDL not started at all, a pattern plays nothing. The enabled
// switch is the player's haptic option. Lives for the process; main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vk {

enum class HapticPattern {
    None,
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

// One rumble: motor strengths 0..1 and a length.
struct Rumble {
    float lowFrequency = 0.0f;
    float highFrequency = 0.0f;
    int milliseconds = 0;
};

class Haptics {
public:
    // Plays a rumble; returns whether a device took it.
    using Output = std::function<bool(const Rumble&)>;

    static Haptics& Instance();

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool Enabled() const { return enabled_; }

    // Plays the pattern when enabled; None plays nothing. Returns whether a rumble was played.
    bool Play(HapticPattern pattern);

    static Rumble RumbleOf(HapticPattern pattern);
    // Pattern by name as authored on widgets ("LightImpact", "none"); nullopt for unknown names.
    static std::optional<HapticPattern> PatternFromName(std::string_view name);

    // Where rumbles go; the default is the first open SDL game controller. Tests put a recorder
    // here; an empty function puts the default back.
    void SetOutput(Output output);

private:
    bool enabled_ = true;
    Output output_;
};

}  // namespace vk
