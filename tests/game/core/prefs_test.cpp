// Saved settings through the game's key table.
#include <gtest/gtest.h>

#include <set>

#include "engine/services/Settings.h"
#include "game/core/PrefsStorage.h"
#include "support/TempDir.h"

namespace game {
namespace {

using Keys = PrefsStorage::PrefsName;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { vk::Settings::Instance().Open(dir.Path()); }
    void TearDown() override { vk::Settings::Instance().Close(); }
    void Restart() {
        vk::Settings::Instance().Close();
        vk::Settings::Instance().Open(dir.Path());
    }
    vk::test::TempDir dir;
};

TEST_F(PrefsTest, ReadingAMissingKeyCreatesItWithZero) {
    auto& store = vk::Settings::Instance();
    EXPECT_FALSE(store.HasKey(Keys::Coin));
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::Coin), 0);
    EXPECT_TRUE(store.HasKey(Keys::Coin));
    EXPECT_FLOAT_EQ(PrefsStorage::LoadPrefsData_Float(Keys::fExpGetRadius), 0.0f);
    EXPECT_TRUE(store.HasKey(Keys::fExpGetRadius));
    // Comparing creates it too.
    EXPECT_TRUE(PrefsStorage::CompareData_Int(Keys::iMechaArmor, 1));
    EXPECT_TRUE(store.HasKey(Keys::iMechaArmor));
}

TEST_F(PrefsTest, AddingAndReducingAreNotClamped) {
    PrefsStorage::SetPrefsDataAddition_Int(Keys::iAddWeaponAtStart, 2);   // missing key: the addition itself
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::iAddWeaponAtStart), 2);

    PrefsStorage::SetPrefsData_Int(Keys::Coin, 5);
    PrefsStorage::SetPrefsDataReduce_Int(Keys::Coin, 8);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::Coin), -3);

    PrefsStorage::SetPrefsDataAddition_Float(Keys::fAddPlayerMoveSpeed, 1.5f);
    PrefsStorage::SetPrefsDataReduce_Float(Keys::fAddPlayerMoveSpeed, 2.0f);
    EXPECT_FLOAT_EQ(PrefsStorage::LoadPrefsData_Float(Keys::fAddPlayerMoveSpeed), -0.5f);
}

TEST_F(PrefsTest, ComparisonsAreStrict) {
    PrefsStorage::SetPrefsData_Int(Keys::Coin, 3);
    EXPECT_FALSE(PrefsStorage::CompareData_Int(Keys::Coin, 3));
    EXPECT_TRUE(PrefsStorage::CompareData_Int(Keys::Coin, 4));
    PrefsStorage::SetPrefsData_Float(Keys::fAddPlayerAttackSpeed, 2.5f);
    EXPECT_TRUE(PrefsStorage::ComapreData_Float(Keys::fAddPlayerAttackSpeed, 3));
    EXPECT_FALSE(PrefsStorage::ComapreData_Float(Keys::fAddPlayerAttackSpeed, 2));
}

TEST_F(PrefsTest, SwitchesAreSeparateKeysAndSurviveARestart) {
    PrefsStorage::SetPrefsData_Int(Keys::iMusicActive, 1);
    PrefsStorage::SetPrefsData_Int(Keys::iRedBloodActive, 0);
    Restart();
    PrefsStorage::SetPrefsData_Int(Keys::iRedBloodActive, 1);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::iMusicActive), 1);
    PrefsStorage::SetPrefsData_Int(Keys::iMusicActive, 0);
    Restart();
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::iMusicActive), 0);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::iRedBloodActive), 1);
}

TEST(PrefsNames, StoredKeysAreDistinctAndKeepTheirStoredSpelling) {
    const std::set<std::string> keys = {
        Keys::Coin, Keys::iAddPlayerHealth, Keys::iHealthRecoverBySecond, Keys::iMechaArmor, Keys::fExpGetRadius,
        Keys::fAddPlayerMoveSpeed, Keys::fAddPlayerWeaponRotateSpeed, Keys::iAddPlayerWeaponDamage,
        Keys::fAddPlayerAttackSpeed, Keys::fAddPlayerWeaponAccu, Keys::iAddWeaponAtStart, Keys::iSFNumAtGameStart,
        Keys::iSFDoubleNumGet, Keys::iSFDoubleHealth, Keys::iSFDoubleDamage, Keys::iSFDoubleShootSpeed,
        Keys::iSoundActive, Keys::iMusicActive, Keys::iRedBloodActive,
        // Keys used directly elsewhere share the store.
        "IsUserAgreed", "FirePower", "Survive", "Weapon", "Support"};
    EXPECT_EQ(keys.size(), 24u);
    EXPECT_STREQ(Keys::iAddPlayerHealth, "AddPlayerHealth");
    EXPECT_STREQ(Keys::fAddPlayerMoveSpeed, "AddPlayerMoveSpeed");
    EXPECT_STREQ(Keys::fAddPlayerWeaponRotateSpeed, "AddPlayerWeaponRotateSpeed");
    EXPECT_STREQ(Keys::iAddPlayerWeaponDamage, "AddPlayerWeaponDamage");
    EXPECT_STREQ(Keys::fAddPlayerAttackSpeed, "AddPlayerAttackSpeed");
}

}  // namespace
}  // namespace game
