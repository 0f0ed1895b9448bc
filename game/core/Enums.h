#pragma once
// Kinds shared across the game: weapons, allied units, and the weapon records' behaviour choices.
// The numeric values are fixed: they appear in authored data.

namespace game {

enum class PlayerWeaponType { Cannon = 0, Grenade = 1, MachineGun = 2, Rifle = 3, Rocket = 4 };

enum class SupportingForceType {
    HumanRifle = 0,
    HumanRocket = 1,
    HumanSniping = 2,
    TankMG = 3,
    TankSniping = 4,
    TankGatlin = 5,
    TankRocket = 6,
    TankTwinBarrel = 7,
};

// The type's name as the enum spells it ("HumanRifle"); "" for a value outside the enum.
inline const char* SupportingForceTypeName(SupportingForceType type) {
    switch (type) {
        case SupportingForceType::HumanRifle: return "HumanRifle";
        case SupportingForceType::HumanRocket: return "HumanRocket";
        case SupportingForceType::HumanSniping: return "HumanSniping";
        case SupportingForceType::TankMG: return "TankMG";
        case SupportingForceType::TankSniping: return "TankSniping";
        case SupportingForceType::TankGatlin: return "TankGatlin";
        case SupportingForceType::TankRocket: return "TankRocket";
        case SupportingForceType::TankTwinBarrel: return "TankTwinBarrel";
    }
    return "";
}

enum class ChooseTargetType { ChooseNearestOneInRadius = 0, ChooseRandomInRadius = 1 };
enum class BulletFlightPathType { Lock = 0, ApproachAngle = 1 };
enum class BulletDamageRadiusType { SingleDamage = 0, RangeDamage = 1 };
enum class BulletDamageFrequency { Disposable = 0, Continuous = 1 };

// The four tiers of level-up cards (a card's rarity itself is an int 0..3).
enum class UpgradeQuality { FirstLevel = 0, SecondLevel = 1, ThirdLevel = 2, FourthLevel = 3 };

}  // namespace game
