#pragma once
// A level-up card. The menu asks a card for its description first, then its title, icon name and
// rarity, and runs EffectAction when the player picks it. Cards that choose a random target
// (a mounted weapon, an allied unit type, an ally stat) make that choice in GetDescription, so
// the description must come first; asking again makes a new choice.
#include <memory>
#include <string>
#include <vector>

namespace game {

class UpgradeRule {
public:
    virtual ~UpgradeRule() = default;

    // 0 tier-1 and supporting-force cards, 1 tier-2, mecha and add-weapon cards, 2 tier-3,
    // 3 tier-4. The menu picks the card's background by it.
    int rarity = 0;

    virtual std::string GetTitle() = 0;
    virtual std::string GetDescription() = 0;
    virtual void EffectAction() = 0;

    // The icon's sprite name.
    const std::string& GetTextureName() const { return textureName; }

protected:
    std::string textureName;
    // The card's chosen position: a weapon's place in ModelGamePlay::Weapons, or the index of a
    // mecha or add-weapon card.
    int WeaponIndex = 0;
    // Written by every card constructor; the tier-1 cards build their text key from it.
    static inline int uniqueID = 0;
};

}  // namespace game

using UpgradeList = std::vector<std::shared_ptr<game::UpgradeRule>>;
