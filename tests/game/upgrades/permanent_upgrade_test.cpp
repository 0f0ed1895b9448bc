// Permanent upgrades: costs and descriptions from the table, buying steps with the saved coins,
// the bonus of every step, and the end of a track.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ContentDir.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "game/core/PrefsStorage.h"
#include "game/upgrades/PermanentUpgrade.h"
#include "support/TempDir.h"

namespace {

using game::PermanentUpgrade;
using game::PrefsStorage;
using game::PUTypeName;
using Keys = game::PrefsStorage::PrefsName;

// The table every test reads (the tracks are read once per process, so all tests share it):
// the Weapon track is three rows short. Keys carry spaces that the lookup trims.
constexpr const char* kTable =
    "Cost,Description,Track\n"
    "10,pu_fp_1,FirePower\n20,pu_fp_2,FirePower\n30,pu_fp_3,FirePower\n"
    "40,pu_fp_4,FirePower\n50,pu_fp_5,FirePower\n60,pu_fp_6,FirePower\n"
    "5,pu_sv_1,Survive\n7, pu_sv_2 ,Survive\n9,pu_sv_3,Survive\n11,pu_sv_4, Survive\n13,pu_sv_5,Survive\n15,pu_sv_6,Survive\n"
    "100,pu_wp_1,Weapon\n200,pu_wp_2,Weapon\n300,pu_wp_3,Weapon\n"
    "1,pu_sf_1,Support\n2,pu_sf_2,Support\n3,pu_sf_3,Support\n4,pu_sf_4,Support\n5,pu_sf_5,Support\n6,pu_sf_6,Support\n";

// The preference keys these tests read or write: the coins, the four track levels and the bonuses.
// A test that touches a further key must add it here, or its value would carry over into later
// tests.
const std::vector<std::string>& SavedKeys() {
    static const std::vector<std::string> keys = {
        Keys::Coin, PUTypeName::FirePower, PUTypeName::Survive, PUTypeName::Weapon, PUTypeName::SF,
        Keys::iAddPlayerHealth, Keys::iMechaArmor, Keys::fAddPlayerMoveSpeed, Keys::fAddPlayerWeaponRotateSpeed,
        Keys::fAddPlayerAttackSpeed, Keys::iAddPlayerWeaponDamage, Keys::fAddPlayerWeaponAccu, Keys::iAddWeaponAtStart,
        Keys::iSFDoubleNumGet, Keys::iSFDoubleHealth, Keys::iSFDoubleShootSpeed, Keys::iSFDoubleDamage};
    return keys;
}

// Points the content directory at a temporary folder holding the table above and clears the saved
// keys on both sides of each test. The table is read just once per process, so a different table
// written by a later test would have no effect.
class Permanent : public ::testing::Test {
protected:
    Permanent() {
        std::filesystem::create_directories(dir_.Path() / "MechaData");
        // The unnamed stream is closed at the end of this statement, so the table is completely on
        // disk before anything can read it.
        std::ofstream(dir_.File("MechaData/PermanentUpgradeDescription.csv"), std::ios::binary) << kTable;
        // Copied into a string, because the pointer from getenv may no longer be valid after
        // setenv changes the variable.
        if (const char* old = std::getenv("VARKOTH_CONTENT_DIR")) old_ = old;
        setenv("VARKOTH_CONTENT_DIR", dir_.Path().c_str(), 1);
        Clear();
    }
    ~Permanent() override {
        Clear();
        // The optional keeps "was not set" apart from "was set to an empty value", so the
        // environment is put back as it was.
        if (old_) setenv("VARKOTH_CONTENT_DIR", old_->c_str(), 1);
        else unsetenv("VARKOTH_CONTENT_DIR");
    }
    // The settings are shared by the process; deleted keys read as zero in the tests below.
    static void Clear() {
        for (const std::string& key : SavedKeys()) vk::Settings::Instance().DeleteKey(key);
    }
    static int Int(const std::string& key) { return PrefsStorage::LoadPrefsData_Int(key); }
    static float Float(const std::string& key) { return PrefsStorage::LoadPrefsData_Float(key); }
    static void Coins(int n) { PrefsStorage::SetPrefsData_Int(Keys::Coin, n); }

