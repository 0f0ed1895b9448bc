#pragma once
// Cards made with an index, whose texts are looked up once when the card is made.
//   MechaUpgradeRule(0..4): armour +1, regeneration +2 a second, walking speed +5, nothing,
//   orb pick-up radius +2.
//   AddWeaponUpgradeRule(0..3): mounts a rifle, a machine gun, a grenade launcher or the rocket pod.
#include <array>
#include <functional>
#include <string>

#include "game/core/Enums.h"
#include "game/upgrades/UpgradeRule.h"

namespace game {

class MechaUpgradeRule : public UpgradeRule {
public:
    static constexpr int kCount = 5;

    explicit MechaUpgradeRule(int index);

    std::string GetTitle() override;
    std::string GetDescription() override;
    void EffectAction() override;

    std::array<std::string, kCount> Title;
    std::array<std::string, kCount> Description;
    static const std::array<const char*, kCount> TexturesName;

private:
    std::function<void()> upgradeAction;
};

class AddWeaponUpgradeRule : public UpgradeRule {
public:
    static constexpr int kCount = 4;

    explicit AddWeaponUpgradeRule(int index);

    std::string GetTitle() override;
    std::string GetDescription() override;
    // Raises AddWeaponEvent with the card's weapon kind.
    void EffectAction() override;

    PlayerWeaponType WeaponType() const { return thisType; }

    std::array<std::string, kCount> Title;
    std::array<std::string, kCount> Description;

protected:
    PlayerWeaponType thisType = PlayerWeaponType::Rifle;
};

}  // namespace game
