/*
 * Sells the steps of each track and reports what the next one costs. Levels, coins and bonuses
 * live in the saved preferences, while the table rows are cached in the static tracks map. A
 * purchase checks level and coins, deducts the cost, adds the step's bonus to its saved key and
 * raises the level last. Two readings of the level are in use: Level gives the saved number, and
 * GetCurrentUpgradeIndex caps it at 5 so that it can index a row; code that must recognise a full
 * track needs the former.
 */
#include "game/upgrades/PermanentUpgrade.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "game/core/PrefsStorage.h"
#include "game/core/ReadFromFile.h"
#include "game/core/TextUtils.h"

namespace game {
namespace {

using Keys = PrefsStorage::PrefsName;

// One step's bonus: an integer or a float added to a saved key.
struct Step {
    const char* key;
    // Selects the float or the integer setter, so it must match the type under which the key is
    // saved.
    bool isFloat;
    // Held as a float for both kinds; ApplyStep casts it for integer keys, so a fraction there
    // would be cut off.
    float bonus;
};
using Steps = std::array<Step, PermanentUpgrade::kSteps>;

// The position is the step index. A key may return, and its bonuses add up: the three attack-speed
// steps give 0.75 together.
constexpr Steps kFirePower{{{Keys::fAddPlayerWeaponRotateSpeed, true, 0.5f},
                            {Keys::fAddPlayerAttackSpeed, true, 0.25f},
                            {Keys::iAddPlayerWeaponDamage, false, 3.0f},
                            {Keys::fAddPlayerWeaponAccu, true, 0.2f},
                            {Keys::fAddPlayerAttackSpeed, true, 0.25f},
                            {Keys::fAddPlayerAttackSpeed, true, 0.25f}}};
constexpr Steps kSurvive{{{Keys::iAddPlayerHealth, false, 250.0f},
                          {Keys::iMechaArmor, false, 1.0f},
                          {Keys::fAddPlayerMoveSpeed, true, 0.25f},
                          {Keys::iAddPlayerHealth, false, 350.0f},
                          {Keys::iAddPlayerHealth, false, 500.0f},
                          {Keys::iAddPlayerHealth, false, 750.0f}}};
constexpr Step kWeaponAdd{Keys::iAddWeaponAtStart, false, 1.0f};
constexpr Steps kWeapon{{kWeaponAdd, kWeaponAdd, kWeaponAdd, kWeaponAdd, kWeaponAdd, kWeaponAdd}};
// The bonuses are added, not multiplied: a key that starts at 0 holds 2 after its first step and 4
// after its second.
constexpr Steps kSupport{{{Keys::iSFDoubleNumGet, false, 2.0f},
                          {Keys::iSFDoubleHealth, false, 2.0f},
                          {Keys::iSFDoubleShootSpeed, false, 2.0f},
                          {Keys::iSFDoubleDamage, false, 2.0f},
                          {Keys::iSFDoubleHealth, false, 2.0f},
                          {Keys::iSFDoubleNumGet, false, 2.0f}}};

// Returns null for an unknown name, which ApplyStep treats as nothing to do.
const Steps* StepsOf(const std::string& track) {
    if (track == PUTypeName::FirePower) return &kFirePower;
    if (track == PUTypeName::Survive) return &kSurvive;
    if (track == PUTypeName::Weapon) return &kWeapon;
    if (track == PUTypeName::SF) return &kSupport;
    return nullptr;
}

// The saved level as it is, without a cap; the track name itself is the key.
int Level(const std::string& track) { return PrefsStorage::LoadPrefsData_Int(track); }

std::string Trim(const std::string& s) {
    const char* space = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(space);
    // Text of nothing but white space has no first character to keep and gives "". Otherwise the
    // length counts both ends: in " abc " they are 1 and 3, so 3 characters are taken.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

}  // namespace

const PermanentUpgrade::Track& PermanentUpgrade::ReadTrack(const std::string& track, bool logCosts) {
    auto found = tracks.find(track);
    // A track is cached even when its read failed or came up short, so the table is not tried
    // again in this process. The returned reference stays valid as other tracks are added, because
    // std::map does not move its entries.
    if (found != tracks.end()) return found->second;
    Track rows;
    try {
        ReadFromFile::CsvReader::ReadCSVFromResource(ReadFromFile::FileName::PermanentUpgradeDescription, rows.costs,
                                                     rows.description, track);
    } catch (const CsvFormatError& e) {
        vk::log::Error(std::string(e.what()) + "; the permanent upgrades of \"" + track + "\" keep the rows before it");
        // Gives both columns one length, in case the read stopped after filling only one of them
        // for a row.
        rows.description.resize(rows.costs.size());
    }
    // The lower bound matters to the purchase: a cost below zero would pass the coin test with any
    // balance of zero or more.
    ReadFromFile::ClampColumn(rows.costs, ReadFromFile::FileName::PermanentUpgradeDescription, "Cost of " + track, 0,
                              1000000000);
    if (logCosts)
        vk::log::Info("正在初始化costList，costList大小：" + std::to_string(rows.costs.size()) + ",typeName：" + track);
    if (rows.costs.size() < size_t(kSteps))
        vk::log::Error("The permanent-upgrade table has " + std::to_string(rows.costs.size()) + " of " + std::to_string(kSteps) + " rows for \"" +
                       track + "\"; the steps without a row cannot be bought");
    return tracks.emplace(track, std::move(rows)).first->second;
}

int PermanentUpgrade::GetCurrentUpgradeIndex(const std::string& indexName) {
    // Levels 0 to 5 are their own index, and level 6 gives 5 again, so the result is a valid
    // position in a Steps array whatever is saved.
    return std::clamp(Level(indexName), 0, kSteps - 1);
}

bool PermanentUpgrade::HasNextStep(const std::string& track) {
    // With only four rows in the table, level 3 still has a next step (3 < 4) and level 4 has
    // none.
    return size_t(GetCurrentUpgradeIndex(track)) < ReadTrack(track, true).costs.size();
}

int PermanentUpgrade::GetUpgradeCoinRequire(const std::string& typeName) {
    const Track& rows = ReadTrack(typeName, true);
    const size_t index = size_t(GetCurrentUpgradeIndex(typeName));
    // A missing row costs 0, which every non-negative balance would cover; CanUpgrade therefore
    // asks HasNextStep first.
    if (index >= rows.costs.size()) return 0;
    return rows.costs[index];
}

bool PermanentUpgrade::CanUpgrade(const std::string& upgradeName) {
    return HasNextStep(upgradeName) &&
           PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin) >= GetUpgradeCoinRequire(upgradeName);
}

std::string PermanentUpgrade::DescriptionOfRow(const std::string& track, int row) {
    const Track& rows = ReadTrack(track, false);
    if (row < 0 || size_t(row) >= rows.description.size()) {
        vk::log::Error("No description in the permanent-upgrade table for step " + std::to_string(row + 1) +
                       " of \"" + track + "\"");
        return {};
    }
    return TextUtils::Loc(Trim(rows.description[size_t(row)]));
}

std::string PermanentUpgrade::GetCurrentDescription(const std::string& typeName) {
    // Rows count from 0, so at level 3 the step bought last is row 2. At level 0 the subtraction
    // gives -1, which max turns into the first row.
    return DescriptionOfRow(typeName, std::max(GetCurrentUpgradeIndex(typeName) - 1, 0));
}

std::string PermanentUpgrade::GetCurrentDescriptionOut(const std::string& typeName) {
    // The capped index would lead to row 4 here, the fifth step, so a full track asks for its last
    // row directly.
    if (Level(typeName) == kSteps) return DescriptionOfRow(typeName, kSteps - 1);
    return GetCurrentDescription(typeName);
}

PUpgradeInfo PermanentUpgrade::GetPUpgradeInfo(const std::string& name) {
    PUpgradeInfo info;
    info.cost = GetUpgradeCoinRequire(name);
    info.index = GetCurrentUpgradeIndex(name);
    info.description = GetCurrentDescription(name);
    info.affordable = CanUpgrade(name);
    return info;
}

PUpgradeInfo PermanentUpgrade::GetPUpgradeInfoOut(const std::string& name) {
    PUpgradeInfo info;
    info.cost = GetUpgradeCoinRequire(name);
    info.index = Level(name);
    info.description = GetCurrentDescriptionOut(name);
    info.affordable = CanUpgrade(name);
    return info;
}

bool PermanentUpgrade::PUpgradeFinished(const std::string& name) {
    const int level = Level(name);
    const bool result = level < kSteps;
    vk::log::Info("Index upgrade--" + name + "--" + std::to_string(level) + "--result:" + (result ? "True" : "False"));
    return result;
}

void PermanentUpgrade::ApplyStep(const std::string& track, int step) {
    const Steps* steps = StepsOf(track);
    if (!steps) return;
    // The step is not checked: it must lie in 0..5, which the capped index from
    // PermanentUpgradeAction ensures.
    const Step& s = (*steps)[size_t(step)];
    if (s.isFloat) PrefsStorage::SetPrefsDataAddition_Float(s.key, s.bonus);
    else PrefsStorage::SetPrefsDataAddition_Int(s.key, int(s.bonus));
    vk::log::Info(GetPUpgradeInfo(track).description);
}

// Cost, step and level all use the level from before the purchase. A finished track sells no
// more steps.
void PermanentUpgrade::PermanentUpgradeAction(const std::string& track) {
    // The level test is needed besides CanUpgrade, which sees a full track as standing at step 5
    // and would sell that step again.
    if (Level(track) >= kSteps || !CanUpgrade(track)) return;
    PrefsStorage::SetPrefsDataReduce_Int(PrefsStorage::PrefsName::Coin, GetUpgradeCoinRequire(track));
    ApplyStep(track, GetCurrentUpgradeIndex(track));
    // Must stay last, since cost and step are both derived from the level. At level 2 the purchase
    // pays costs[2], applies step 2 and saves 3; raised earlier, the level would lead to row 3.
    PrefsStorage::SetPrefsDataAddition_Int(track, 1);
}

void PermanentUpgrade::PermanentUpgradeActionFirePower() { PermanentUpgradeAction(PUTypeName::FirePower); }
void PermanentUpgrade::PermanentUpgradeActionSurvive() { PermanentUpgradeAction(PUTypeName::Survive); }
void PermanentUpgrade::PermanentUpgradeActionWeapon() { PermanentUpgradeAction(PUTypeName::Weapon); }
void PermanentUpgrade::PermanentUpgradeActionSF() { PermanentUpgradeAction(PUTypeName::SF); }

}  // namespace game
