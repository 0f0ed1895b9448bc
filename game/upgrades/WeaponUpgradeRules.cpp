/*
 * Builds the level-up cards for weapons, chooses what each one acts on, words it and carries out
 * its effect. For tiers 1 and 2 GetDescription draws a position in ModelGamePlay::Weapons and a
 * matching data entry; the tier's Text shows that entry, and EffectAction later looks the position
 * up again and passes the weapon to the card's ApplyEffect. Position, data entry, title and icon
 * all stem from the latest description, so the shown card and the applied effect agree only if no
 * other description of the same card comes between. Tiers 3 and 4 draw nothing: they change a set
 * of weapons directly or trigger an event for one weapon kind.
 */
#include "game/upgrades/WeaponUpgradeRules.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Random.h"
#include "engine/services/Rounding.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/TextUtils.h"
#include "game/mecha/PlayerWeaponBase.h"

namespace game {
namespace {

// Authored texts write a line break as the two characters backslash and n.
std::string WithLineBreaks(std::string text) {
    // The two characters shrink to one, so the search goes on at the next position, just behind
    // the new line break.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

// Shortest decimal form: 1, 30, -25, -0.5, 0.15.
std::string Number(float value) {
    char buf[32];
    // to_chars gives the shortest text that reads back as the same float and writes no terminating
    // zero, so the string is cut at result.ptr. Such a text is far shorter than 32 characters,
    // which is why result.ec goes unchecked.
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// Null stands both for a position outside the list and for an entry that refers to no weapon, so
// callers test the result before using it.
PlayerWeaponBase* MountedWeapon(int index) {
    if (index < 0 || size_t(index) >= ModelGamePlay::Weapons.size()) return nullptr;
    return ModelGamePlay::Weapons[size_t(index)].Get();
}

// A shot of several projectiles needs a gap between them.
void SpreadShotsInTime(PlayerWeaponBase& w) {
    // Only a gap of exactly zero is replaced; one that a weapon already has is kept, so repeated
    // cards don't alter it.
    if (w.IntervalPerFire == 0.0f) w.IntervalPerFire = 0.08f;
}

// Damage scaled in single precision, then to the nearest integer with ties to even.
int ScaledDamage(int damage, float factor) { return vk::RoundToEven(double(float(damage) * factor)); }

// Walks the whole list, not just the first WeaponMountedNum entries that the tier-1 and tier-2
// draw uses, and skips empty references.
template <class Fn>
void ForEachMountedWeapon(Fn fn) {
    for (const vk::Ref<PlayerWeaponBase>& ref : ModelGamePlay::Weapons)
        if (PlayerWeaponBase* w = ref.Get()) fn(*w);
}

// Active weapons of one kind in the scene (inactive ones, such as an unmounted rocket pod, are
// left out).
std::vector<PlayerWeaponBase*> ActiveWeaponsOfKind(PlayerWeaponType kind) {
    // Searches the scene instead of ModelGamePlay::Weapons, so a weapon's mounting position plays
    // no part.
    std::vector<PlayerWeaponBase*> out;
    for (PlayerWeaponBase* w : vk::FindObjectsOfType<PlayerWeaponBase>())
        if (w->WeaponType == kind) out.push_back(w);
    return out;
}

}  // namespace

// There is no default label, so a compiler that checks enum switches can point out a kind added
// without a case. The return after the switch serves values that match none.
const char* WeaponNameKey(PlayerWeaponType type) {
    switch (type) {
        case PlayerWeaponType::Cannon: return "wCannon";
        case PlayerWeaponType::Grenade: return "wGrenade";
        case PlayerWeaponType::MachineGun: return "wMG";
        case PlayerWeaponType::Rifle: return "wRifle";
        case PlayerWeaponType::Rocket: return "wRocket";
    }
    return "";
}

// Forms the end of an icon name: tiers 1 and 2 put it after NormalUpgrade, tier 4 after
// UltimateUpgrade.
const char* WeaponIconSuffix(PlayerWeaponType type) {
    switch (type) {
        case PlayerWeaponType::Cannon: return ModelUpgradeImageName::Cannon;
        case PlayerWeaponType::Grenade: return ModelUpgradeImageName::Grenade;
        case PlayerWeaponType::MachineGun: return ModelUpgradeImageName::MachineGun;
        case PlayerWeaponType::Rifle: return ModelUpgradeImageName::Rifle;
        case PlayerWeaponType::Rocket: return ModelUpgradeImageName::Rocket;
    }
    return "";
}

// --- tiers 1 and 2 -----------------------------------------------------------------------------

WeaponTargetUpgradeRule::WeaponTargetUpgradeRule(const char* keyPrefix, int cardRarity) : upDescr(keyPrefix) {
    // A constructor's initializer list can't set a member of the base class, so rarity is assigned
    // here.
    rarity = cardRarity;
}

float WeaponTargetUpgradeRule::DataValue() const {
    // The empty test must come first, since size() - 1 would wrap round to a huge index on an
    // empty list.
    return UpgradeData.empty() ? 0.0f : UpgradeData[std::min(dataIndex, UpgradeData.size() - 1)];
}

// The order of steps matters: the names fix the range of the draw, the final position fixes icon,
// title and data entry, and Text reads that entry last.
std::string WeaponTargetUpgradeRule::GetDescription() {
    // This list is shared by all cards and rebuilt here. Title keeps its own copy of the name, so
    // another card's description doesn't change it.
    std::vector<std::string>& names = WeaponNameInOrder::Names;
    names.clear();
    // Negative counts are raised to 0 before the cast; -1 cast directly would become huge and let
    // the whole list through. A count of 3 with 5 entries gives 3, and a count of 7 gives 5.
    const size_t mounted = std::min(size_t(std::max(ModelGamePlay::WeaponMountedNum, 0)), ModelGamePlay::Weapons.size());
    for (size_t i = 0; i < mounted; ++i) {
        const PlayerWeaponBase* w = ModelGamePlay::Weapons[i].Get();
        // An empty reference still adds a name, because WeaponIndex is used for both lists and
        // their positions must stay in step.
        names.push_back(w ? TextUtils::Loc(WeaponNameKey(w->WeaponType)) : std::string());
    }
    const int count = int(names.size());

    WeaponIndex = vk::Random::Global().Range(0, count);
    const PlayerWeaponBase* drawn = MountedWeapon(WeaponIndex);
    // The last position steps back and the others step forward: of 4 weapons, a pod at 3 moves to
    // 2 and a pod at 1 moves to 2. One step is enough while a single pod is mounted. If the pod is
    // the only weapon, it stays the target.
    if (IsUpgradeFireNumAndSim && count > 1 && drawn && drawn->WeaponType == PlayerWeaponType::Rocket) {
        WeaponIndex = WeaponIndex == count - 1 ? WeaponIndex - 1 : WeaponIndex + 1;
        // The icon below is built from drawn, so it has to follow the moved position.
        drawn = MountedWeapon(WeaponIndex);
    }

    if (count == 0) vk::log::Error("No weapon is mounted for the card \"" + upDescr + "\" to upgrade");
    textureName = std::string(ModelUpgradeImageName::NormalUpgrade) + (drawn ? WeaponIconSuffix(drawn->WeaponType) : "");
    Title = (count > 0 ? names[size_t(WeaponIndex)] : std::string()) + ":";

    // A weapon past the end of the card's data takes an entry from the front of it.
    dataIndex = 0;
    // With one entry or none, dataIndex stays 0 for every position.
    const size_t length = UpgradeData.size();
    if (length > 1) {
        dataIndex = size_t(WeaponIndex);
        if (dataIndex >= length) {
            vk::log::Error("WeaponIndex out range-->UpgradeData：WeaponIndex--" + std::to_string(WeaponIndex) +
                           "，UpgradeData Length：" + std::to_string(length));
            // With 5 entries, position 5 gives (5 - 5 + 1) % 5 = 1 and position 6 gives 2; entry 0
            // comes up again at position 9.
            dataIndex = (dataIndex - length + 1) % length;
        }
    }
    return Text();
}

void WeaponTargetUpgradeRule::EffectAction() {
    // The card keeps a position, not a pointer, so the effect goes to whatever weapon stands there
    // when the card is picked.
    PlayerWeaponBase* w = MountedWeapon(WeaponIndex);
    if (!w) {
        vk::log::Error("The card \"" + upDescr + "\" has no mounted weapon at position " + std::to_string(WeaponIndex));
        return;
    }
    ApplyEffect(*w);
}

FirstLevelUpgradeRule::FirstLevelUpgradeRule(int number, std::vector<float> data, bool avoidRocket)
    : WeaponTargetUpgradeRule("firstlevel_", 0) {
    // uniqueID is shared by all cards, so the key is built at once, before another constructor
    // overwrites it. Number 1 gives "firstlevel_01".
    uniqueID = number;
    upDescr += "0" + std::to_string(uniqueID);
    UpgradeData = std::move(data);
    IsUpgradeFireNumAndSim = avoidRocket;
}

std::string FirstLevelUpgradeRule::Text() const {
    return WithLineBreaks(TextUtils::Loc(upDescr) + Number(DataValue()));
}

SecondLevelUpgradeRule::SecondLevelUpgradeRule(int number, const char* suffix, std::vector<float> data, bool avoidRocket)
    : WeaponTargetUpgradeRule("secondlevel_", 1) {
    // The key comes from the suffix, not the number: card 12 with suffix "02" reads
    // "secondlevel_02".
    uniqueID = number;
    upDescr += suffix;
    // An empty list replaces the default single 0 as well, which is what keeps Text from adding a
    // number.
    UpgradeData = std::move(data);
    IsUpgradeFireNumAndSim = avoidRocket;
}

std::string SecondLevelUpgradeRule::Text() const {
    std::string text = WithLineBreaks(TextUtils::Loc(upDescr));
    if (!UpgradeData.empty()) text += Number(DataValue());
    return text;
}

// --- tiers 3 and 4 -----------------------------------------------------------------------------

FixedTextUpgradeRule::FixedTextUpgradeRule(const char* tierKey, const char* suffix, int number, std::string icon,
                                           int cardRarity)
    : _titleKey(std::string(tierKey) + "title_" + suffix), _descrKey(std::string(tierKey) + "descr_" + suffix) {
    uniqueID = number;
    textureName = std::move(icon);
    rarity = cardRarity;
}

// Both texts are looked up on each call and no target is drawn, so for these tiers the order of
// the calls doesn't matter.
std::string FixedTextUpgradeRule::GetTitle() { return WithLineBreaks(TextUtils::Loc(_titleKey)); }
std::string FixedTextUpgradeRule::GetDescription() { return WithLineBreaks(TextUtils::Loc(_descrKey)); }

FourthLevelUpgradeRule::FourthLevelUpgradeRule(const char* suffix, int number, PlayerWeaponType kind)
    : FixedTextUpgradeRule("fourthlevel_", suffix, number,
                           std::string(ModelUpgradeImageName::UltimateUpgrade) + WeaponIconSuffix(kind), 3),
      kind_(kind) {}

// Changes no weapon itself; the change is left to whoever listens to the event of this kind.
void FourthLevelUpgradeRule::EffectAction() {
    switch (kind_) {
        case PlayerWeaponType::Cannon: UltimateUpgradeCannonEvent::Trigger(); break;
        case PlayerWeaponType::Grenade: UltimateUpgradeGrenadeEvent::Trigger(); break;
        case PlayerWeaponType::MachineGun: UltimateUpgradeMachineGunEvent::Trigger(); break;
        case PlayerWeaponType::Rifle: UltimateUpgradeRifleEvent::Trigger(); break;
        case PlayerWeaponType::Rocket: UltimateUpgradeRocketEvent::Trigger(); break;
    }
}

// --- tier-1 cards ------------------------------------------------------------------------------

FirstLevel01_MagazineExpansion::FirstLevel01_MagazineExpansion() : FirstLevelUpgradeRule(1, {1, 1, 30, 5, 1}, true) {}
void FirstLevel01_MagazineExpansion::ApplyEffect(PlayerWeaponBase& w) {
    // The count is raised first because the next line uses the new one. With a gap of 0.1, a count
    // of 1 and an entry of 1, the count becomes 2 and the interval grows by 0.2.
    w.NumberPerFire += vk::TruncateToInt(DataValue());
    w.FireInterval += w.IntervalPerFire * float(w.NumberPerFire);
}

// The data value is only shown; the interval drops by a quarter.
FirstLevel02_WaterCoolingUpgrade::FirstLevel02_WaterCoolingUpgrade() : FirstLevelUpgradeRule(2, {-25}, false) {}
// Repeated picks compound: an interval of 2 becomes 1.5, then 1.125.
void FirstLevel02_WaterCoolingUpgrade::ApplyEffect(PlayerWeaponBase& w) { w.FireInterval += w.FireInterval * -0.25f; }

FirstLevel03_AirDeflector::FirstLevel03_AirDeflector() : FirstLevelUpgradeRule(3, {-0.5f}, false) {}
// Takes off a fixed amount, unlike the card above: 2 becomes 1.5, then 1.
void FirstLevel03_AirDeflector::ApplyEffect(PlayerWeaponBase& w) { w.FireInterval += DataValue(); }

FirstLevel04_StrongCharge::FirstLevel04_StrongCharge() : FirstLevelUpgradeRule(4, {10, 5, 1, 2, 5}, false) {}
// The entry depends on the position: the weapon at 0 gains 10 damage, the one at 2 gains 1.
void FirstLevel04_StrongCharge::ApplyEffect(PlayerWeaponBase& w) { w.Damage += vk::TruncateToInt(DataValue()); }

FirstLevel05_ExtendedBarrel::FirstLevel05_ExtendedBarrel() : FirstLevelUpgradeRule(5, {20}, false) {}
void FirstLevel05_ExtendedBarrel::ApplyEffect(PlayerWeaponBase& w) { w.AttackRadius += DataValue(); }

FirstLevel06_LubricatedTurret::FirstLevel06_LubricatedTurret() : FirstLevelUpgradeRule(6, {20}, false) {}
void FirstLevel06_LubricatedTurret::ApplyEffect(PlayerWeaponBase& w) { w.WeaponSupportRotateSpeed += DataValue(); }

FirstLevel07_LightAmmunition::FirstLevel07_LightAmmunition() : FirstLevelUpgradeRule(7, {20}, false) {}
// Raises the same field as the card above, so one pick of each adds 40.
void FirstLevel07_LightAmmunition::ApplyEffect(PlayerWeaponBase& w) { w.WeaponSupportRotateSpeed += DataValue(); }

FirstLevel08_OpticalSight::FirstLevel08_OpticalSight() : FirstLevelUpgradeRule(8, {0.15f}, false) {}
void FirstLevel08_OpticalSight::ApplyEffect(PlayerWeaponBase& w) { w.Accuracy += DataValue(); }

FirstLevel09_GraupelProjectile::FirstLevel09_GraupelProjectile() : FirstLevelUpgradeRule(9, {1}, true) {}
void FirstLevel09_GraupelProjectile::ApplyEffect(PlayerWeaponBase& w) {
    w.SimultaneousFireNum += DataValue();
    SpreadShotsInTime(w);
    // Halving makes the order of cards count: from 0.5, adding 0.15 first ends at 0.325, adding it
    // afterwards at 0.4.
    w.Accuracy *= 0.5f;
}

// --- tier-2 cards ------------------------------------------------------------------------------

SecondLevel02::SecondLevel02() : SecondLevelUpgradeRule(12, "02", {}, false) {}
// The card has no data, so these amounts don't appear in its text unless the localised text names
// them.
void SecondLevel02::ApplyEffect(PlayerWeaponBase& w) {
    w.Accuracy += 0.12f;
    w.FireInterval *= 0.5f;
}

SecondLevel03::SecondLevel03() : SecondLevelUpgradeRule(13, "03", {}, false) {}
void SecondLevel03::ApplyEffect(PlayerWeaponBase& w) { w.DamageRadius += 2.0f; }

SecondLevel04::SecondLevel04() : SecondLevelUpgradeRule(14, "04", {1, 0.5f, 1.5f, 2, 1.5f}, false) {}
void SecondLevel04::ApplyEffect(PlayerWeaponBase& w) {
    w.Penetration += 1;
    // Truncation turns the entries into 1, 0, 1, 2 and 1, so the weapon at position 1 gains only
    // the penetration.
    w.Damage += vk::TruncateToInt(DataValue());
}

SecondLevel05::SecondLevel05() : SecondLevelUpgradeRule(15, "05", {10, 60, 1, 1, 1}, false) {}
void SecondLevel05::ApplyEffect(PlayerWeaponBase& w) {
    // Sets the count instead of adding to it, so earlier increases are replaced.
    w.NumberPerFire = vk::TruncateToInt(DataValue());
    w.Damage = ScaledDamage(w.Damage, 1.2f);
    w.FireInterval *= 0.9f;
}

SecondLevel06::SecondLevel06() : SecondLevelUpgradeRule(16, "06", {}, false) {}
void SecondLevel06::ApplyEffect(PlayerWeaponBase& w) {
    // Rounding hides the gain on small values: 10 becomes 11, but 4 gives 4.4 and stays 4.
    w.Damage = ScaledDamage(w.Damage, 1.1f);
    w.FireInterval *= 0.9f;
}

SecondLevel07::SecondLevel07() : SecondLevelUpgradeRule(17, "07", {}, false) {}
void SecondLevel07::ApplyEffect(PlayerWeaponBase& w) {
    w.Damage = ScaledDamage(w.Damage, 1.1f);
    w.BulletSpeed *= 1.2f;
}

SecondLevel08::SecondLevel08() : SecondLevelUpgradeRule(18, "08", {}, true) {}
void SecondLevel08::ApplyEffect(PlayerWeaponBase& w) {
    w.SimultaneousFireNum += 1.0f;
    SpreadShotsInTime(w);
}

// --- tier-3 cards ------------------------------------------------------------------------------

ThirdLevel01::ThirdLevel01() : ThirdLevelUpgradeRule("01", 21, ModelUpgradeImageName::Gyro) {}
void ThirdLevel01::EffectAction() {
    ForEachMountedWeapon([](PlayerWeaponBase& w) {
        // A fixed value that discards earlier interval changes, while the accuracy is scaled from
        // what it was.
        w.FireInterval = 0.1f;
        w.Accuracy *= 0.5f;
    });
}

ThirdLevel02::ThirdLevel02() : ThirdLevelUpgradeRule("02", 22, ModelUpgradeImageName::AccuracyUp) {}
void ThirdLevel02::EffectAction() {
    ForEachMountedWeapon([](PlayerWeaponBase& w) {
        w.Accuracy += 0.99f;
        w.FireInterval += 1.0f;
    });
}

ThirdLevel03::ThirdLevel03() : ThirdLevelUpgradeRule("03", 23, ModelUpgradeImageName::CPU01) {}

ThirdLevel04::ThirdLevel04() : ThirdLevelUpgradeRule("04", 24, ModelUpgradeImageName::SimultaneousFireNumUp) {}
void ThirdLevel04::EffectAction() {
    ForEachMountedWeapon([](PlayerWeaponBase& w) {
        w.SimultaneousFireNum += 2.0f;
        SpreadShotsInTime(w);
    });
}

ThirdLevel05::ThirdLevel05()
    : ThirdLevelUpgradeRule("05", 25, std::string(ModelUpgradeImageName::NormalUpgrade) + ModelUpgradeImageName::Grenade) {}
void ThirdLevel05::EffectAction() {
    for (PlayerWeaponBase* w : ActiveWeaponsOfKind(PlayerWeaponType::Grenade)) {
        // Radius and projectile count are overwritten whatever earlier cards did; only the
        // interval builds on its old value.
        w->DamageRadius = 0.5f;
        w->FireInterval *= 0.5f;
        w->SimultaneousFireNum = 5.0f;
        vk::log::Info("Grenade Upgrade");
    }
}

ThirdLevel06::ThirdLevel06()
    : ThirdLevelUpgradeRule("06", 26, std::string(ModelUpgradeImageName::NormalUpgrade) + ModelUpgradeImageName::Rocket) {}
void ThirdLevel06::EffectAction() {
    const std::vector<PlayerWeaponBase*> pods = ActiveWeaponsOfKind(PlayerWeaponType::Rocket);
    // front() on an empty vector is undefined, so without an active pod the card ends here. With
    // several, only the first one found changes.
    if (pods.empty()) return;
    pods.front()->DamageRadius = 2.0f;
    pods.front()->FireInterval = 1.0f;
}

}  // namespace game
