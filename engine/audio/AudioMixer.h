#pragma once
// The mixer: output groups in a tree under Master, each with a volume in decibels, and the
// exposed parameters that the game sets by name. A source routed to a group is heard at its own
// volume times the linear gains of its group and every group above it.
//
//   Master ── Music          "Music Volume"
//          ├─ Overlay Music  "Overlay Music Volume"
//          ├─ Sound FX       "Sound FX Volume"
//          ├─ UI             "UI Volume"
//          └─ Env            "Env Volume"
#include <string>
#include <string_view>
#include <vector>

namespace vk {

class AudioMixer {
public:
    static constexpr std::string_view kMaster = "Master";
    static constexpr std::string_view kMusic = "Music";
    static constexpr std::string_view kOverlayMusic = "Overlay Music";
    static constexpr std::string_view kSoundFx = "Sound FX";
    static constexpr std::string_view kUi = "UI";
    static constexpr std::string_view kEnv = "Env";

    // Decibel range of a group's volume; at the floor a group is silent.
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    AudioMixer();

    // Exposed parameters by name, in decibels. Setting clamps to the range above; both return
    // false (and change nothing) for an unknown name, and SetFloat also for a value that is not
    // a number.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;

    bool HasGroup(std::string_view group) const { return Index(group) >= 0; }
    // Product of the linear gains from the group up to Master; an unknown group counts as Master.
    float ChainGain(std::string_view group) const;

    static float DecibelsToLinear(float decibels);

private:
    struct Group {
        std::string name;
        std::string parameter;   // exposed volume parameter, empty for none
        int parent;              // -1 for Master
        float decibels = 0.0f;
    };
    int Index(std::string_view group) const;

    std::vector<Group> groups_;
};

}  // namespace vk
