#include "game/core/PrefsStorage.h"

#include "engine/services/Settings.h"

namespace game {
namespace {

vk::Settings& Store() { return vk::Settings::Instance(); }

int EnsureInt(const std::string& key) {
    if (!Store().HasKey(key)) Store().SetInt(key, 0);
    return Store().GetInt(key);
}

float EnsureFloat(const std::string& key) {
    if (!Store().HasKey(key)) Store().SetFloat(key, 0.0f);
    return Store().GetFloat(key);
}

}  // namespace

int PrefsStorage::LoadPrefsData_Int(const std::string& prefsName) { return EnsureInt(prefsName); }
void PrefsStorage::SetPrefsData_Int(const std::string& prefsName, int value) { Store().SetInt(prefsName, value); }
void PrefsStorage::SetPrefsDataAddition_Int(const std::string& prefsName, int addition) {
    Store().SetInt(prefsName, EnsureInt(prefsName) + addition);
}
void PrefsStorage::SetPrefsDataReduce_Int(const std::string& prefsName, int reduce) {
    Store().SetInt(prefsName, EnsureInt(prefsName) - reduce);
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
