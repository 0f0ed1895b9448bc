/*
 * Reads the frame rate and the quality levels from JSON assets, applies a quality level to the
 * engine and the live camera's post-processing, and converts the player's record to and from its
 * saved form. The parsing helpers throw on a bad value, and LoadQualityData turns that into a log
 * and an empty list. The manager made on first use holds all three results. Loading applies
 * nothing: the saved record and QualityData each keep a quality level of their own, and no code
 * here copies one to the other.
 */
#include "game/core/DataManager.h"

#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Quality.h"
#include "engine/services/JsonNumber.h"
#include "engine/services/SaveFile.h"
#include "game/core/Resources.h"
#include "game/core/SceneManagers.h"

namespace game {
namespace {

using nlohmann::json;
using Level = QualityData::QualityLevelType;

// The position of a name is the value of its enumerator, so "High" at index 2 becomes Level(2).
// The order must match QualityLevelType, and kLevelCount must grow with the list.
constexpr const char* kLevelNames[] = {"Low", "Medium", "High", "Ultra"};
constexpr int kLevelCount = 4;

// The match is exact, case included; without one, out is left untouched.
bool LevelFromName(const std::string& name, Level& out) {
    for (int i = 0; i < kLevelCount; ++i)
        if (name == kLevelNames[i]) {
            out = Level(i);
            return true;
        }
    return false;
}

// The file's JSON, or null (logged) when it is missing or malformed.
json ReadAsset(const char* name) {
    const std::string path = resources::Path(std::string("data/") + name, ".json");
    const std::optional<std::string> text = resources::ReadText(path);
    if (!text) {
        vk::log::Error(std::string("Data asset ") + name + ": cannot read " + path + "; using defaults");
        return nullptr;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is handled together with a root that is not an object.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        vk::log::Error(std::string("Data asset ") + name + ": " + path + " is not a JSON object; using defaults");
        return nullptr;
    }
    return j;
}

// The key is only for the message. The exception ends the parsing of the whole quality asset,
// since LoadQualityData catches it outside its loop.
float Number(const json& j, const std::string& key) {
    const std::optional<float> v = vk::json_number::Float(j);
    if (!v) throw std::runtime_error(key + " is not a number within the float range");
    return *v;
}

// Field `key` of the object, when present, into `out`.
void Read(const json& obj, const std::string& where, const char* key, float& out) {
    if (const auto it = obj.find(key); it != obj.end()) out = Number(*it, where + "." + key);
}
template <int N>
void Read(const json& obj, const std::string& where, const char* key, glm::vec<N, float>& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) return;
    // The length must match exactly: a colour of three components given four numbers is refused,
    // not cut short.
    if (!it->is_array() || it->size() != size_t(N))
        throw std::runtime_error(where + "." + key + " is not a list of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) out[i] = Number((*it)[size_t(i)], where + "." + key);
}

// Absent fields keep the neutral values; a field of the wrong type, or a number beyond the
// float range, throws naming the field.
vk::PostProcessProfile ProfileFromJson(const json& j, const std::string& where) {
    vk::PostProcessProfile p;
    if (const auto cg = j.find("colorGrading"); cg != j.end()) {
        auto& g = p.colorGrading;
        const std::string at = where + ".colorGrading";
        // value() falls back to the neutral flag only when the key is absent; a value of another
        // type throws.
        g.enabled = cg->value("enabled", g.enabled);
        Read(*cg, at, "postExposure", g.postExposure);
        Read(*cg, at, "contrast", g.contrast);
        Read(*cg, at, "saturation", g.saturation);
        Read(*cg, at, "colorFilter", g.colorFilter);
    }
    if (const auto vg = j.find("vignette"); vg != j.end()) {
        auto& v = p.vignette;
        const std::string at = where + ".vignette";
        v.enabled = vg->value("enabled", v.enabled);
        Read(*vg, at, "intensity", v.intensity);
        Read(*vg, at, "smoothness", v.smoothness);
        Read(*vg, at, "color", v.color);
        Read(*vg, at, "center", v.center);
    }
    return p;
}

}  // namespace

// An out-of-range level gives an empty string instead of reading past the table.
const char* QualityData::LevelName(QualityLevelType level) {
    const int i = int(level);
    return i >= 0 && i < kLevelCount ? kLevelNames[i] : "";
}

void QualityData::SetQualityLevel(QualityLevelType value) {
    // The stored level and the engine's level change before the checks below, so they hold the new
    // value even when there is no camera manager or no matching entry.
    qualityLevel = value;
    vk::QualitySettings::SetQualityLevel(int(value));
    CameraManager* camera = CameraManager::instance.Get();
    if (!camera) return;
    const int index = int(qualityLevel);
    // With three entries loaded, Ultra (3) ends here: the engine already runs at level 3, while
    // the camera keeps its earlier profile.
    if (index < 0 || index >= int(qualityInfos.size())) {
        vk::log::Error("Quality level " + std::to_string(index) + " has no entry in the quality data (" +
                       std::to_string(qualityInfos.size()) + " entries); the post-processing profile stays");
        return;
    }
    if (vk::PostProcessVolume* volume = camera->postProcessVolume.Get()) volume->profile = qualityInfos[size_t(index)].profile;
}

void QualityData::SetQuality(const std::string& quality) {
    for (const QualityInfo& info : qualityInfos)
        if (quality == LevelName(info.level)) {
            // The entry found only supplies its level; the profile is then looked up again by
            // position. A valid level name without an entry therefore changes nothing.
            SetQualityLevel(info.level);
            return;
        }
}

// Gives a camera manager that appeared after the last call its profile, as SetQualityLevel skips
// that step when none is live.
void QualityData::SetQuality() { SetQualityLevel(qualityLevel); }

void to_json(json& j, const PlayerData& d) {
    // The level is saved as a number, not a name, so renumbering the enum would change the meaning
    // of existing records.
    j = json{{"money", d.money},
             {"level", d.level},
             {"enableSound", d.enableSound},
             {"enableHaptic", d.enableHaptic},
             {"qualityLevel", int(d.qualityLevel)}};
}

void from_json(const json& j, PlayerData& d) {
    auto bad = [](const char* field) {
        vk::log::Error(std::string("Save record \"") + PlayerData::kSaveKey + "\" in " +
                       vk::SaveFile::Instance().FilePath().string() + ": " + field +
                       " is missing or not valid; keeping " + field + " as it is");
    };
    if (!j.is_object()) {
        bad("the record");
        return;
    }
    auto integer = [&](const char* field, int& out) {
        const auto it = j.find(field);
        // 18446744073709551615 is a whole number too, but no int: read as one it wraps to -1.
        if (const std::optional<int> v = it != j.end() ? vk::json_number::Int(*it) : std::nullopt) out = *v;
        else bad(field);
    };
    auto boolean = [&](const char* field, bool& out) {
        const auto it = j.find(field);
        if (it != j.end() && it->is_boolean()) out = it->get<bool>();
        else bad(field);
    };
    integer("money", d.money);
    integer("level", d.level);
    boolean("enableSound", d.enableSound);
    boolean("enableHaptic", d.enableHaptic);
    // Starts from the current level so that a missing field, already logged by integer, passes the
    // range check and writes the same level back. A stored 7 is read but fails the check, so the
    // level stays.
    int level = int(d.qualityLevel);
    integer("qualityLevel", level);
    if (level >= 0 && level < kLevelCount) d.qualityLevel = Level(level);
    else bad("qualityLevel");
}

void PlayerData::Save() const { vk::SaveFile::Instance().Save(kSaveKey, *this); }

void PlayerData::Load() {
    // Without a stored record the fields are not touched, so a first run keeps the defaults of the
    // struct.
    if (vk::SaveFile::Instance().HasKey(kSaveKey)) vk::SaveFile::Instance().Load(kSaveKey, *this);
}

// Resets and saves the record only; the level held by QualityData and the engine's level stay
// until a caller applies one. The values repeat the member initializers in the header and must be
// kept in step with them.
void PlayerData::Reset() {
    qualityLevel = QualityData::QualityLevelType::Medium;
    enableSound = true;
    enableHaptic = true;
    money = 0;
    level = 0;
    Save();
}

DataManager& DataManager::Instance() {
    if (DataManager* live = instance.Get()) return *live;
    DataManager* made = nullptr;
    if (vk::GameObject* o = vk::Engine::Current().Instantiate(kTemplateName))
        made = o->GetComponent<DataManager>();
    if (!made) {
        vk::log::Error(std::string("Template \"") + kTemplateName + "\" gave no data manager; making a bare one");
        // A bare component has not been through BuildTemplate, so its assets are loaded here. On
        // neither path is the save record read: playerData holds its defaults until Load is
        // called.
        made = &vk::GameObject::Create(kTemplateName).AddComponent<DataManager>();
        made->globalData = LoadGlobalData();
        made->qualityData = LoadQualityData();
    }
    made->gameObject().SetPersistent(true);
    instance = made;
    return *made;
}

void DataManager::BuildTemplate(vk::GameObject& root) {
    DataManager& manager = root.AddComponent<DataManager>();
    manager.globalData = LoadGlobalData();
    manager.qualityData = LoadQualityData();
}

game::GlobalData LoadGlobalData() {
    game::GlobalData data;
    const json j = ReadAsset("GlobalData");
    if (j.is_null()) return data;
    const auto it = j.find("targetFrameRate");
    const std::optional<int> rate = it != j.end() ? vk::json_number::Int(*it) : std::nullopt;
    // A missing field, a value that is not an int and one out of range all end in the same log and
    // keep the default: 1001 gives 60, while 1000 is accepted.
    if (rate && *rate >= -1 && *rate <= 1000)
        data.targetFrameRate = *rate;
    else
        vk::log::Error("Data asset GlobalData: targetFrameRate must be a whole number from -1 to 1000; using " +
                       std::to_string(data.targetFrameRate));
    return data;
}

game::QualityData LoadQualityData() {
    game::QualityData data;
    const json j = ReadAsset("QualityData");
    if (j.is_null()) return data;
    try {
        const json& entries = j.at("qualityInfos");
        for (size_t i = 0; i < entries.size(); ++i) {
            const json& e = entries.at(i);
            QualityData::QualityInfo info;
            if (!LevelFromName(e.at("level").get<std::string>(), info.level))
                throw std::runtime_error("entry " + std::to_string(i) + " names an unknown level");
            // Only a warning, and the entry stays where it is. If entry 0 names High, its profile
            // is applied for Low, and SetQuality("High") finds entry 0 but applies the profile at
            // index 2.
            if (int(info.level) != int(i))
                vk::log::Warning("Data asset QualityData: entry " + std::to_string(i) + " is the entry of " +
                                 QualityData::LevelName(info.level) + "; entries are used by their position");
            // An entry without a profile gets an empty object, which yields a neutral profile
            // instead of a null pointer.
            info.profile = std::make_shared<vk::PostProcessProfile>(
                ProfileFromJson(e.value("profile", json::object()), "qualityInfos[" + std::to_string(i) + "].profile"));
            data.qualityInfos.push_back(std::move(info));
        }
    } catch (const std::exception& e) {
        vk::log::Error(std::string("Data asset QualityData: ") + e.what() + "; no quality entries");
        // One bad entry drops them all. Skipping just that one would shift the rest: without entry
        // 1, the profile for High would move to index 1 and be applied for Medium.
        data.qualityInfos.clear();
    }
    return data;
}

}  // namespace game