    vk::test::TempDir dir_;
    std::optional<std::string> old_;
    vk::LogCapture log;
};

TEST_F(Permanent, AFreshInstallOffersTheFirstStepOfEveryTrack) {
    struct Case {
        const char* track;
        int cost;
        const char* description;
    };
    const Case cases[] = {{PUTypeName::FirePower, 10, "pu_fp_1"},
                          {PUTypeName::Survive, 5, "pu_sv_1"},
                          {PUTypeName::Weapon, 100, "pu_wp_1"},
                          {PUTypeName::SF, 1, "pu_sf_1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        const game::PUpgradeInfo info = PermanentUpgrade::GetPUpgradeInfo(c.track);
        EXPECT_EQ(info.cost, c.cost);
        EXPECT_EQ(info.index, 0);
        EXPECT_EQ(info.description, c.description);
        // No coins are saved, so even the Support step at cost 1 is out of reach.
        EXPECT_FALSE(info.affordable);
        const game::PUpgradeInfo out = PermanentUpgrade::GetPUpgradeInfoOut(c.track);
        EXPECT_EQ(out.index, 0);
        EXPECT_EQ(out.description, c.description);
        // Returns true while the level is below 6 and false once the track is full, the reverse of
        // what its name suggests. Callers must read true as "steps remain".
        EXPECT_TRUE(PermanentUpgrade::PUpgradeFinished(c.track));
    }
    EXPECT_TRUE(log.Contains("Index upgrade--Survive--0--result:True"));
    EXPECT_EQ(Int("Support"), 0) << "the key is the track's stored name";
}

TEST_F(Permanent, BuyingSurviveTwiceSpendsBothCostsAndAddsBothBonuses) {
    Coins(100);
    EXPECT_TRUE(PermanentUpgrade::CanUpgrade(PUTypeName::Survive));
    PermanentUpgrade::PermanentUpgradeActionSurvive();
    PermanentUpgrade::PermanentUpgradeActionSurvive();
    // Leaves 88: the second purchase pays the price of row two, not the first price again.
    EXPECT_EQ(Int(Keys::Coin), 100 - 5 - 7);
    EXPECT_EQ(Int(Keys::iAddPlayerHealth), 250);
    EXPECT_EQ(Int(Keys::iMechaArmor), 1);
    EXPECT_EQ(Int(PUTypeName::Survive), 2);
    const game::PUpgradeInfo info = PermanentUpgrade::GetPUpgradeInfoOut(PUTypeName::Survive);
    EXPECT_EQ(info.cost, 9);
    // The index equals the level, and the cost is that of the third row, the next to be bought,
    // while the description belongs to the second.
    EXPECT_EQ(info.index, 2);
    EXPECT_EQ(info.description, "pu_sv_2") << "the step bought last, its key trimmed";
    EXPECT_EQ(Int(PUTypeName::FirePower), 0);
}

TEST_F(Permanent, EveryStepAddsItsBonusToItsKey) {
    struct Step {
        const char* key;
        bool isFloat;
        // Totals build up over a track, as the keys are not cleared between steps. Survive's
        // health goes 250, 600, 1100, 1850, which is +250, +350, +500 and +750 at steps 1, 4, 5
        // and 6.
        float total;   // the key's value once this step is bought
    };
    struct Track {
        const char* name;
        void (*buy)();
        std::vector<Step> steps;
    };
    // The three tracks write to separate bonus keys, so none disturbs the totals of another.
    // Weapon is left out because its shortened table cannot sell six steps.
    const Track tracks[] = {
        {PUTypeName::Survive, &PermanentUpgrade::PermanentUpgradeActionSurvive,
         {{Keys::iAddPlayerHealth, false, 250}, {Keys::iMechaArmor, false, 1}, {Keys::fAddPlayerMoveSpeed, true, 0.25f},
          {Keys::iAddPlayerHealth, false, 600}, {Keys::iAddPlayerHealth, false, 1100}, {Keys::iAddPlayerHealth, false, 1850}}},
        {PUTypeName::FirePower, &PermanentUpgrade::PermanentUpgradeActionFirePower,
         {{Keys::fAddPlayerWeaponRotateSpeed, true, 0.5f}, {Keys::fAddPlayerAttackSpeed, true, 0.25f},
          {Keys::iAddPlayerWeaponDamage, false, 3}, {Keys::fAddPlayerWeaponAccu, true, 0.2f},
          {Keys::fAddPlayerAttackSpeed, true, 0.5f}, {Keys::fAddPlayerAttackSpeed, true, 0.75f}}},
        {PUTypeName::SF, &PermanentUpgrade::PermanentUpgradeActionSF,
         {{Keys::iSFDoubleNumGet, false, 2}, {Keys::iSFDoubleHealth, false, 2}, {Keys::iSFDoubleShootSpeed, false, 2},
          {Keys::iSFDoubleDamage, false, 2}, {Keys::iSFDoubleHealth, false, 4}, {Keys::iSFDoubleNumGet, false, 4}}},
    };
    for (const Track& t : tracks) {
        for (size_t i = 0; i < t.steps.size(); ++i) {
            SCOPED_TRACE(std::string(t.name) + " step " + std::to_string(i + 1));
            // Refilled before each step, so that the price never decides the outcome; the dearest
            // step here costs 60.
            Coins(1000);
            t.buy();
            const Step& s = t.steps[i];
            if (s.isFloat) EXPECT_FLOAT_EQ(Float(s.key), s.total);
            else EXPECT_EQ(Int(s.key), int(s.total));
            EXPECT_EQ(Int(t.name), int(i) + 1);
        }
    }
}

TEST_F(Permanent, FirePowerAtLevelThreeBuysTheAccuracyStep) {
    PrefsStorage::SetPrefsData_Int(PUTypeName::FirePower, 3);
    // A different level on another track shows that the step is chosen by FirePower's own level: 3
    // picks the fourth row, at cost 40.
    PrefsStorage::SetPrefsData_Int(PUTypeName::Survive, 5);
    Coins(40);
    PermanentUpgrade::PermanentUpgradeActionFirePower();
    EXPECT_FLOAT_EQ(Float(Keys::fAddPlayerWeaponAccu), 0.2f);
    EXPECT_EQ(Int(Keys::Coin), 0) << "coins equal to the cost buy the step";
    EXPECT_EQ(Int(PUTypeName::FirePower), 4);
}

TEST_F(Permanent, NotEnoughCoinsChangesNothing) {
    // One coin less than the first FirePower step costs.
    Coins(9);
    EXPECT_FALSE(PermanentUpgrade::CanUpgrade(PUTypeName::FirePower));
    EXPECT_FALSE(PermanentUpgrade::GetPUpgradeInfo(PUTypeName::FirePower).affordable);
    PermanentUpgrade::PermanentUpgradeActionFirePower();
    EXPECT_EQ(Int(Keys::Coin), 9);
    EXPECT_EQ(Int(PUTypeName::FirePower), 0);
    EXPECT_FLOAT_EQ(Float(Keys::fAddPlayerWeaponRotateSpeed), 0.0f);
}

TEST_F(Permanent, AFinishedTrackShowsItsLastStepAndSellsNoMore) {
    // Writes the level directly without buying, which is why the health bonus is still expected to
    // be 0 at the end.
    PrefsStorage::SetPrefsData_Int(PUTypeName::Survive, 6);
    Coins(1000);
    EXPECT_FALSE(PermanentUpgrade::PUpgradeFinished(PUTypeName::Survive));
    EXPECT_TRUE(log.Contains("Index upgrade--Survive--6--result:False"));
    const game::PUpgradeInfo out = PermanentUpgrade::GetPUpgradeInfoOut(PUTypeName::Survive);
    EXPECT_EQ(out.cost, 15);
    EXPECT_EQ(out.index, 6);
    EXPECT_EQ(out.description, "pu_sv_6");
    // The two lookups differ on a full track. GetPUpgradeInfoOut reports index 6 with the sixth
    // description, while this one stops at index 5 and gives the fifth.
    const game::PUpgradeInfo info = PermanentUpgrade::GetPUpgradeInfo(PUTypeName::Survive);
    EXPECT_EQ(info.index, 5);
    EXPECT_EQ(info.description, "pu_sv_5");

    PermanentUpgrade::PermanentUpgradeActionSurvive();
    // The purchase is refused because of the level, as 1000 coins would easily cover the last
    // price of 15.
    EXPECT_EQ(Int(Keys::Coin), 1000);
    EXPECT_EQ(Int(PUTypeName::Survive), 6);
    EXPECT_EQ(Int(Keys::iAddPlayerHealth), 0);
}

TEST_F(Permanent, StepsWithoutARowCannotBeBought) {
    Coins(10000);
    // Six attempts against three rows: the first three succeed and the others change neither
    // level, bonus nor coins.
    for (int i = 0; i < 6; ++i) PermanentUpgrade::PermanentUpgradeActionWeapon();
    EXPECT_EQ(Int(PUTypeName::Weapon), 3);
    EXPECT_EQ(Int(Keys::iAddWeaponAtStart), 3);
    EXPECT_EQ(Int(Keys::Coin), 10000 - 100 - 200 - 300);
    // With 9400 coins left it is the missing row that prevents the purchase, not the price.
    EXPECT_FALSE(PermanentUpgrade::CanUpgrade(PUTypeName::Weapon));
    EXPECT_TRUE(PermanentUpgrade::PUpgradeFinished(PUTypeName::Weapon)) << "the level is still below 6";
    // The text of the step bought last is still available when there is no row for the next one.
    EXPECT_EQ(PermanentUpgrade::GetPUpgradeInfoOut(PUTypeName::Weapon).description, "pu_wp_3");
    EXPECT_EQ(PermanentUpgrade::GetPUpgradeInfo(PUTypeName::Weapon).affordable, false);
}

}  // namespace
