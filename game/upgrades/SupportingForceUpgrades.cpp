/*
 * GetDescription does more than return text: it draws the card at random, fills title, textureName
 * and description, and stores the matching action, which EffectAction later runs. It must
 * therefore come before EffectAction, and before the drawn title or icon is read; another call
 * draws anew and replaces them all. The capacity card also depends on ModelGamePlay::sfExist,
 * which records the types already offered, and on the saved unit multiplier. Both cards work on
 * the SupportingForceManager and change nothing without one.
 */
#include "game/upgrades/SupportingForceUpgrades.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/Random.h"
#include "game/allies/SupportingForceManager.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/core/TextUtils.h"

namespace game {
namespace {

constexpr const char* kIconCapacity = "SF";
constexpr const char* kIconRatio = "SFUp";

const char* TypeKey(SupportingForceType type) {
    switch (type) {
        case SupportingForceType::HumanRifle: return "sf_type_human_rifle";
        case SupportingForceType::HumanRocket: return "sf_type_human_rocket";
        case SupportingForceType::HumanSniping: return "sf_type_human_sniping";
        case SupportingForceType::TankMG: return "sf_type_tank_mg";
        case SupportingForceType::TankSniping: return "sf_type_tank_sniping";
        case SupportingForceType::TankGatlin: return "sf_type_tank_gatlin";
        case SupportingForceType::TankRocket: return "sf_type_tank_rocket";
        case SupportingForceType::TankTwinBarrel: return "sf_type_tank_twin";
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // can warn about a type added without a key.
    return "";
}

// The saved unit multiplier of the permanent upgrades; nothing bought counts as 1.
int NumberMultiplier() {
    const int m = PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::iSFDoubleNumGet);
    return m == 0 ? 1 : m;
}

bool AlreadyOffered(SupportingForceType type) {
    return std::find(ModelGamePlay::sfExist.begin(), ModelGamePlay::sfExist.end(), type) != ModelGamePlay::sfExist.end();
}

void MarkOffered(SupportingForceType type) {
    // Keeps sfExist free of duplicates, although drawing and choosing a card both mark its type.
    if (!AlreadyOffered(type)) ModelGamePlay::sfExist.push_back(type);
}

SupportingForceManager* Manager(const char* card) {
    SupportingForceManager* manager = SupportingForceManager::Instance();
    if (!manager) vk::log::Error(std::string(card) + ": no supporting-force manager in the scene; the card changes nothing");
    return manager;
}

struct RatioCard {
    const char* titleKey;
    const char* descrKey;
    const char* icon;
    // A pointer to member, so one action can serve every row by changing whichever ratio the row
    // names.
    float SupportingForceManager::*ratio;
    // Added to the ratio, not multiplied: two ShootSpeed cards lower attackIntervalRadio by 0.5 in
    // all.
    float change;
};

constexpr std::array<RatioCard, 4> kRatioCards{{
    {"sf_upgrade_title_shootspeed", "sf_upgrade_descr_shootspeed", "ShootSpeed", &SupportingForceManager::attackIntervalRadio, -0.25f},
    {"sf_upgrade_title_health", "sf_upgrade_descr_health", "Health", &SupportingForceManager::healthRatio, 0.25f},
    {"sf_upgrade_title_damage", "sf_upgrade_descr_damage", "Damage", &SupportingForceManager::damageRatio, 0.25f},
    {"sf_upgrade_title_accu", "sf_upgrade_descr_accu", "Accuracy", &SupportingForceManager::accuracyRatio, 0.25f},
}};

}  // namespace

// --- capacity card -----------------------------------------------------------------------------

std::string UpgradeSupportingForceCapacity::GetDescription() {
    if (SupportingForceManager* manager = SupportingForceManager::Instance())
        randomType = manager->ChooseARandomUpgrade();
    else
        randomType = SupportingForceType(vk::Random::Global().Range(0, SupportingForceManager::kTypeCount));
    title = TextUtils::Loc("sf_up_title") + TextUtils::Loc(TypeKey(randomType));
    textureName = std::string(kIconCapacity) + SupportingForceTypeName(randomType);

    const int m = NumberMultiplier();
    // A type offered before shows just the multiplier. A new type shows its base number times the
    // multiplier, so a base of 3 with a multiplier of 2 would show 6.
    int offered = m;
    if (AlreadyOffered(randomType)) {
        // The multiplier is read again when the card is chosen.
        upgradeAction = [](SupportingForceType type) {
            if (SupportingForceManager* manager = Manager("UpgradeSupportingForceCapacity"))
                manager->IncreaseOneTypeSFCapacity(type, NumberMultiplier());
        };
    } else {
        offered = sfBaseNum[size_t(randomType)] * m;
        // Captures the number by value, because the action runs after this function has returned;
        // the card then grants exactly the number it showed.
        upgradeAction = [offered](SupportingForceType type) {
            if (SupportingForceManager* manager = Manager("UpgradeSupportingForceCapacity"))
                manager->IncreaseOneTypeSFCapacity(type, offered);
        };
        // Marked when drawn, not when chosen, so a later card for this type takes the branch above
        // even if this one was passed over. It has to follow the AlreadyOffered test, or no type
        // would count as new.
        MarkOffered(randomType);
    }
    description = TextUtils::Loc("sf_upgrade_limit_up") + std::to_string(offered);
    return description;
}

void UpgradeSupportingForceCapacity::EffectAction() {
    // No action is stored until GetDescription has drawn a type.
    if (!upgradeAction) return;
    upgradeAction(randomType);
    MarkOffered(randomType);
}

// --- ratio card --------------------------------------------------------------------------------

std::string UpgradeSupportingForce::GetDescription() {
    // Bounded by the table's size, so a row added to kRatioCards joins the draw without a change
    // here.
    randomIndex = vk::Random::Global().Range(0, int(kRatioCards.size()));
    const RatioCard& card = kRatioCards[size_t(randomIndex)];
    title = TextUtils::Loc("sf_up_title") + TextUtils::Loc(card.titleKey);
    description = TextUtils::Loc(card.descrKey);
    textureName = std::string(kIconRatio) + card.icon;
    // Copies the member pointer and the change, so the stored action does not depend on
    // randomIndex afterwards. The manager is looked up when the card is applied, not when it is
    // drawn.
    upgradeAction = [ratio = card.ratio, change = card.change] {
        if (SupportingForceManager* manager = Manager("UpgradeSupportingForce")) manager->*ratio += change;
    };
    return description;
}

void UpgradeSupportingForce::EffectAction() {
    if (upgradeAction) upgradeAction();
}

}  // namespace game
