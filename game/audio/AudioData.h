#pragma once
// Sound descriptions: the clips a sound may play and the ranges every playing draws its own
// volume, pitch and start delay from, with optional fades. Descriptions are shared assets (held
// by std::shared_ptr): the sound table, interface widgets and the units playing them all point
// at the same one. AudioCategory is a named catalogue of them.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"

namespace game {

class AudioUnit;

struct AudioData : std::enable_shared_from_this<AudioData> {
    // Candidates; each playing takes one at random.
    std::vector<std::shared_ptr<const vk::AudioClip>> clips;
    // Base volume (0..1) and how far a playing may stray from it either way.
    float volume = 1.0f;
    float volumeVariant = 0.0f;
    // Base pitch factor and how far a playing may stray from it either way.
    float pitch = 1.0f;
    float pitchVariant = 0.0f;
    // Mixer group the sound goes to (vk::AudioMixer::kSoundFx ...); empty sends it to Master.
    std::string mixerGroup;
    bool loop = false;
    // Start at a random point of the clip.
    bool randomStartPos = false;
    // Start delay range in seconds (x min, y max).
    glm::vec2 delay{0.0f, 0.0f};
    // x: fade-in seconds from the play call; y: fade-out seconds before the end or on stop; 0 = none.
    glm::vec2 fade{0.0f, 0.0f};
    // 0: heard the same everywhere; 1: fully positional.
    float spatialBlend = 1.0f;

    // One of the clips, uniformly; none when there are none.
    std::shared_ptr<const vk::AudioClip> Clip() const;
    // volume ± volumeVariant, kept within 0..1.
    float Volume() const;
    // pitch ± pitchVariant (not clamped).
    float Pitch() const;
    // Uniform in [delay.x, delay.y].
    float Delay() const;

    // Plays this sound through the scene's audio service; the unit playing it, or none. The
    // description must be held by a std::shared_ptr (none and a logged error otherwise).
    AudioUnit* Play() const { return Play(glm::vec3(0.0f), 1.0f); }
    AudioUnit* Play(const glm::vec3& position) const { return Play(position, 1.0f); }
    AudioUnit* Play(float volume) const { return Play(glm::vec3(0.0f), volume); }
    AudioUnit* Play(const glm::vec3& position, float volume) const;
};

class AudioCategory {
public:
    std::shared_ptr<AudioData> hitMarker;
    std::shared_ptr<AudioData> killMarker;
    std::vector<std::shared_ptr<AudioData>> audioDataList;
    std::map<std::string, std::shared_ptr<AudioData>, std::less<>> audioDataDictionary;

    // The entry of that name; none when it is absent.
    std::shared_ptr<AudioData> operator[](std::string_view name) const;
    // audioDataList[id]; none when id is negative or past the end.
    std::shared_ptr<AudioData> operator[](int id) const;
};

// Sound descriptions written as JSON objects:
//
//   {"clips": ["explosion"], "volume": 0.9, "volumeVariant": 0.1, "pitch": 1, "pitchVariant": 0.1,
//    "mixerGroup": "Sound FX", "loop": false, "randomStartPos": false, "delay": [0, 0.05],
//    "fade": [0, 0], "spatialBlend": 1}
//
// Clips are named as in the audio system's clip library. Every field is optional and keeps its
// constructed value when absent. A field of the wrong type, an unknown field, clip or mixer
// group is logged (naming `what`) and left out; the rest of the description still loads.
std::shared_ptr<AudioData> AudioDataFromJson(const nlohmann::ordered_json& j, const std::string& what);

// A catalogue written as {"sounds": {"<name>": <description>, ...}, "hitMarker": <description>,
// "killMarker": <description>}; the list holds the sounds in the order written.
std::shared_ptr<AudioCategory> AudioCategoryFromJson(const nlohmann::ordered_json& j, const std::string& what);

// The JSON object of <content>/data/audio/<name>.json (kept in the order written), or null
// (logged) when the file is missing or is not a JSON object.
nlohmann::ordered_json ReadAudioAsset(std::string_view name);

}  // namespace game
