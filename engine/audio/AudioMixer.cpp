/*
 * Keeps a flat list of volume groups, each pointing at its parent by index, and turns their
 * decibels into one linear factor for a sound. Volumes are set through a group's exposed
 * parameter, while gains are looked up by group name and multiplied up the parent chain. Nothing
 * is cached, so a changed volume counts from the next gain lookup.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vk {

AudioMixer::AudioMixer() {
    // Master must stay at index 0: the other groups name it as parent 0, and ChainGain falls back
    // to that index.
    groups_.push_back({std::string(kMaster), "", -1});
    groups_.push_back({std::string(kMusic), "Music Volume", 0});
    groups_.push_back({std::string(kOverlayMusic), "Overlay Music Volume", 0});
    groups_.push_back({std::string(kSoundFx), "Sound FX Volume", 0});
    groups_.push_back({std::string(kUi), "UI Volume", 0});
    groups_.push_back({std::string(kEnv), "Env Volume", 0});
}

int AudioMixer::Index(std::string_view group) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == group) return int(i);
    return -1;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    // Master's own parameter is empty, so an empty name would otherwise match it.
    if (parameter.empty()) return false;
    for (Group& g : groups_) {
        if (g.parameter != parameter) continue;
        if (!std::isfinite(decibels)) {
            log::Error("Mixer parameter \"" + g.parameter + "\" set to a value that is not a number");
            return false;
        }
        g.decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
        return true;
    }
    return false;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    if (parameter.empty()) return false;
    for (const Group& g : groups_)
        if (g.parameter == parameter) {
            decibels = g.decibels;
            return true;
        }
    return false;
}

float AudioMixer::ChainGain(std::string_view group) const {
    float gain = 1.0f;
    // Music at -20 dB under Master at -20 dB gives 0.1 * 0.1 = 0.01.
    for (int i = std::max(0, Index(group)); i >= 0; i = groups_[size_t(i)].parent)
        gain *= DecibelsToLinear(groups_[size_t(i)].decibels);
    return gain;
}

float AudioMixer::DecibelsToLinear(float decibels) {
    // The floor gives exactly 0, where the formula would still leave 0.0001.
    if (decibels <= kMinDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace vk
