#pragma once
// Permanent upgrades bought with the saved coins between runs: four tracks of six steps. A
// track's level (steps bought, 0..6) is saved under the track's name; each step adds a fixed bonus
// to one saved setting that the next runs read at their start. Costs and description keys come
// from the table "MechaData/PermanentUpgradeDescription" (cost, description key, track), six rows
// per track in step order, read once per track per process.
#include <map>
#include <string>
#include <vector>

namespace game {

// The track names: each is both the saved key of the track's level and the table's track column.
struct PUTypeName {
    static constexpr const char* FirePower = "FirePower";
    static constexpr const char* Survive = "Survive";
    static constexpr const char* Weapon = "Weapon";
    static constexpr const char* SF = "Support";
};

// What a panel shows for a track.
struct PUpgradeInfo {
    int cost = 0;             // coins for the next step
    int index = 0;            // step index (GetPUpgradeInfo) or the saved level 0..6 (...Out)
    std::string description;  // localised text
    bool affordable = false;  // the saved coins cover the cost
};

class PermanentUpgrade {
public:
    PermanentUpgrade() = delete;

    // Steps per track.
    static constexpr int kSteps = 6;

    // Cost of the next step, step index min(level, 5), description of the step before it, and
    // whether it is affordable.
    static PUpgradeInfo GetPUpgradeInfo(const std::string& name);
    // Cost of the next step, the saved level 0..6, the description of the step bought last (the
    // first step while none is bought), and whether it is affordable.
    static PUpgradeInfo GetPUpgradeInfoOut(const std::string& name);
    // True while a step can still be bought (level below 6).
    static bool PUpgradeFinished(const std::string& name);
    // The saved coins cover the next step's cost.
    static bool CanUpgrade(const std::string& upgradeName);

    // Buy the next step of a track when affordable; otherwise nothing changes.
    static void PermanentUpgradeActionFirePower();
    static void PermanentUpgradeActionSurvive();
    static void PermanentUpgradeActionWeapon();
    static void PermanentUpgradeActionSF();

private:
    struct Track {
        std::vector<int> costs;
        std::vector<std::string> description;
    };

    // The track's table rows, read on first use.
    static const Track& ReadTrack(const std::string& track, bool logCosts);
    static int GetUpgradeCoinRequire(const std::string& typeName);
    // min(level, 5): the step bought next.
    static int GetCurrentUpgradeIndex(const std::string& indexName);
    static std::string GetCurrentDescription(const std::string& typeName);
    static std::string GetCurrentDescriptionOut(const std::string& typeName);
    static std::string DescriptionOfRow(const std::string& track, int row);
    // The table has a row for the step bought next.
    static bool HasNextStep(const std::string& track);
    static void PermanentUpgradeAction(const std::string& track);
    static void ApplyStep(const std::string& track, int step);

    static inline std::map<std::string, Track> tracks;
};

}  // namespace game
