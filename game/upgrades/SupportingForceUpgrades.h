#pragma once
// The two level-up cards for the allied units, made fresh for every "SF" draw. Both draw their
// choice in GetDescription (asked first by the menu), which also fixes title and icon.
//   UpgradeSupportingForceCapacity: more units of one random type may be alive. The first card
//   of a run for a type offers its base number times the saved multiplier; later ones the
//   multiplier alone. A type counts as offered as soon as a card for it is drawn.
//   UpgradeSupportingForce: one of the four run-wide ratios rises by 0.25 (the interval ratio
//   falls), for units spawned from then on.
#include <array>
#include <functional>
#include <string>

#include "game/core/Enums.h"
#include "game/upgrades/UpgradeRule.h"

namespace game {

class UpgradeSupportingForceCapacity : public UpgradeRule {
public:
    UpgradeSupportingForceCapacity() { rarity = 0; }

    std::string GetDescription() override;
    std::string GetTitle() override { return title; }
    void EffectAction() override;

    SupportingForceType RandomType() const { return randomType; }

    // Base number of units per type (indices 8 and 9 belong to no type).
    static constexpr std::array<int, 10> sfBaseNum{4, 2, 2, 2, 2, 1, 1, 1, 1, 1};

private:
    std::function<void(SupportingForceType)> upgradeAction;
    SupportingForceType randomType = SupportingForceType::HumanRifle;
    std::string title;
    std::string description;
};

class UpgradeSupportingForce : public UpgradeRule {
public:
    UpgradeSupportingForce() { rarity = 0; }

    std::string GetDescription() override;
    std::string GetTitle() override { return title; }
    void EffectAction() override;

    int RandomIndex() const { return randomIndex; }

private:
    std::function<void()> upgradeAction;
    int randomIndex = 0;
    std::string title;
    std::string description;
};

}  // namespace game
