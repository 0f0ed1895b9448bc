/*
 * Each constructor looks up all texts of its card kind, checks the index, and sets the icon and
 * what the card will do. The text getters then pick the entry at WeaponIndex, and EffectAction
 * applies the card, either by changing a ModelGamePlay value or by raising AddWeaponEvent. A card
 * with a bad index still exists, but has empty texts and no effect.
 */
#include "game/upgrades/MechaUpgradeRules.h"

#include "engine/core/Log.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/TextUtils.h"
#include "game/upgrades/WeaponUpgradeRules.h"

namespace game {
namespace {

// The result has the size of the key table, so a text keeps the index of its key.
template <size_t N>
std::array<std::string, N> Localised(const std::array<const char*, N>& keys) {
    std::array<std::string, N> out;
    for (size_t i = 0; i < N; ++i) out[i] = TextUtils::Loc(keys[i]);
    return out;
}

// The text at the card's index, or "" for an index outside the table (logged when the card was made).
template <size_t N>
std::string At(const std::array<std::string, N>& texts, int index) {
    if (index < 0 || size_t(index) >= N) return {};
    return texts[size_t(index)];
}

// The valid range excludes count itself: a count of 5 accepts 0 to 4, and 5 is logged and refused.
bool CheckIndex(const char* card, int index, int count) {
    if (index >= 0 && index < count) return true;
    vk::log::Error(std::string(card) + " made with index " + std::to_string(index) + ", outside 0.." +
                   std::to_string(count - 1) + "; the card does nothing");
    return false;
}

// The position is the card's index and is shared with kMechaDescriptions, TexturesName and the
// switch in the constructor. Index 2, for example, takes the speed texts, the speed icon and the
// +5 to MoveSpeedAddition, so a reordering must be made in all four places.
constexpr std::array<const char*, MechaUpgradeRule::kCount> kMechaTitles{
    "mecha_up_title_resist", "mecha_up_title_health_re", "mecha_up_title_speed", "mecha_up_title_cpu",
    "mecha_up_title_exp"};
constexpr std::array<const char*, MechaUpgradeRule::kCount> kMechaDescriptions{
    "mecha_up_descr_resist", "mecha_up_descr_health_re", "mecha_up_descr_speed", "mecha_up_descr_cpu",
    "mecha_up_descr_exp"};

constexpr std::array<const char*, AddWeaponUpgradeRule::kCount> kWeaponTitles{"wRifle", "wMG", "wGrenade", "wRocket"};
constexpr std::array<const char*, AddWeaponUpgradeRule::kCount> kWeaponDescriptions{"add_rifle", "add_MG",
                                                                                     "add_grenade", "add_rocket"};
// Same order as the weapon titles and descriptions: index 1 joins "wMG", "add_MG" and MachineGun.
constexpr std::array<PlayerWeaponType, AddWeaponUpgradeRule::kCount> kWeaponTypes{
    PlayerWeaponType::Rifle, PlayerWeaponType::MachineGun, PlayerWeaponType::Grenade, PlayerWeaponType::Rocket};

}  // namespace

const std::array<const char*, MechaUpgradeRule::kCount> MechaUpgradeRule::TexturesName{
    ModelUpgradeImageName::MechaResistUp, ModelUpgradeImageName::MechaHealthRestore,
    ModelUpgradeImageName::MechaMechaSpeedUp, ModelUpgradeImageName::CPU01, ModelUpgradeImageName::ExpUp};

MechaUpgradeRule::MechaUpgradeRule(int index) : Title(Localised(kMechaTitles)), Description(Localised(kMechaDescriptions)) {
    WeaponIndex = index;
    uniqueID = index;
    rarity = 1;
    // Leaves before the action is set and before TexturesName is indexed, which a bad index would
    // overrun.
    if (!CheckIndex("MechaUpgradeRule", index, kCount)) return;
    switch (index) {
        case 0: upgradeAction = [] { ModelGamePlay::ConstantResitant += 1; }; break;
        case 1: upgradeAction = [] { ModelGamePlay::HealthIncreasePerSecond += 2; }; break;
        case 2: upgradeAction = [] { ModelGamePlay::MoveSpeedAddition += 5; }; break;
        case 3: break;   // the processor card changes nothing
        case 4: upgradeAction = [] { ModelGamePlay::ExpGetRadius += 2.0f; }; break;
        default: break;
    }
    textureName = TexturesName[size_t(index)];
}

std::string MechaUpgradeRule::GetTitle() { return At(Title, WeaponIndex); }
std::string MechaUpgradeRule::GetDescription() { return At(Description, WeaponIndex); }

void MechaUpgradeRule::EffectAction() {
    // The action is empty for the processor card and for a bad index, and calling an empty
    // std::function throws.
    if (upgradeAction) upgradeAction();
}

AddWeaponUpgradeRule::AddWeaponUpgradeRule(int index)
    : Title(Localised(kWeaponTitles)), Description(Localised(kWeaponDescriptions)) {
    WeaponIndex = index;
    uniqueID = index;
    rarity = 1;
    if (!CheckIndex("AddWeaponUpgradeRule", index, kCount)) return;
    thisType = kWeaponTypes[size_t(index)];
    textureName = std::string(ModelUpgradeImageName::NormalUpgrade) + WeaponIconSuffix(thisType);
}

std::string AddWeaponUpgradeRule::GetTitle() { return At(Title, WeaponIndex); }
std::string AddWeaponUpgradeRule::GetDescription() { return At(Description, WeaponIndex); }

void AddWeaponUpgradeRule::EffectAction() {
    // With a bad index thisType still holds its default, Rifle, so without this test such a card
    // would mount a rifle.
    if (WeaponIndex < 0 || WeaponIndex >= kCount) return;
    AddWeaponEvent::Trigger(thisType);
}

}  // namespace game
