#pragma once
// The four tiers of weapon cards.
//
// Tiers 1 and 2 upgrade one mounted weapon, drawn at random by GetDescription: the title names it
// ("Rifle:"), the icon is "Normal" + its kind, and the text is the card's localised text followed
// by the card's value for that weapon's position. Their data arrays are indexed by the weapon's
// place in ModelGamePlay::Weapons (0 is the cannon), a one-entry array serving every place.
// Tiers 3 and 4 have fixed texts: tier 3 changes several weapons at once, tier 4 raises a weapon
// kind's ultimate upgrade.
//
// Values written into integer fields are truncated towards zero, except the scaled damage of
// three tier-2 cards, which goes to the nearest integer with ties to even.
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/upgrades/UpgradeRule.h"

namespace game {

class PlayerWeaponBase;

// The localised names of the mounted weapons in mounting order, rebuilt by every tier-1 and
// tier-2 description.
struct WeaponNameInOrder {
    static inline std::vector<std::string> Names;
};

// Shared by tiers 1 and 2: the random target and the texts built from it.
class WeaponTargetUpgradeRule : public UpgradeRule {
public:
    std::string GetTitle() override { return Title; }
    std::string GetDescription() override;
    // Applies the card to the weapon the last description drew.
    void EffectAction() override;

    // The value the last description showed (the data entry used for the target).
    float DataValue() const;

protected:
    explicit WeaponTargetUpgradeRule(const char* keyPrefix, int cardRarity);
    virtual void ApplyEffect(PlayerWeaponBase& weaponBase) = 0;
    // The text after the key's text: tier 1 always shows a value, tier 2 only with data.
    virtual std::string Text() const = 0;

    std::string upDescr;
    std::string Title;
    std::vector<float> UpgradeData{0.0f};
    // The card must not target the rocket pod: drawn onto it, it moves to a neighbour.
    bool IsUpgradeFireNumAndSim = false;
    // The entry of UpgradeData the last description used.
    size_t dataIndex = 0;
};

class FirstLevelUpgradeRule : public WeaponTargetUpgradeRule {
protected:
    // Key "firstlevel_0<number>".
    FirstLevelUpgradeRule(int number, std::vector<float> data, bool avoidRocket);
    std::string Text() const override;
};

class SecondLevelUpgradeRule : public WeaponTargetUpgradeRule {
protected:
    // Key "secondlevel_<suffix>"; no data: the text alone.
    SecondLevelUpgradeRule(int number, const char* suffix, std::vector<float> data, bool avoidRocket);
    std::string Text() const override;
};

// Tiers 3 and 4: fixed localised title and description.
class FixedTextUpgradeRule : public UpgradeRule {
public:
    std::string GetTitle() override;
    std::string GetDescription() override;

protected:
    FixedTextUpgradeRule(const char* tierKey, const char* suffix, int number, std::string icon, int cardRarity);

    std::string _titleKey;
    std::string _descrKey;
};

class ThirdLevelUpgradeRule : public FixedTextUpgradeRule {
protected:
    ThirdLevelUpgradeRule(const char* suffix, int number, std::string icon)
        : FixedTextUpgradeRule("thirdlevel_", suffix, number, std::move(icon), 2) {}
};

class FourthLevelUpgradeRule : public FixedTextUpgradeRule {
public:
    void EffectAction() override;

protected:
    FourthLevelUpgradeRule(const char* suffix, int number, PlayerWeaponType kind);

