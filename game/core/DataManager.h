#pragma once
// The data manager: the process-wide holder of the global settings, the player's save record and
// the quality levels. It is made on first use from the template "SYS Data Manager", whose assets
// come from content/data/GlobalData.json and content/data/QualityData.json, and survives scene
// loads.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"

namespace vk {
struct PostProcessProfile;
}

namespace game {

struct GlobalData {
    // The frame rate the application shell requests.
    int targetFrameRate = 60;
};

class QualityData {
public:
    enum class QualityLevelType { Low = 0, Medium = 1, High = 2, Ultra = 3 };

    struct QualityInfo {
        QualityLevelType level = QualityLevelType::Low;
        std::shared_ptr<vk::PostProcessProfile> profile;
    };

    // Entry i belongs to level i.
    std::vector<QualityInfo> qualityInfos;

    // "Low", "Medium", "High", "Ultra".
    static const char* LevelName(QualityLevelType level);

    // The level last applied.
    QualityLevelType QualityLevel() const { return qualityLevel; }
    // Applies a level: the engine's quality level, and the camera manager's post-processing
    // profile from the entry of that level (skipped with a log when there is no such entry).
    void SetQualityLevel(QualityLevelType value);
    // Applies the level of the first entry whose level is named exactly `quality`; nothing when
    // none matches.
    void SetQuality(const std::string& quality);
    // Applies the stored level again.
    void SetQuality();
    // Takes the level the engine already runs at as the current one, without applying anything.
    void AdoptLevel(QualityLevelType value) { qualityLevel = value; }

private:
    QualityLevelType qualityLevel = QualityLevelType::Low;
};

// The save record of the options page: written under "Player Data" in the save file.
struct PlayerData {
    static constexpr const char* kSaveKey = "Player Data";

    int money = 0;
    int level = 0;
    bool enableSound = true;
    bool enableHaptic = true;
    QualityData::QualityLevelType qualityLevel = QualityData::QualityLevelType::Medium;

    void Save() const;
    // Replaces the fields with the stored record when there is one.
    void Load();
    // Back to the defaults, then saved.
    void Reset();
};

// Stored as a JSON object of the five fields. When reading, a field that is missing or not valid
// (an enum out of range included) is logged and keeps its current value.
void to_json(nlohmann::json& j, const PlayerData& d);
void from_json(const nlohmann::json& j, PlayerData& d);

class DataManager : public vk::Component {
public:
    static constexpr const char* kTemplateName = "SYS Data Manager";

    game::GlobalData globalData;
    game::PlayerData playerData;
    game::QualityData qualityData;

    // The live data manager, made on first use.
    static DataManager& Instance();
    static game::GlobalData& GlobalData() { return Instance().globalData; }
    static game::PlayerData& PlayerData() { return Instance().playerData; }
    static game::QualityData& QualityData() { return Instance().qualityData; }

    // The template's contents: this component with the assets read from content.
    static void BuildTemplate(vk::GameObject& root);

private:
    static inline vk::Ref<DataManager> instance;
};

// The assets as authored; a missing or malformed file is logged and gives the defaults.
game::GlobalData LoadGlobalData();
game::QualityData LoadQualityData();

}  // namespace game
