#include "game/core/PrefsStorage.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/services/Rounding.h"
#include "engine/services/Settings.h"

namespace game {
namespace {

using Keys = PrefsStorage::PrefsName;

vk::Settings& Store() { return vk::Settings::Instance(); }

// What a saved integer may hold. The game adds the bonuses to stat values and multiplies by the
// support multipliers, so a value beyond these (a hand-edited or damaged file) would overflow
// there; keys not listed (the coins, the switches) may hold any int.
struct Range {
    std::string_view key;
    int min;
    int max;
};
constexpr int kBonusMax = 1'000'000;
constexpr int kCountMax = 1'000;
// Rows are matched by the stored key string, so a key whose text differs from its field name
// counts under the stored text: iAddPlayerHealth is found as "AddPlayerHealth". Both ends of a
// range are allowed values.
constexpr Range kRanges[] = {
    {Keys::iAddPlayerHealth, 0, kBonusMax},
    {Keys::iHealthRecoverBySecond, 0, kBonusMax},
    {Keys::iMechaArmor, 0, kBonusMax},
    {Keys::iAddPlayerWeaponDamage, 0, kBonusMax},
    {Keys::iAddWeaponAtStart, 0, kCountMax},
    {Keys::iSFNumAtGameStart, 0, kCountMax},
    {Keys::iSFDoubleNumGet, 0, kCountMax},
    {Keys::iSFDoubleHealth, 0, kCountMax},
    {Keys::iSFDoubleDamage, 0, kCountMax},
    {Keys::iSFDoubleShootSpeed, 0, kCountMax},
    // The permanent-upgrade track levels: six steps each (a level below 0 would index before
    // the first step).
    {"FirePower", 0, 6},
    {"Survive", 0, 6},
    {"Weapon", 0, 6},
    {"Support", 0, 6},
};

// What a saved float bonus may hold: none is ever negative, and each stops a good way beyond what
// the permanent-upgrade steps can reach (shown after each), so that a damaged or edited file
// cannot turn the mecha round, make a fire interval negative or stop a turret ever settling.
struct FloatRange {
    std::string_view key;
    float min;
    float max;
};
constexpr FloatRange kFloatRanges[] = {
    {Keys::fExpGetRadius, 0.0f, 20.0f},                 // no step; pick-up radius 5 + bonus
    {Keys::fAddPlayerMoveSpeed, 0.0f, 2.0f},            // steps reach 0.25; speed x (1 + bonus)
    {Keys::fAddPlayerWeaponRotateSpeed, 0.0f, 3.0f},    // steps reach 0.5; speed x (1 + bonus)
    {Keys::fAddPlayerAttackSpeed, 0.0f, 0.9f},          // steps reach 0.75; interval x (1 - bonus)
    {Keys::fAddPlayerWeaponAccu, 0.0f, 1.0f},           // steps reach 0.2; accuracy + bonus, 1 is exact
};

template <class R, size_t N>
const R* RangeOf(const R (&ranges)[N], std::string_view key) {
    for (const R& r : ranges)
        if (r.key == key) return &r;
    return nullptr;
}

// " (in <settings file>)", or nothing while the store lives in memory only.
std::string InFile() { return Store().IsOpen() ? " (in " + Store().FilePath().string() + ")" : std::string(); }

std::string Text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

int EnsureInt(const std::string& key) {
    if (!Store().HasKey(key)) Store().SetInt(key, 0);
    const int value = Store().GetInt(key);
    const Range* range = RangeOf(kRanges, key);
    if (!range || (value >= range->min && value <= range->max)) return value;
    const int clamped = std::clamp(value, range->min, range->max);
    vk::log::Error("Saved \"" + key + "\" holds " + std::to_string(value) + ", outside " + std::to_string(range->min) +
                   ".." + std::to_string(range->max) + "; it is taken as " + std::to_string(clamped) + InFile());
    Store().SetInt(key, clamped);
    return clamped;
}

float EnsureFloat(const std::string& key) {
    if (!Store().HasKey(key)) Store().SetFloat(key, 0.0f);
    const float value = Store().GetFloat(key);
    const FloatRange* range = RangeOf(kFloatRanges, key);
    if (!range || (value >= range->min && value <= range->max)) return value;
    const float clamped = std::clamp(value, range->min, range->max);
    vk::log::Error("Saved \"" + key + "\" holds " + Text(value) + ", outside " + Text(range->min) + ".." +
                   Text(range->max) + "; it is taken as " + Text(clamped) + InFile());
    Store().SetFloat(key, clamped);
    return clamped;
}

}  // namespace

int PrefsStorage::LoadPrefsData_Int(const std::string& prefsName) { return EnsureInt(prefsName); }
void PrefsStorage::SetPrefsData_Int(const std::string& prefsName, int value) { Store().SetInt(prefsName, value); }
void PrefsStorage::SetPrefsDataAddition_Int(const std::string& prefsName, int addition) {
    // The old value is repaired before the sum, but the sum itself is not: "Weapon" saved as 9
    // counts as 6, adding 1 stores 7, and the next read brings it back to 6.
    Store().SetInt(prefsName, vk::SaturatingAdd(EnsureInt(prefsName), addition));
}
void PrefsStorage::SetPrefsDataReduce_Int(const std::string& prefsName, int reduce) {
    // The amount is widened before it is negated, because the negative of the lowest int does not
    // fit in an int.
    Store().SetInt(prefsName, vk::SaturatingAdd(EnsureInt(prefsName), -static_cast<long long>(reduce)));
}

float PrefsStorage::LoadPrefsData_Float(const std::string& prefsName) { return EnsureFloat(prefsName); }
void PrefsStorage::SetPrefsData_Float(const std::string& prefsName, float value) {
    Store().SetFloat(prefsName, value);
}
void PrefsStorage::SetPrefsDataAddition_Float(const std::string& prefsName, float addition) {
    Store().SetFloat(prefsName, EnsureFloat(prefsName) + addition);
}
void PrefsStorage::SetPrefsDataReduce_Float(const std::string& prefsName, float reduce) {
    Store().SetFloat(prefsName, EnsureFloat(prefsName) - reduce);
}

bool PrefsStorage::CompareData_Int(const std::string& name, int comapreOne) { return EnsureInt(name) < comapreOne; }
bool PrefsStorage::ComapreData_Float(const std::string& name, int comapreOne) {
    return EnsureFloat(name) < float(comapreOne);
}

}  // namespace game