    PlayerWeaponType kind_;
};

// --- tier 1 ------------------------------------------------------------------------------------

class FirstLevel01_MagazineExpansion : public FirstLevelUpgradeRule {
public:
    FirstLevel01_MagazineExpansion();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class FirstLevel02_WaterCoolingUpgrade : public FirstLevelUpgradeRule {
public:
    FirstLevel02_WaterCoolingUpgrade();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class FirstLevel03_AirDeflector : public FirstLevelUpgradeRule {
public:
    FirstLevel03_AirDeflector();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class FirstLevel04_StrongCharge : public FirstLevelUpgradeRule {
public:
    FirstLevel04_StrongCharge();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class FirstLevel05_ExtendedBarrel : public FirstLevelUpgradeRule {
public:
    FirstLevel05_ExtendedBarrel();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class FirstLevel06_LubricatedTurret : public FirstLevelUpgradeRule {
public:
    FirstLevel06_LubricatedTurret();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
// Lighter rounds let the turret swing faster.
class FirstLevel07_LightAmmunition : public FirstLevelUpgradeRule {
public:
    FirstLevel07_LightAmmunition();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class FirstLevel08_OpticalSight : public FirstLevelUpgradeRule {
public:
    FirstLevel08_OpticalSight();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class FirstLevel09_GraupelProjectile : public FirstLevelUpgradeRule {
public:
    FirstLevel09_GraupelProjectile();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};

// --- tier 2 ------------------------------------------------------------------------------------

class SecondLevel02 : public SecondLevelUpgradeRule {
public:
    SecondLevel02();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class SecondLevel03 : public SecondLevelUpgradeRule {
public:
    SecondLevel03();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class SecondLevel04 : public SecondLevelUpgradeRule {
public:
    SecondLevel04();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class SecondLevel05 : public SecondLevelUpgradeRule {
public:
    SecondLevel05();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class SecondLevel06 : public SecondLevelUpgradeRule {
public:
    SecondLevel06();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class SecondLevel07 : public SecondLevelUpgradeRule {
public:
    SecondLevel07();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};
class SecondLevel08 : public SecondLevelUpgradeRule {
public:
    SecondLevel08();
protected:
    void ApplyEffect(PlayerWeaponBase& w) override;
};

// --- tier 3 ------------------------------------------------------------------------------------

// Every weapon: fire interval 0.1, accuracy halved. In no pool.
class ThirdLevel01 : public ThirdLevelUpgradeRule {
public:
    ThirdLevel01();
    void EffectAction() override;
};
// Every weapon: accuracy +0.99, fire interval +1.
class ThirdLevel02 : public ThirdLevelUpgradeRule {
public:
    ThirdLevel02();
    void EffectAction() override;
};
// Changes nothing.
class ThirdLevel03 : public ThirdLevelUpgradeRule {
public:
    ThirdLevel03();
    void EffectAction() override {}
};
// Every weapon: two more projectiles per shot.
class ThirdLevel04 : public ThirdLevelUpgradeRule {
public:
    ThirdLevel04();
    void EffectAction() override;
};
// Every active grenade launcher: small blasts, five grenades a shot, twice the rate.
class ThirdLevel05 : public ThirdLevelUpgradeRule {
public:
    ThirdLevel05();
    void EffectAction() override;
};
// The active rocket pod: blast radius 2, fire interval 1.
class ThirdLevel06 : public ThirdLevelUpgradeRule {
public:
    ThirdLevel06();
    void EffectAction() override;
};

// --- tier 4: the ultimate upgrade of one weapon kind -------------------------------------------

class FourthLevel01 : public FourthLevelUpgradeRule {
public:
    FourthLevel01() : FourthLevelUpgradeRule("01", 41, PlayerWeaponType::Rifle) {}
};
class FourthLevel02 : public FourthLevelUpgradeRule {
public:
    FourthLevel02() : FourthLevelUpgradeRule("02", 42, PlayerWeaponType::MachineGun) {}
};
class FourthLevel03 : public FourthLevelUpgradeRule {
public:
    FourthLevel03() : FourthLevelUpgradeRule("03", 43, PlayerWeaponType::Cannon) {}
};
class FourthLevel04 : public FourthLevelUpgradeRule {
public:
    FourthLevel04() : FourthLevelUpgradeRule("04", 44, PlayerWeaponType::Rocket) {}
};
class FourthLevel05 : public FourthLevelUpgradeRule {
public:
    FourthLevel05() : FourthLevelUpgradeRule("05", 45, PlayerWeaponType::Grenade) {}
};

// The localisation key of a weapon kind's name ("wRifle") and its icon suffix ("Rifle").
const char* WeaponNameKey(PlayerWeaponType type);
const char* WeaponIconSuffix(PlayerWeaponType type);

}  // namespace game
