// Saved settings through the game's key table.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "game/core/PrefsStorage.h"
#include "support/TempDir.h"

namespace game {
namespace {

using Keys = PrefsStorage::PrefsName;

// Opens the one settings store on a directory of its own for every test. The store is a singleton,
// so without the close in TearDown it would still be open on this directory when the next test
// starts.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { vk::Settings::Instance().Open(dir.Path()); }
    void TearDown() override { vk::Settings::Instance().Close(); }
    // Plays the part of leaving and starting the game: the store is closed and opened again on the
    // same directory, so a value read afterwards must have been written there and found again.
    void Restart() {
        vk::Settings::Instance().Close();
        vk::Settings::Instance().Open(dir.Path());
    }
    // As a member it outlives TearDown, so the store is closed before the directory object is
    // destroyed.
    vk::test::TempDir dir;
};

TEST_F(PrefsTest, ReadingAMissingKeyCreatesItWithZero) {
    auto& store = vk::Settings::Instance();
    // Shows that the key is absent at first, so the later HasKey can only be true because the load
    // created it.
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

    // The float forms store what they compute; only a read holds a bonus to its range.
    PrefsStorage::SetPrefsDataAddition_Float(Keys::fAddPlayerMoveSpeed, 1.5f);
    PrefsStorage::SetPrefsDataReduce_Float(Keys::fAddPlayerMoveSpeed, 2.0f);
    EXPECT_FLOAT_EQ(vk::Settings::Instance().GetFloat(Keys::fAddPlayerMoveSpeed), -0.5f);
    vk::LogCapture log;
    EXPECT_FLOAT_EQ(PrefsStorage::LoadPrefsData_Float(Keys::fAddPlayerMoveSpeed), 0.0f);
    EXPECT_TRUE(log.Contains("\"AddPlayerMoveSpeed\""));
}

// Sums that leave the int range stop at its nearer end instead of wrapping round. A wrapped kMax +
// 1 would turn a full purse into the most negative balance.
TEST_F(PrefsTest, SumsHoldAtTheEndsOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    PrefsStorage::SetPrefsData_Int(Keys::Coin, kMax);
    PrefsStorage::SetPrefsDataAddition_Int(Keys::Coin, 1);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::Coin), kMax);
    PrefsStorage::SetPrefsDataAddition_Int(Keys::Coin, kMax);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::Coin), kMax);
    // kMin + 5 - 8 would be three below the smallest int, so kMin is expected.
    PrefsStorage::SetPrefsData_Int(Keys::Coin, kMin + 5);
    PrefsStorage::SetPrefsDataReduce_Int(Keys::Coin, 8);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::Coin), kMin);
    PrefsStorage::SetPrefsData_Int(Keys::Coin, 0);
    // 0 - kMin is 2147483648, one more than kMax. Since -kMin does not fit in an int, a reduction
    // cannot be written as an int addition of the negated amount.
    PrefsStorage::SetPrefsDataReduce_Int(Keys::Coin, kMin);   // minus the most negative int
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::Coin), kMax);
}

// A damaged or edited file: bonuses that the game adds to stats, counts and track levels are held
// to their ranges when read (and logged by key); the coins and switches keep any int.
TEST_F(PrefsTest, SavedIntegersOutsideTheirRangeAreClampedWhenRead) {
    // One stored value and what a load must return for it. Where the two differ, the load counts
    // as clamped and is expected to log.
    struct Case {
        const char* key;
        int stored;
        int read;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    // The bonuses show three upper limits, 1,000,000, 1,000 and 6, each with 0 at the bottom where
    // a negative value is tried. 1850 lies inside its range and passes unchanged. The sound switch
    // keeps 2, so switches are not forced to 0 or 1, and coins keep both a negative value and
    // kMax.
    const Case cases[] = {
        {Keys::iAddPlayerHealth, kMax, 1'000'000},
        {Keys::iHealthRecoverBySecond, kMax, 1'000'000},
        {Keys::iAddPlayerWeaponDamage, kMax, 1'000'000},
        {Keys::iMechaArmor, -5, 0},
        {Keys::iSFDoubleHealth, 1'000'000, 1'000},
        {Keys::iAddWeaponAtStart, -1, 0},
        {"Survive", 9, 6},
        {"Survive", -1, 0},
        {Keys::iSoundActive, 2, 2},
        {Keys::iAddPlayerHealth, 1850, 1850},
        {Keys::Coin, kMax, kMax},
        {Keys::Coin, -3, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Writes to the store directly, past PrefsStorage, as a value from a damaged file would
        // arrive.
        vk::Settings::Instance().SetInt(c.key, c.stored);
        // Created after the write and anew for each case, so the count below holds only what this
        // one load logged.
        vk::LogCapture log;
        EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(c.key), c.read);
        const bool clamped = c.read != c.stored;
        EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), clamped ? 1 : 0);
        if (clamped) {
            EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\""));
        }
        // The load also repairs the store, so the next read finds a value that is already in
        // range.
        EXPECT_EQ(vk::Settings::Instance().GetInt(c.key), c.read) << "stored back in range";
    }
    // Adding to a bonus at the top of the int range neither overflows nor escapes the range.
    vk::Settings::Instance().SetInt(Keys::iAddPlayerHealth, kMax);
    // The stored kMax is far above the limit, and kMax + 250 does not fit in an int. The result is
    // the limit itself, not 1,000,250.
    PrefsStorage::SetPrefsDataAddition_Int(Keys::iAddPlayerHealth, 250);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::iAddPlayerHealth), 1'000'000);
}

