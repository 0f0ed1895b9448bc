/*
 * Reads and changes single numbers in the saved settings. Reads go through EnsureInt or
 * EnsureFloat, and the adding, reducing and comparing calls use them too, so a missing key exists
 * before its value is used. EnsureInt also repairs a value that lies outside the range listed for
 * its key. The setting calls write without a range check, so a value out of range stays in the
 * store until the next integer read of that key pulls it in.
 */
#include "game/core/PrefsStorage.h"

#include <algorithm>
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

// Null means the key has no limits, which EnsureInt takes as leave to return the value as it is.
const Range* RangeOf(std::string_view key) {
    for (const Range& r : kRanges)
        if (r.key == key) return &r;
    return nullptr;
}

int EnsureInt(const std::string& key) {
    if (!Store().HasKey(key)) Store().SetInt(key, 0);
    const int value = Store().GetInt(key);
    const Range* range = RangeOf(key);
    if (!range || (value >= range->min && value <= range->max)) return value;
    // With "FirePower" saved as 9 this gives 6; saved as -2 it gives 0.
    const int clamped = std::clamp(value, range->min, range->max);
    vk::log::Error("Saved \"" + key + "\" holds " + std::to_string(value) + ", outside " + std::to_string(range->min) +
                   ".." + std::to_string(range->max) + "; it is taken as " + std::to_string(clamped));
    // Writing the repaired value back means the next read finds it in range and does not log it
    // again.
    Store().SetInt(key, clamped);
    return clamped;
}

float EnsureFloat(const std::string& key) {
    if (!Store().HasKey(key)) Store().SetFloat(key, 0.0f);
    return Store().GetFloat(key);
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
