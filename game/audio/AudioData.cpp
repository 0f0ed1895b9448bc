/*
 * Draws the random values of one playing and turns JSON text into sound descriptions and
 * catalogues. ReadAudioAsset yields a JSON object, AudioCategoryFromJson walks such an object, and
 * AudioDataFromJson builds each entry. Bad input is logged and skipped at the smallest level
 * possible: one clip name, one field or one entry. Playing hands the description on to the audio
 * service, which picks the unit.
 */
#include "game/audio/AudioData.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/services/Random.h"
#include "game/audio/AudioManager.h"
#include "game/core/Resources.h"

namespace game {

std::shared_ptr<const vk::AudioClip> AudioData::Clip() const {
    // Pick gives a pointer to an element of clips, null when there is none; copying the element
    // shares ownership of the clip with the caller.
    const std::shared_ptr<const vk::AudioClip>* clip = vk::Random::Global().Pick(clips);
    return clip ? *clip : nullptr;
}

float AudioData::Volume() const {
    // The clamp comes after the draw: volume 0.9 with variant 0.2 draws from 0.7 to 1.1, and
    // whatever lands above 1 plays at exactly 1.
    return std::clamp(volume + vk::Random::Global().Range(-volumeVariant, volumeVariant), 0.0f, 1.0f);
}

float AudioData::Pitch() const { return pitch + vk::Random::Global().Range(-pitchVariant, pitchVariant); }

float AudioData::Delay() const { return vk::Random::Global().Range(delay.x, delay.y); }

AudioUnit* AudioData::Play(const glm::vec3& position, float volume) const {
    // weak_from_this gives an empty pointer for a description on the stack, where shared_from_this
    // would throw. The owning pointer goes along with the play request, so the description
    // outlives the caller's own reference.
    std::shared_ptr<const AudioData> self = weak_from_this().lock();
    if (!self) {
        vk::log::Error("A sound description must be held by a shared pointer to be played; nothing plays");
        return nullptr;
    }
    return AudioManager::Instance().Play(std::move(self), position, volume);
}

std::shared_ptr<AudioData> AudioCategory::operator[](std::string_view name) const {
    // The map's transparent comparison (std::less<>) lets a string_view be looked up without
    // building a std::string.
    const auto it = audioDataDictionary.find(name);
    return it != audioDataDictionary.end() ? it->second : nullptr;
}

std::shared_ptr<AudioData> AudioCategory::operator[](int id) const {
    if (id < 0 || size_t(id) >= audioDataList.size()) return nullptr;
    return audioDataList[size_t(id)];
}

namespace {

using json = nlohmann::ordered_json;

// Like the other readers that return bool, writes out only on success, which is how a refused
// field keeps its default.
bool ReadFloat(const json& v, float& out) {
    const std::optional<float> f = vk::json_number::Float(v);
    if (!f) return false;
    out = *f;
    return true;
}

// Both ends go through a local first, so [0.5, "x"] is refused whole instead of changing only the
// minimum.
bool ReadRange(const json& v, glm::vec2& out) {
    glm::vec2 r;
    if (!v.is_array() || v.size() != 2 || !ReadFloat(v[0], r.x) || !ReadFloat(v[1], r.y)) return false;
    out = r;
    return true;
}

bool ReadBool(const json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

// Names become clips here, at load time, so the audio system must already exist; otherwise clips
// stays empty and Clip() returns none.
void ReadClips(const json& v, AudioData& data, const std::string& what) {
    if (!v.is_array()) {
        vk::log::Error("Sound " + what + ": \"clips\" must be a list of clip names");
        return;
    }
    vk::AudioSystem* audio = vk::AudioSystem::Find();
    if (!audio) {
        vk::log::Error("Sound " + what + ": there is no audio system to take its clips from");
        return;
    }
    for (const json& name : v) {
        if (!name.is_string()) {
            vk::log::Error("Sound " + what + ": a clip name is not a string: " + name.dump());
            continue;
        }
        // The library logs a name it does not know.
        if (auto clip = audio->Clips().Find(name.get<std::string>())) data.clips.push_back(std::move(clip));
    }
}

// Without an audio system the name is checked against a default-constructed mixer, so descriptions
// still load in a run without sound. An empty name passes unchecked.
bool ReadGroup(const json& v, std::string& out) {
    if (!v.is_string()) return false;
    static const vk::AudioMixer kStandard;
    const vk::AudioSystem* audio = vk::AudioSystem::Find();
    const vk::AudioMixer& mixer = audio ? audio->Mixer() : kStandard;
    const std::string group = v.get<std::string>();
    if (!group.empty() && !mixer.HasGroup(group)) return false;
    out = group;
    return true;
}

}  // namespace

std::shared_ptr<AudioData> AudioDataFromJson(const json& j, const std::string& what) {
    if (!j.is_object()) {
        vk::log::Error("Sound " + what + ": a description must be a JSON object; there is no such sound");
        return nullptr;
    }
    auto data = std::make_shared<AudioData>();
    for (const auto& [key, value] : j.items()) {
        // Stays true for clips and for unknown keys, which log their own problems, so nothing is
        // reported twice.
        bool ok = true;
        if (key == "clips") ReadClips(value, *data, what);
        else if (key == "volume") ok = ReadFloat(value, data->volume);
        else if (key == "volumeVariant") ok = ReadFloat(value, data->volumeVariant);
        else if (key == "pitch") ok = ReadFloat(value, data->pitch);
        else if (key == "pitchVariant") ok = ReadFloat(value, data->pitchVariant);
        else if (key == "mixerGroup") ok = ReadGroup(value, data->mixerGroup);
        else if (key == "loop") ok = ReadBool(value, data->loop);
        else if (key == "randomStartPos") ok = ReadBool(value, data->randomStartPos);
        else if (key == "delay") ok = ReadRange(value, data->delay);
        else if (key == "fade") ok = ReadRange(value, data->fade);
        else if (key == "spatialBlend") ok = ReadFloat(value, data->spatialBlend);
        else vk::log::Warning("Sound " + what + ": unknown field \"" + key + "\" ignored");
        // For example, "volume": "loud" is logged and volume stays 1.
        if (!ok) vk::log::Error("Sound " + what + ": \"" + key + "\" has an unusable value " + value.dump() +
                                "; it keeps its default");
    }
    return data;
}

// Never returns null: unusable input gives an empty catalogue.
std::shared_ptr<AudioCategory> AudioCategoryFromJson(const json& j, const std::string& what) {
    auto category = std::make_shared<AudioCategory>();
    if (!j.is_object()) {
        vk::log::Error("Sound catalogue " + what + ": must be a JSON object; it is empty");
        return category;
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "hitMarker") category->hitMarker = AudioDataFromJson(value, what + "/hitMarker");
        else if (key == "killMarker") category->killMarker = AudioDataFromJson(value, what + "/killMarker");
        else if (key == "sounds" && value.is_object()) {
            for (const auto& [name, entry] : value.items()) {
                std::shared_ptr<AudioData> data = AudioDataFromJson(entry, what + "/" + name);
                // A skipped entry takes no index: if the second of three is not an object, the
                // third gets id 1.
                if (!data) continue;
                // List and dictionary share one object, so a change made through either is seen by
                // both.
                category->audioDataList.push_back(data);
                category->audioDataDictionary[name] = data;
            }
        } else if (key == "sounds") {
            vk::log::Error("Sound catalogue " + what + ": \"sounds\" must be an object of named descriptions");
        } else {
            vk::log::Warning("Sound catalogue " + what + ": unknown field \"" + key + "\" ignored");
        }
    }
    return category;
}

json ReadAudioAsset(std::string_view name) {
    const std::string path = resources::Path("data/audio/" + std::string(name), ".json");
    const std::optional<std::string> text = resources::ReadText(path);
    if (!text) {
        vk::log::Error("Sound data " + std::string(name) + ": cannot read " + path);
        // Becomes a JSON null, which both FromJson functions turn away with their is_object test.
        return nullptr;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, tested next.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        vk::log::Error("Sound data " + std::string(name) + ": " + path + " is not a JSON object");
        return nullptr;
    }
    return j;
}

}  // namespace game
