// The weapon cards: the random target of tiers 1 and 2 with its title, icon and text, the
// effects of every tier on the weapons' tuning, and the ultimate-upgrade channels of tier 4.
#include <gmock/gmock.h>

#include <set>

#include "game/core/EventChannels.h"
#include "game/upgrades/WeaponUpgradeRules.h"
#include "tests/game/upgrades/CardWorld.h"

namespace cards_test {
namespace {

using game::PlayerWeaponBase;
using game::PlayerWeaponType;
using Type = game::PlayerWeaponType;

// Applies upgrade cards to a set of mounted weapons and compares title, icon, text and tuning with
// worked values. For cards of tiers 1 and 2, GetDescription draws the target, and GetTitle,
// GetTextureName and EffectAction then work on that draw, so a description comes first. The mount
// lives in static members of ModelGamePlay, so tests that run several cases empty it between them.
// Tier 3 cards are applied without a draw, and tier 4 cards are checked through the event they
// raise.
class WeaponCards : public World {};

TEST_F(WeaponCards, TierOneCardNamesAndUpgradesTheWeaponItDrew) {
    PlayerWeaponBase& cannon = Mount(Type::Cannon);
    PlayerWeaponBase& rifle = Mount(Type::Rifle);
    cannon.Damage = 100;
    rifle.Damage = 100;
    game::FirstLevel04_StrongCharge card;
    EXPECT_EQ(card.rarity, 0);

    std::set<std::string> titles;
    // Each GetDescription draws again, and the title reports that draw. If both positions are
    // equally likely, 40 draws miss one of them with a chance of 2 in 2^40, so the test does not
    // fail by luck.
    for (int i = 0; i < 40; ++i) {
        card.GetDescription();
        titles.insert(card.GetTitle());
    }
    EXPECT_EQ(titles, (std::set<std::string>{"Cannon:", "Rifle:"})) << "both positions are drawn";

    const auto text = DescribeOnto(card, "wRifle");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "Strong Charge\nDamage +5");
    EXPECT_EQ(card.GetTextureName(), "NormalRifle");
    // Names lists the mounted weapons in mount order, without the colon of the titles. More than
    // 40 descriptions have run by now, so a list that grew with each one would fail here.
    EXPECT_EQ(game::WeaponNameInOrder::Names, (std::vector<std::string>{"Cannon", "Rifle"}));
    card.EffectAction();
    EXPECT_EQ(rifle.Damage, 105) << "position 1 of 10, 5, 1, 2, 5";
    EXPECT_EQ(cannon.Damage, 100);

