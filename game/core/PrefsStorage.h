#pragma once
// The game's lasting progress and option switches in the saved key-value settings. Every key has
// one value type; a key that is missing reads as 0 and is created with 0 by the reading, adding,
// reducing and comparing operations. Reducing below zero stores a negative value; sums are held
// at the ends of the int range instead of overflowing. The bonuses (integer and float), counts
// and track levels have a sane range each: a stored value outside it (a damaged or edited file)
// is logged by its key and taken, and stored, as the nearest end.
#include <string>

namespace game {

class PrefsStorage {
public:
    // The keys. The prefix of a field names its type (i int, f float; Coin is an int); five stored
    // keys lack the prefix of their field.
    struct PrefsName {
        static constexpr const char* Coin = "Coin";
        static constexpr const char* iAddPlayerHealth = "AddPlayerHealth";
        static constexpr const char* iHealthRecoverBySecond = "iHealthRecoverBySecond";
        static constexpr const char* iMechaArmor = "iMechaArmor";
        static constexpr const char* fExpGetRadius = "fExpGetRadius";
        static constexpr const char* fAddPlayerMoveSpeed = "AddPlayerMoveSpeed";
        static constexpr const char* fAddPlayerWeaponRotateSpeed = "AddPlayerWeaponRotateSpeed";
        static constexpr const char* iAddPlayerWeaponDamage = "AddPlayerWeaponDamage";
        static constexpr const char* fAddPlayerAttackSpeed = "AddPlayerAttackSpeed";
        static constexpr const char* fAddPlayerWeaponAccu = "fAddPlayerWeaponAccu";
        static constexpr const char* iAddWeaponAtStart = "iAddWeaponAtStart";
        static constexpr const char* iSFNumAtGameStart = "iSFNumAtGameStart";
        static constexpr const char* iSFDoubleNumGet = "iSFDoubleNumGet";
        static constexpr const char* iSFDoubleHealth = "iSFDoubleHealth";
        static constexpr const char* iSFDoubleDamage = "iSFDoubleDamage";
        static constexpr const char* iSFDoubleShootSpeed = "iSFDoubleShootSpeed";
        // Option switches: 0 on, 1 off.
        static constexpr const char* iSoundActive = "iSoundActive";
        static constexpr const char* iMusicActive = "iMusicActive";
        static constexpr const char* iRedBloodActive = "iRedBloodActive";
    };

    PrefsStorage() = delete;

    static int LoadPrefsData_Int(const std::string& prefsName);
    static void SetPrefsData_Int(const std::string& prefsName, int value);
    static void SetPrefsDataAddition_Int(const std::string& prefsName, int addition);
    static void SetPrefsDataReduce_Int(const std::string& prefsName, int reduce);

    static float LoadPrefsData_Float(const std::string& prefsName);
    static void SetPrefsData_Float(const std::string& prefsName, float value);
    static void SetPrefsDataAddition_Float(const std::string& prefsName, float addition);
    static void SetPrefsDataReduce_Float(const std::string& prefsName, float reduce);

    // Whether the stored value is below comapreOne (strictly).
    static bool CompareData_Int(const std::string& name, int comapreOne);
    static bool ComapreData_Float(const std::string& name, int comapreOne);
};

}  // namespace game