// The same for the float bonuses: each is held to a range a good way beyond what the permanent
// upgrades reach, so a negative walking bonus cannot turn the mecha against the stick, an attack
// bonus of 1 or more cannot make a fire interval zero or negative, and a huge accuracy is not used.
TEST_F(PrefsTest, SavedFloatBonusesOutsideTheirRangeAreClampedWhenRead) {
    struct Case {
        const char* key;
        float stored;
        float read;
    };
    const Case cases[] = {
        {Keys::fAddPlayerMoveSpeed, -3.0f, 0.0f},
        {Keys::fAddPlayerMoveSpeed, 50.0f, 2.0f},
        {Keys::fAddPlayerMoveSpeed, 0.25f, 0.25f},   // the whole Survive track
        {Keys::fAddPlayerAttackSpeed, 1.5f, 0.9f},
        {Keys::fAddPlayerAttackSpeed, 1.0f, 0.9f},
        {Keys::fAddPlayerAttackSpeed, 0.75f, 0.75f},   // the whole FirePower track
        {Keys::fAddPlayerAttackSpeed, -2.0f, 0.0f},
        {Keys::fAddPlayerWeaponAccu, 1e30f, 1.0f},
        {Keys::fAddPlayerWeaponAccu, -1e30f, 0.0f},
        {Keys::fAddPlayerWeaponAccu, 0.2f, 0.2f},
        {Keys::fAddPlayerWeaponRotateSpeed, 1e9f, 3.0f},
        {Keys::fAddPlayerWeaponRotateSpeed, -1.5f, 0.0f},
        {Keys::fAddPlayerWeaponRotateSpeed, 0.5f, 0.5f},
        {Keys::fExpGetRadius, -10.0f, 0.0f},
        {Keys::fExpGetRadius, 1000.0f, 20.0f},
        {Keys::fExpGetRadius, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        vk::Settings::Instance().SetFloat(c.key, c.stored);
        vk::LogCapture log;
        EXPECT_FLOAT_EQ(PrefsStorage::LoadPrefsData_Float(c.key), c.read);
        const bool clamped = c.read != c.stored;
        EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), clamped ? 1 : 0);
        if (clamped) {
            EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\""));
        }
        EXPECT_FLOAT_EQ(vk::Settings::Instance().GetFloat(c.key), c.read) << "stored back in range";
    }
    // The comparing form reads through the same range.
    vk::Settings::Instance().SetFloat(Keys::fAddPlayerAttackSpeed, 7.0f);
    EXPECT_TRUE(PrefsStorage::ComapreData_Float(Keys::fAddPlayerAttackSpeed, 1));
}

TEST_F(PrefsTest, ComparisonsAreStrict) {
    PrefsStorage::SetPrefsData_Int(Keys::Coin, 3);
    EXPECT_FALSE(PrefsStorage::CompareData_Int(Keys::Coin, 3));
    EXPECT_TRUE(PrefsStorage::CompareData_Int(Keys::Coin, 4));
    PrefsStorage::SetPrefsData_Float(Keys::fAddPlayerWeaponRotateSpeed, 2.5f);   // within its range
    EXPECT_TRUE(PrefsStorage::ComapreData_Float(Keys::fAddPlayerWeaponRotateSpeed, 3));
    EXPECT_FALSE(PrefsStorage::ComapreData_Float(Keys::fAddPlayerWeaponRotateSpeed, 2));
}

// Each restart is followed by a write to one switch and a look at the other, so a store that
// rewrote its file without the keys it had not touched since opening would fail here.
TEST_F(PrefsTest, SwitchesAreSeparateKeysAndSurviveARestart) {
    PrefsStorage::SetPrefsData_Int(Keys::iMusicActive, 1);
    PrefsStorage::SetPrefsData_Int(Keys::iRedBloodActive, 0);
    Restart();
    PrefsStorage::SetPrefsData_Int(Keys::iRedBloodActive, 1);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::iMusicActive), 1);
    // Overwrites a value that has already been through a restart; after the second one the newer 0
    // must win over the saved 1.
    PrefsStorage::SetPrefsData_Int(Keys::iMusicActive, 0);
    Restart();
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::iMusicActive), 0);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(Keys::iRedBloodActive), 1);
}

// A set drops duplicates, so 19 names from the table plus 5 used directly give 24 only if no two
// are equal. Two settings with one spelling would overwrite each other. A new key belongs in this
// list, and the count goes up with it.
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
    // These spellings lack the i or f prefix of the C++ names. They are what saved files contain:
    // under a changed spelling the old entry would no longer be found, and the setting would read
    // as a missing key, that is zero.
    EXPECT_STREQ(Keys::iAddPlayerHealth, "AddPlayerHealth");
    EXPECT_STREQ(Keys::fAddPlayerMoveSpeed, "AddPlayerMoveSpeed");
    EXPECT_STREQ(Keys::fAddPlayerWeaponRotateSpeed, "AddPlayerWeaponRotateSpeed");
    EXPECT_STREQ(Keys::iAddPlayerWeaponDamage, "AddPlayerWeaponDamage");
    EXPECT_STREQ(Keys::fAddPlayerAttackSpeed, "AddPlayerAttackSpeed");
}

}  // namespace
}  // namespace game