    ASSERT_TRUE(DescribeOnto(card, "wCannon"));
    EXPECT_EQ(card.GetTextureName(), "NormalCannon");
    card.EffectAction();
    EXPECT_EQ(cannon.Damage, 110);
}

TEST_F(WeaponCards, DescriptionIsTheKeysTextWithTheValueAndLineBreaks) {
    Mount(Type::Cannon);
    Mount(Type::MachineGun);
    Mount(Type::Grenade);
    // These four cards are described wherever the draw falls, so the expected text has to hold for
    // positions 0, 1 and 2 alike. Cards whose value differs by position go through DescribeOnto
    // below.
    game::FirstLevel05_ExtendedBarrel barrel;
    EXPECT_EQ(barrel.GetDescription(), "Extended Barrel\nAttack range +20");
    game::FirstLevel03_AirDeflector deflector;
    EXPECT_EQ(deflector.GetDescription(), "Air Deflector\nFire interval -0.5");
    game::FirstLevel08_OpticalSight sight;
    EXPECT_EQ(sight.GetDescription(), "Optical Sight\nAccuracy +0.15");
    game::SecondLevel03 radius;
    EXPECT_EQ(radius.GetDescription(), "High-Explosive Filling\nBlast radius +2") << "no data: the text alone";
    // rarity counts from 0, one below the tier number: 0 for tier 1, 1 here, 2 for the salvo card
    // and 3 for tier 4.
    EXPECT_EQ(radius.rarity, 1);

    game::FirstLevel04_StrongCharge charge;
    EXPECT_EQ(DescribeOnto(charge, "wGrenade"), "Strong Charge\nDamage +1") << "position 2";
    game::SecondLevel04 piercing;
    EXPECT_EQ(DescribeOnto(piercing, "wMG"), "Armour-Piercing Core\nPenetration +1, damage +0.5");

    game::ThirdLevel04 salvo;
    EXPECT_EQ(salvo.GetTitle(), "Salvo\nLaunchers");
    EXPECT_EQ(salvo.GetTextureName(), "SimultaneousFireNumUp");
    EXPECT_EQ(salvo.rarity, 2);
}

TEST_F(WeaponCards, CardsThatAvoidTheRocketPodMoveToItsNeighbour) {
    struct Case {
        std::vector<Type> mounted;
        std::set<std::string> titles;   // every title the card may end on
    };
    const std::vector<Case> cases = {
        {{Type::Cannon, Type::Rocket}, {"Cannon:"}},                       // pod last: the one before
        {{Type::Cannon, Type::Rocket, Type::Rifle}, {"Cannon:", "Rifle:"}},  // pod in the middle: the one after
    };
    for (const Case& c : cases) {
        // Both static members are reset together, so the second case counts its positions from 0
        // and does not see the weapons of the first.
        game::ModelGamePlay::Weapons.clear();
        game::ModelGamePlay::WeaponMountedNum = 0;
        std::vector<PlayerWeaponBase*> weapons;
        for (Type t : c.mounted) weapons.push_back(&Mount(t));
        game::FirstLevel09_GraupelProjectile graupel;
        game::SecondLevel08 feed;
        std::set<std::string> seen;
        int rifleCount = 0;
        for (int i = 0; i < 60; ++i) {
            for (game::UpgradeRule* card : {static_cast<game::UpgradeRule*>(&graupel), static_cast<game::UpgradeRule*>(&feed)}) {
                card->GetDescription();
                seen.insert(card->GetTitle());
                EXPECT_NE(card->GetTextureName(), "NormalRocket");
                if (card->GetTitle() == "Rifle:") ++rifleCount;
            }
        }
        EXPECT_EQ(seen, c.titles);
        if (c.mounted.size() == 3) {
            // 60 rounds of two cards make 120 draws. With even odds the rifle gets its own third
            // and the pod's, about 80; its own third alone would be about 40, so 60 separates the
            // two.
            EXPECT_GT(rifleCount, 60) << "the rifle's own draws and the pod's";
        }

        // The pod is at index 1 in both cases. Graupel adds a projectile to its target, so a
        // single one of the ten picks landing on the pod would change this number.
        const float before = weapons[1]->SimultaneousFireNum;
        for (int i = 0; i < 10; ++i) {
            graupel.GetDescription();
            graupel.EffectAction();
        }
        EXPECT_EQ(weapons[1]->SimultaneousFireNum, before) << "the pod gains nothing";
    }
}

TEST_F(WeaponCards, AWeaponPastTheEndOfTheDataTakesAnEntryFromItsFront) {
    Mount(Type::Cannon);
    // The rifle ends up at position 5, one past the last of the five data entries. It is the only
    // rifle, so its key can mean no other position.
    for (int i = 0; i < 4; ++i) Mount(Type::Rocket);
    PlayerWeaponBase& sixth = Mount(Type::Rifle);
    sixth.Damage = 50;
    game::FirstLevel04_StrongCharge card;
    EXPECT_EQ(DescribeOnto(card, "wRifle"), "Strong Charge\nDamage +5");
    EXPECT_TRUE(log.Contains("WeaponIndex out range-->UpgradeData：WeaponIndex--5，UpgradeData Length：5"));
    EXPECT_EQ(card.GetTextureName(), "NormalRifle");
    card.EffectAction();
    // The fallback moves only the data lookup, not the target: entry 1 holds 5, so 50 becomes 55,
    // while entry 0 would have given 60.
    EXPECT_EQ(sixth.Damage, 55) << "entry 5 - 5 + 1 = 1, on the weapon the title names";
}

TEST_F(WeaponCards, NoMountedWeaponIsLoggedAndChangesNothing) {
    game::FirstLevel05_ExtendedBarrel card;
    card.GetDescription();
    card.EffectAction();
    EXPECT_GE(log.CountLevel(vk::LogLevel::Error), 2);
}

// A card applied once or more to one position of a three-weapon mount (cannon, rifle, grenade
// launcher), with the target's tuning before and after.
struct EffectCase {
    const char* name;
    // A factory instead of a finished card: the table is filled from a braced list, which copies
    // its elements, and a unique_ptr member could not be copied. Each case also gets a card with
    // no earlier draw.
    std::function<std::unique_ptr<game::UpgradeRule>()> make;
    const char* targetKey;   // the target's name key: position 0, 1 or 2
    int times;
    std::function<void(PlayerWeaponBase&)> before;
    std::function<void(const PlayerWeaponBase&)> check;
};

// The card type comes from the template argument, and the unique_ptr to Card converts to one to
// UpgradeRule, which lets different rule classes share one table.
template <class Card>
std::function<std::unique_ptr<game::UpgradeRule>()> Make() {
    return [] { return std::make_unique<Card>(); };
}

// Results are not held to a range: three steps of -0.5 take an interval of 1.2 to -0.3, and two of
// +0.15 take an accuracy of 0.9 to 1.2. Damage products are rounded to nearest, with halves going
// to the even number: 5.5 gives 6, 16.5 gives 16 and 27.5 gives 28. Sums with a fraction are
// truncated instead, so 10 + 0.5 stays 10 and 10 + 1.5 is 11.
TEST_F(WeaponCards, TierOneAndTwoEffects) {
    // The magazine adds 1 shot on the cannon and 30 on the grenade launcher. The interval rises in
    // step with the new count times the gap between shots: 1.2 + 3 x 0.1 = 1.5, while a gap of 0
    // leaves 2.0 as it was. Water cooling multiplies, so two picks give 2.0 x 0.75 x 0.75 = 1.125.
    const std::vector<EffectCase> cases = {
        {"magazine", Make<game::FirstLevel01_MagazineExpansion>(), "wCannon", 1,
         [](PlayerWeaponBase& w) { w.NumberPerFire = 2; w.IntervalPerFire = 0.1f; w.FireInterval = 1.2f; },
         [](const PlayerWeaponBase& w) { EXPECT_EQ(w.NumberPerFire, 3); EXPECT_FLOAT_EQ(w.FireInterval, 1.5f); }},
        {"magazine without a gap between shots", Make<game::FirstLevel01_MagazineExpansion>(), "wGrenade", 1,
         [](PlayerWeaponBase& w) { w.NumberPerFire = 1; w.IntervalPerFire = 0.0f; w.FireInterval = 2.0f; },
         [](const PlayerWeaponBase& w) { EXPECT_EQ(w.NumberPerFire, 31); EXPECT_FLOAT_EQ(w.FireInterval, 2.0f); }},
        {"water cooling twice", Make<game::FirstLevel02_WaterCoolingUpgrade>(), "wRifle", 2,
         [](PlayerWeaponBase& w) { w.FireInterval = 2.0f; },
         [](const PlayerWeaponBase& w) { EXPECT_FLOAT_EQ(w.FireInterval, 1.125f); }},
        {"air deflector past zero", Make<game::FirstLevel03_AirDeflector>(), "wRifle", 3,
         [](PlayerWeaponBase& w) { w.FireInterval = 1.2f; },
         [](const PlayerWeaponBase& w) { EXPECT_NEAR(w.FireInterval, -0.3f, 1e-6f); }},
        {"strong charge on position 2", Make<game::FirstLevel04_StrongCharge>(), "wGrenade", 1,
         [](PlayerWeaponBase& w) { w.Damage = 7; },
         [](const PlayerWeaponBase& w) { EXPECT_EQ(w.Damage, 8); }},
        {"extended barrel", Make<game::FirstLevel05_ExtendedBarrel>(), "wRifle", 1,
         [](PlayerWeaponBase& w) { w.AttackRadius = 30.0f; },
         [](const PlayerWeaponBase& w) { EXPECT_FLOAT_EQ(w.AttackRadius, 50.0f); }},
        {"lubricated turret", Make<game::FirstLevel06_LubricatedTurret>(), "wCannon", 1,
         [](PlayerWeaponBase& w) { w.WeaponSupportRotateSpeed = 30.0f; },
         [](const PlayerWeaponBase& w) { EXPECT_FLOAT_EQ(w.WeaponSupportRotateSpeed, 50.0f); }},
        {"light ammunition", Make<game::FirstLevel07_LightAmmunition>(), "wCannon", 1,
         [](PlayerWeaponBase& w) { w.WeaponSupportRotateSpeed = 30.0f; },
         [](const PlayerWeaponBase& w) { EXPECT_FLOAT_EQ(w.WeaponSupportRotateSpeed, 50.0f); }},
        {"optical sight past one", Make<game::FirstLevel08_OpticalSight>(), "wRifle", 2,
         [](PlayerWeaponBase& w) { w.Accuracy = 0.9f; },
         [](const PlayerWeaponBase& w) { EXPECT_NEAR(w.Accuracy, 1.2f, 1e-6f); }},
        {"graupel", Make<game::FirstLevel09_GraupelProjectile>(), "wRifle", 1,
         [](PlayerWeaponBase& w) { w.SimultaneousFireNum = 1.0f; w.IntervalPerFire = 0.0f; w.Accuracy = 0.8f; },
         [](const PlayerWeaponBase& w) {
             EXPECT_FLOAT_EQ(w.SimultaneousFireNum, 2.0f);
             // A gap of 0 becomes 0.08 along with the second projectile. The last case of the
             // table shows the other branch on a tier 2 card, where a gap of 0.05 is kept.
             EXPECT_FLOAT_EQ(w.IntervalPerFire, 0.08f);
             EXPECT_FLOAT_EQ(w.Accuracy, 0.4f);
         }},
        {"tier 2: accuracy and half the interval", Make<game::SecondLevel02>(), "wCannon", 1,
         [](PlayerWeaponBase& w) { w.Accuracy = 0.5f; w.FireInterval = 3.0f; },
         [](const PlayerWeaponBase& w) { EXPECT_FLOAT_EQ(w.Accuracy, 0.62f); EXPECT_FLOAT_EQ(w.FireInterval, 1.5f); }},
        {"tier 2: blast radius", Make<game::SecondLevel03>(), "wGrenade", 1,
         [](PlayerWeaponBase& w) { w.DamageRadius = 1.5f; },
         [](const PlayerWeaponBase& w) { EXPECT_FLOAT_EQ(w.DamageRadius, 3.5f); }},
        {"tier 2: penetration, 0.5 damage truncated", Make<game::SecondLevel04>(), "wRifle", 1,
         [](PlayerWeaponBase& w) { w.Penetration = 0; w.Damage = 10; },
         [](const PlayerWeaponBase& w) { EXPECT_EQ(w.Penetration, 1); EXPECT_EQ(w.Damage, 10); }},
        {"tier 2: penetration, 1.5 damage truncated", Make<game::SecondLevel04>(), "wGrenade", 1,
         [](PlayerWeaponBase& w) { w.Penetration = 2; w.Damage = 10; },
         [](const PlayerWeaponBase& w) { EXPECT_EQ(w.Penetration, 3); EXPECT_EQ(w.Damage, 11); }},
        {"tier 2: shots per volley set", Make<game::SecondLevel05>(), "wRifle", 1,
         [](PlayerWeaponBase& w) { w.NumberPerFire = 3; w.Damage = 10; w.FireInterval = 2.0f; },
         [](const PlayerWeaponBase& w) {
             // The count is replaced, not added to: 3 becomes 60, not 63.
             EXPECT_EQ(w.NumberPerFire, 60);
             EXPECT_EQ(w.Damage, 12);
             EXPECT_FLOAT_EQ(w.FireInterval, 1.8f);
         }},
        {"tier 2: 5 x 1.1 = 5.5 goes to 6", Make<game::SecondLevel06>(), "wCannon", 1,
         [](PlayerWeaponBase& w) { w.Damage = 5; w.FireInterval = 1.0f; },
         [](const PlayerWeaponBase& w) { EXPECT_EQ(w.Damage, 6); EXPECT_FLOAT_EQ(w.FireInterval, 0.9f); }},
        {"tier 2: 15 x 1.1 = 16.5 goes to 16", Make<game::SecondLevel06>(), "wCannon", 1,
         [](PlayerWeaponBase& w) { w.Damage = 15; },
         [](const PlayerWeaponBase& w) { EXPECT_EQ(w.Damage, 16); }},
        {"tier 2: 25 x 1.1 = 27.5 goes to 28", Make<game::SecondLevel07>(), "wRifle", 1,
         [](PlayerWeaponBase& w) { w.Damage = 25; w.BulletSpeed = 10.0f; },
         [](const PlayerWeaponBase& w) { EXPECT_EQ(w.Damage, 28); EXPECT_FLOAT_EQ(w.BulletSpeed, 12.0f); }},
        {"tier 2: one more projectile", Make<game::SecondLevel08>(), "wGrenade", 1,
         [](PlayerWeaponBase& w) { w.SimultaneousFireNum = 1.0f; w.IntervalPerFire = 0.05f; },
         [](const PlayerWeaponBase& w) {
             EXPECT_FLOAT_EQ(w.SimultaneousFireNum, 2.0f);
             EXPECT_FLOAT_EQ(w.IntervalPerFire, 0.05f) << "a gap already there stays";
         }},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the second case would mount another cannon, rifle and launcher behind
        // the first three, and a key would match two positions with different data.
        game::ModelGamePlay::Weapons.clear();
        game::ModelGamePlay::WeaponMountedNum = 0;
        PlayerWeaponBase& cannon = Mount(Type::Cannon);
        PlayerWeaponBase& rifle = Mount(Type::Rifle);
        PlayerWeaponBase& grenade = Mount(Type::Grenade);
        const std::string key = c.targetKey;
        PlayerWeaponBase& target = key == "wCannon" ? cannon : key == "wRifle" ? rifle : grenade;
        c.before(target);
        std::unique_ptr<game::UpgradeRule> card = c.make();
        for (int i = 0; i < c.times; ++i) {
            // Describing draws anew, so the card is turned to the target again before each pick.
            // ASSERT ends the test if that fails, before the effect can reach another weapon.
            ASSERT_TRUE(DescribeOnto(*card, c.targetKey));
            card->EffectAction();
        }
        c.check(target);
    }
}

TEST_F(WeaponCards, TierThreeChangesEveryMountedWeapon) {
    PlayerWeaponBase& cannon = Mount(Type::Cannon);
    PlayerWeaponBase& rifle = Mount(Type::Rifle);
    for (PlayerWeaponBase* w : {&cannon, &rifle}) {
        w->Accuracy = 0.4f;
        w->FireInterval = 1.3f;
        w->SimultaneousFireNum = 1.0f;
        w->IntervalPerFire = 0.0f;
    }
    game::ThirdLevel02 accuracy;
    accuracy.EffectAction();
    game::ThirdLevel04 salvo;
    // Two picks add up: 1 + 2 + 2 = 5 projectiles. The gap is filled in once and is still 0.08
    // after the second pick, not 0.16.
    salvo.EffectAction();
    salvo.EffectAction();
    for (PlayerWeaponBase* w : {&cannon, &rifle}) {
        // 0.4 + 0.99 = 1.39, again without a cap at 1, and the interval goes from 1.3 to 2.3.
        EXPECT_FLOAT_EQ(w->Accuracy, 1.39f);
        EXPECT_FLOAT_EQ(w->FireInterval, 2.3f);
        EXPECT_FLOAT_EQ(w->SimultaneousFireNum, 5.0f);
        EXPECT_FLOAT_EQ(w->IntervalPerFire, 0.08f);
    }
    game::ThirdLevel01 gyro;
    gyro.EffectAction();
    // The gyro card works on the values left above: the interval drops from 2.3 to 0.1 and the
    // accuracy is halved, 1.39 to 0.695.
    EXPECT_FLOAT_EQ(rifle.FireInterval, 0.1f);
    EXPECT_FLOAT_EQ(rifle.Accuracy, 0.695f);

    game::ThirdLevel03 processor;
    processor.EffectAction();
    EXPECT_EQ(processor.GetTextureName(), "CPU01");
    EXPECT_FLOAT_EQ(rifle.FireInterval, 0.1f);
}

TEST_F(WeaponCards, GrenadeAndRocketCardsReachOnlyActiveWeaponsOfTheirKind) {
    PlayerWeaponBase& first = Mount(Type::Grenade);
    // Active but not put in the mount: that it changes too shows the card going by kind and active
    // state, not by the mounted list.
    PlayerWeaponBase& second = Loose(Type::Grenade);
    PlayerWeaponBase& stored = Loose(Type::Grenade);
    stored.gameObject().SetActive(false);
    PlayerWeaponBase& rifle = Mount(Type::Rifle);
    for (PlayerWeaponBase* w : {&first, &second, &stored, &rifle}) {
        w->DamageRadius = 3.0f;
        w->FireInterval = 2.0f;
        w->SimultaneousFireNum = 1.0f;
    }
    game::ThirdLevel05 cluster;
    EXPECT_EQ(cluster.GetTextureName(), "NormalGrenade");
    cluster.EffectAction();
    for (PlayerWeaponBase* w : {&first, &second}) {
        EXPECT_FLOAT_EQ(w->DamageRadius, 0.5f);
        EXPECT_FLOAT_EQ(w->FireInterval, 1.0f);
        EXPECT_FLOAT_EQ(w->SimultaneousFireNum, 5.0f);
    }
    EXPECT_EQ(log.Count("Grenade Upgrade"), 2);
    EXPECT_FLOAT_EQ(stored.DamageRadius, 3.0f);
    EXPECT_FLOAT_EQ(rifle.DamageRadius, 3.0f);

    PlayerWeaponBase& pod = Loose(Type::Rocket);
    pod.gameObject().SetActive(false);
    pod.DamageRadius = 5.0f;
    pod.FireInterval = 3.0f;
    game::ThirdLevel06 warheads;
    EXPECT_EQ(warheads.GetTextureName(), "NormalRocket");
    warheads.EffectAction();
    EXPECT_FLOAT_EQ(pod.DamageRadius, 5.0f) << "not mounted yet";
    // The card looks for active weapons at the moment it is applied, so the same card reaches the
    // pod only on the pick after this line.
    pod.gameObject().SetActive(true);
    warheads.EffectAction();
    EXPECT_FLOAT_EQ(pod.DamageRadius, 2.0f);
    EXPECT_FLOAT_EQ(pod.FireInterval, 1.0f);
}

// Keeps a list instead of a count per kind, so a card that raises the wrong channel, two channels
// or one channel twice gives a different vector.
struct UltimateCounter {
    std::vector<Type> raised;
    void Rifle() { raised.push_back(Type::Rifle); }
    void MachineGun() { raised.push_back(Type::MachineGun); }
    void Cannon() { raised.push_back(Type::Cannon); }
    void Rocket() { raised.push_back(Type::Rocket); }
    void Grenade() { raised.push_back(Type::Grenade); }
};

TEST_F(WeaponCards, TierFourRaisesItsKindsUltimateUpgradeOncePerPick) {
    UltimateCounter counter;
    // The channels are given a pointer to this local counter, so the test has to reach the
    // UnRegister calls at the end, or a later raise would call into an object that is gone. The
    // checks in between use EXPECT, which carries on after a failure where ASSERT would return
    // early.
    game::UltimateUpgradeRifleEvent::Register({&counter, &UltimateCounter::Rifle});
    game::UltimateUpgradeMachineGunEvent::Register({&counter, &UltimateCounter::MachineGun});
    game::UltimateUpgradeCannonEvent::Register({&counter, &UltimateCounter::Cannon});
    game::UltimateUpgradeRocketEvent::Register({&counter, &UltimateCounter::Rocket});
    game::UltimateUpgradeGrenadeEvent::Register({&counter, &UltimateCounter::Grenade});

    struct Case {
        std::unique_ptr<game::UpgradeRule> card;
        Type kind;
        const char* icon;
        const char* title;
    };
    // push_back moves each case in; a braced list would have to copy the unique_ptr.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<game::FourthLevel01>(), Type::Rifle, "UltimateRifle", "Ultimate Rifle"});
    cases.push_back({std::make_unique<game::FourthLevel02>(), Type::MachineGun, "UltimateMachineGun", "Ultimate Machine Gun"});
    cases.push_back({std::make_unique<game::FourthLevel03>(), Type::Cannon, "UltimateCannon", "Ultimate Cannon"});
    cases.push_back({std::make_unique<game::FourthLevel04>(), Type::Rocket, "UltimateRocket", "Ultimate Rocket Pod"});
    cases.push_back({std::make_unique<game::FourthLevel05>(), Type::Grenade, "UltimateGrenade", "Ultimate Grenade Launcher"});
    for (Case& c : cases) {
        counter.raised.clear();
        c.card->EffectAction();
        EXPECT_EQ(counter.raised, std::vector<Type>{c.kind});
        EXPECT_EQ(c.card->GetTextureName(), c.icon);
        EXPECT_EQ(c.card->GetTitle(), c.title);
        EXPECT_EQ(c.card->rarity, 3);
    }

    game::UltimateUpgradeRifleEvent::UnRegister({&counter, &UltimateCounter::Rifle});
    game::UltimateUpgradeMachineGunEvent::UnRegister({&counter, &UltimateCounter::MachineGun});
    game::UltimateUpgradeCannonEvent::UnRegister({&counter, &UltimateCounter::Cannon});
    game::UltimateUpgradeRocketEvent::UnRegister({&counter, &UltimateCounter::Rocket});
    game::UltimateUpgradeGrenadeEvent::UnRegister({&counter, &UltimateCounter::Grenade});
}

}  // namespace
}  // namespace cards_test
