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

// Mecha health, walking speed, weapons' attack-speed bonus and damage bonus.
struct PUpgradeTotals {
    int health = 0;
    float moveSpeed = 0.0f;
    float attackSpeed = 0.0f;
    int damage = 0;
};

class PermanentUpgrade {
public:
    PermanentUpgrade() = delete;

    static constexpr int maxIndexFirePower = 6;
    static constexpr int maxIndexMecha = 6;
    static constexpr int maxIndexWeapon = 6;
    static constexpr int maxIndexSF = 6;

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

    // Summaries: (total health, total walking speed, attack speed bonus, damage bonus) of the
    // mecha in the scene; the saved bonuses; the bonuses of all steps together.
    static PUpgradeTotals GetPermanentUpgradeTotalInfo();
    static PUpgradeTotals GetPermanentUpgradeInfo();
    static PUpgradeTotals GetPermanentUpgradeMaxInfo();

private:
    static int GetUpgradeCoinRequire(const std::string& typeName);
    static int GetCurrentUpgradeIndex(const std::string& indexName);
    static int GetCurrentUpgradeIndexOut(const std::string& indexName);
    static std::string GetCurrentDescription(const std::string& typeName);
    static std::string GetCurrentDescriptionOut(const std::string& typeName);
    static void SpendCoins(const std::string& coinName);
    static void CurrentUpgradeIndexIncrease(const std::string& name);
    static int MaxIndex(const std::string& track);
    static void ReadTrack(const std::string& track);
    static void Buy(const std::string& track);
    static std::string DescriptionAt(const std::string& track, int row);

    static inline std::map<std::string, std::vector<int>> costs;
    static inline std::map<std::string, std::vector<std::string>> description;
};

}  // namespace game
