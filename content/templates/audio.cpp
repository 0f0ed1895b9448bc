/*
 * Registers builders for the audio service, a single audio unit and the battle's sound table. The
 * service and the table add their component first and then lay the values of a JSON asset over it,
 * so without the asset the component's defaults stand. A bad service field or an unknown sound
 * name is logged and passed over, and the remaining entries still apply.
 */
#include "content/templates/audio.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioUnit.h"
#include "game/audio/GameAudioManager.h"

namespace content {
namespace {

using json = nlohmann::ordered_json;
using vk::GameObject;

// Tuning and catalogue of the service, and the battle's sound table, under content/data/audio/.
constexpr const char* kServiceData = "AudioManager";
constexpr const char* kSoundTableData = "GameSounds";

// Sounds keep full volume out to this distance. The follow camera, which hears the battle,
// stands about 30 from the mecha, so what happens around the mecha is heard clearly and what
// happens at the far end of the range comes in at half volume.
constexpr float kUnitMinDistance = 20.0f;

// The message names the service's asset, so the readers below suit that asset only.
void Unusable(const char* key, const json& v) {
    vk::log::Error(std::string("Sound data ") + kServiceData + ": \"" + key + "\" has an unusable value " + v.dump() +
                   "; it keeps its default");
}

// The type of the target picks the overload. A missing key silently keeps the default, while a
// present key of the wrong type is logged: 1 or "true" does not count as a boolean.
void Field(const json& j, const char* key, bool& out) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean()) out = it->get<bool>();
    else Unusable(key, *it);
}

// A count: a whole number from 0 within the int range.
void Field(const json& j, const char* key, int& out) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    const std::optional<int> v = vk::json_number::Int(*it);
    // 0 is accepted; -1 is a whole number too but is refused, and the default stays.
    if (v && *v >= 0) out = *v;
    else Unusable(key, *it);
}

void Field(const json& j, const char* key, float& out) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    if (const std::optional<float> v = vk::json_number::Float(*it)) out = *v;
    else Unusable(key, *it);
}

void BuildService(GameObject& root) {
    GameObject::Create("Playing", &root.transform());
    GameObject::Create("Idle", &root.transform());
    auto& service = root.AddComponent<game::AudioManager>();
    // Set before the data is read, so the service knows its unit template even when the function
    // returns early.
    service.audioUnitPrefab = game::AudioUnit::kTemplateName;
    const json j = game::ReadAudioAsset(kServiceData);
    if (j.is_null()) return;
    Field(j, "enablePooling", service.enablePooling);
    Field(j, "poolSizeMin", service.poolSizeMin);
    Field(j, "poolSizeMax", service.poolSizeMax);
    Field(j, "playQueueGap", service.playQueueGap);
    Field(j, "playQueueMaxLength", service.playQueueMaxLength);
    // Replaces the whole category value with the parser's result. The second argument,
    // "AudioManager/category", tells the parser which part of the data it is reading.
    if (const auto it = j.find("category"); it != j.end())
        service.category = game::AudioCategoryFromJson(*it, std::string(kServiceData) + "/category");
}

void BuildUnit(GameObject& root) {
    auto& source = root.AddComponent<vk::AudioSource>();
    source.SetMinDistance(kUnitMinDistance);
    // Taken from the service's own constant so that the source and the service agree on the range.
    source.SetMaxDistance(game::AudioManager::AUDIO_RANGE_MAX);
    root.AddComponent<game::AudioUnit>();
}

// Walks the asset's entries rather than the slots, which is how unknown names come to light. A
// slot without an entry keeps what the component gave it.
void BuildSoundTable(GameObject& root) {
    auto& table = root.AddComponent<game::GameAudioManager>();
    const json j = game::ReadAudioAsset(kSoundTableData);
    if (j.is_null()) return;
    // Pairs each name in the data with the member it fills. A new sound needs a row here as well
    // as its member, or its entry is ignored with a warning.
    const std::pair<const char*, std::shared_ptr<game::AudioData> game::GameAudioManager::*> slots[] = {
        {"MechaMove", &game::GameAudioManager::MechaMove},
        {"Explode", &game::GameAudioManager::Explode},
        {"ExplodeBuilding", &game::GameAudioManager::ExplodeBuilding},
        {"Shoot", &game::GameAudioManager::Shoot},
        {"Shoots", &game::GameAudioManager::Shoots},
        {"GrenadeFire", &game::GameAudioManager::GrenadeFire},
        {"MissileFire", &game::GameAudioManager::MissileFire},
        {"UIUpgradeBtnClicked", &game::GameAudioManager::UIUpgradeBtnClicked},
        {"Victory", &game::GameAudioManager::Victory},
        {"Fail", &game::GameAudioManager::Fail},
    };
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const auto& [name, slot] : slots)
            if (key == name) {
                // Names must match exactly, including case: "Shoot" fills its own slot and leaves
                // "Shoots" alone, and is parsed under the label "GameSounds/Shoot".
                table.*slot = game::AudioDataFromJson(value, std::string(kSoundTableData) + "/" + key);
                known = true;
            }
        if (!known) vk::log::Warning(std::string("Sound data ") + kSoundTableData + ": unknown sound \"" + key + "\" ignored");
    }
}

}  // namespace

// Only the functions are handed over here; the assets are read when a template is built, again for
// each build.
void RegisterAudioTemplates(vk::Engine& engine) {
    engine.RegisterTemplate(game::AudioManager::kTemplateName, &BuildService);
    engine.RegisterTemplate(game::AudioUnit::kTemplateName, &BuildUnit);
    engine.RegisterTemplate(game::GameAudioManager::kTemplateName, &BuildSoundTable);
}

}  // namespace content
