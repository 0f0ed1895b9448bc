// The mecha cards and the add-weapon cards: fixed texts and icons by index, their effects on the
// run state, and the weapon kind each mounts.
#include <gmock/gmock.h>

#include "game/core/EventChannels.h"
#include "game/upgrades/MechaUpgradeRules.h"
#include "tests/game/upgrades/CardWorld.h"

namespace cards_test {
namespace {

using game::ModelGamePlay;

// Makes cards directly by index and checks their title, description, icon and rarity, then runs
// their effect. Mecha cards change the static run state in ModelGamePlay, so tests that measure it
// start from a reset. Add-weapon cards raise an event with a weapon kind, which a small listener
// records. An index outside the table gives a card with empty texts that logs an error and has no
// effect.
class MechaCards : public World {};

TEST_F(MechaCards, EachIndexHasItsTextsIconAndEffect) {
    struct Case {
        int index;
        const char* title;
        const char* description;
        const char* icon;
        int armour, regeneration, speed;
        float radius;
    };
    // The radius column starts from 5, the value after a reset, so the collector's +2 gives 7 and
    // the other rows stay at 5. The three integer columns start from 0.
    const Case cases[] = {
        {0, "Composite Armour", "Armour +1", "MechaResistUp", 1, 0, 0, 5.0f},
        {1, "Self-Repair", "Health regenerated per second +2", "MechaHealthRestore", 0, 2, 0, 5.0f},
        {2, "Reinforced Joints", "Walking speed +5", "MechaSpeedUp", 0, 0, 5, 5.0f},
        {3, "Processor", "Thinks faster, changes nothing", "CPU01", 0, 0, 0, 5.0f},
        {4, "Magnetic Collector", "Orb pick-up radius +2", "ExpUp", 0, 0, 0, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Clears the effect of the previous row; without it the armour from row 0 would still be
        // there in row 1.
        ModelGamePlay::Reset();
        game::MechaUpgradeRule card(c.index);
        EXPECT_EQ(card.GetDescription(), c.description);
        EXPECT_EQ(card.GetTitle(), c.title);
        EXPECT_EQ(card.GetTextureName(), c.icon);
        EXPECT_EQ(card.rarity, 1);
        card.EffectAction();
        EXPECT_EQ(ModelGamePlay::ConstantResitant, c.armour);
        EXPECT_EQ(ModelGamePlay::HealthIncreasePerSecond, c.regeneration);
        EXPECT_EQ(ModelGamePlay::MoveSpeedAddition, c.speed);
        EXPECT_FLOAT_EQ(ModelGamePlay::ExpGetRadius, c.radius);
    }
}

TEST_F(MechaCards, PicksAddUp) {
    game::MechaUpgradeRule speed(2);
    speed.EffectAction();
    speed.EffectAction();
    // Two picks of +5 each: the effect adds to the stored value and does not replace it.
    EXPECT_EQ(ModelGamePlay::MoveSpeedAddition, 10);
}

TEST_F(MechaCards, TextsAreFixedWhenTheCardIsMade) {
    game::MechaUpgradeRule card(0);
    // The card made before the switch keeps its English title and one made after it takes the
    // Chinese one, so the texts are read on construction and not in GetTitle.
    vk::Localisation::Instance().SetLanguage("zh-Hans");
    EXPECT_EQ(card.GetTitle(), "Composite Armour");
    game::MechaUpgradeRule later(0);
    EXPECT_EQ(later.GetTitle(), "复合装甲");
    vk::Localisation::Instance().SetLanguage("en");
}

// Records the raised kinds in order, so a test can tell one event from none or several.
struct MountLog {
    std::vector<game::PlayerWeaponType> kinds;
    void OnAdd(game::PlayerWeaponType t) { kinds.push_back(t); }
};

TEST_F(MechaCards, AddWeaponCardsRaiseTheirKind) {
    MountLog mounts;
    // The event holds a pointer to a local object. The same object and method pair is unregistered
    // at the end of the test, before `mounts` goes out of scope.
    game::AddWeaponEvent::Register({&mounts, &MountLog::OnAdd});
    struct Case {
        int index;
        game::PlayerWeaponType kind;
        const char* title;
        const char* description;
        const char* icon;
    };
    const Case cases[] = {
        {0, game::PlayerWeaponType::Rifle, "Rifle", "Mount a rifle on the mecha", "NormalRifle"},
        {1, game::PlayerWeaponType::MachineGun, "Machine Gun", "Mount a machine gun on the mecha", "NormalMachineGun"},
        {2, game::PlayerWeaponType::Grenade, "Grenade Launcher", "Mount a grenade launcher on the mecha", "NormalGrenade"},
        {3, game::PlayerWeaponType::Rocket, "Rocket Pod", "Mount a rocket pod on the mecha", "NormalRocket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Leaves just this card's event in the list, so the comparison below also fails if a card
        // raises its event twice.
        mounts.kinds.clear();
        game::AddWeaponUpgradeRule card(c.index);
        EXPECT_EQ(card.GetDescription(), c.description);
        EXPECT_EQ(card.GetTitle(), c.title);
        EXPECT_EQ(card.GetTextureName(), c.icon);
        EXPECT_EQ(card.rarity, 1);
        card.EffectAction();
        EXPECT_EQ(mounts.kinds, std::vector<game::PlayerWeaponType>{c.kind});
    }
    game::AddWeaponEvent::UnRegister({&mounts, &MountLog::OnAdd});
}

TEST_F(MechaCards, AnIndexOutsideTheTableIsLoggedAndDoesNothing) {
    MountLog mounts;
    game::AddWeaponEvent::Register({&mounts, &MountLog::OnAdd});
    // The table has indices 0 to 3, so 4 is the first one past its end; the mecha card tests the
    // other side with -1.
    game::AddWeaponUpgradeRule weapon(4);
    game::MechaUpgradeRule mecha(-1);
    EXPECT_EQ(weapon.GetTitle(), "");
    EXPECT_EQ(mecha.GetDescription(), "");
    weapon.EffectAction();
    mecha.EffectAction();
    EXPECT_TRUE(mounts.kinds.empty());
    // One error for each card over its whole use here: making it, reading a text and running the
    // effect together log no more than that.
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 2);
    game::AddWeaponEvent::UnRegister({&mounts, &MountLog::OnAdd});
}

}  // namespace
}  // namespace cards_test
