#include "content/templates/weapons.h"

#include <string>

#include "content/templates/weapon_models.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Constants.h"
#include "game/core/StatRecords.h"
#include "game/mecha/MechaNames.h"
#include "game/mecha/PWGrenadeManager.h"
#include "game/mecha/PWMachineGunManager.h"
#include "game/mecha/PWRifleManager.h"

namespace content {
namespace {

using game::MechaNames;
using vk::GameObject;

// Stat records under content/data/.
constexpr const char* kGrenadeLauncherRecord = "mecha/GrenadeLauncher";
constexpr const char* kMachineGunRecord = "mecha/MachineGun";
constexpr const char* kRifleRecord = "mecha/Rifle";
constexpr const char* kRifleUltimateRecord = "mecha/RifleUltimate";

// A weapon of kind W on `root`, wired to a turret built in the given style; it follows the mount
// point the mecha gives it.
template <class W>
W& BuildTurretWeapon(GameObject& root, const weapon_model::TurretStyle& style, game::PlayerWeaponType type,
                     const char* projectile, const char* record) {
    weapon_model::TurretParts parts = weapon_model::BuildTurret(root, style);
    auto& weapon = root.AddComponent<W>();
    weapon.WeaponType = type;
    weapon.IsFollowingParentPos = true;
    weapon.PFBullet = projectile;
    if (auto data = game::WeaponDataBase::Load(record)) weapon.WeaponData = *data;
    weapon.WeaponSupport = parts.turret->transform();
    for (size_t i = 0; i < parts.guns.size(); ++i) {
        weapon.Guns.emplace_back(parts.guns[i]->transform());
        weapon.GunBarrel.emplace_back(parts.barrels[i]->transform());
        weapon.FirePoint.emplace_back(parts.muzzles[i]->transform());
        weapon.FireVFX.emplace_back(parts.flashes[i]);
    }
    return weapon;
}

// Two square tubes side by side that lob grenades.
void BuildGrenadeLauncher(GameObject& root) {
    weapon_model::TurretStyle style;
    style.housing = {0.7f, 0.4f, 0.8f};
    style.guns = 2;
    style.gunSpacing = 0.3f;
    style.barrelLength = 0.7f;
    style.barrelWidth = 0.22f;
    style.recoil = 0.2f;
    style.boxBarrels = true;
    BuildTurretWeapon<game::PWGrenadeManager>(root, style, game::PlayerWeaponType::Grenade,
                                              MechaNames::GrenadeTemplate, kGrenadeLauncherRecord);
}

// Three thin barrels that fire in turn.
void BuildMachineGun(GameObject& root) {
    weapon_model::TurretStyle style;
    style.housing = {0.6f, 0.35f, 0.7f};
    style.guns = 3;
    style.gunSpacing = 0.14f;
    style.barrelLength = 0.9f;
    style.barrelWidth = 0.08f;
    style.recoil = 0.08f;
    BuildTurretWeapon<game::PWMachineGunManager>(root, style, game::PlayerWeaponType::MachineGun,
                                                 MechaNames::MachineGunBulletTemplate, kMachineGunRecord);
}

// One long barrel; under the same root, switched off, the twin-barrelled heavy rifle that its
// ultimate upgrade hands the mount over to. The heavy rifle is itself ultimate: further raises of
// the rifle's upgrade leave it as it is.
void BuildRifle(GameObject& root) {
    weapon_model::TurretStyle style;
    style.housing = {0.55f, 0.35f, 0.8f};
    style.barrelLength = 1.5f;
    style.barrelWidth = 0.1f;
    style.recoil = 0.2f;
    auto& rifle = BuildTurretWeapon<game::PWRifleManager>(root, style, game::PlayerWeaponType::Rifle,
                                                          MechaNames::RifleBulletTemplate, kRifleRecord);

    GameObject& heavyRoot = GameObject::Create(MechaNames::RifleUltimate, &root.transform());
    weapon_model::TurretStyle heavyStyle;
    heavyStyle.housing = {0.8f, 0.45f, 1.0f};
    heavyStyle.guns = 2;
    heavyStyle.gunSpacing = 0.26f;
    heavyStyle.barrelLength = 1.8f;
    heavyStyle.barrelWidth = 0.14f;
    heavyStyle.recoil = 0.3f;
    auto& heavy = BuildTurretWeapon<game::PWRifleManager>(heavyRoot, heavyStyle, game::PlayerWeaponType::Rifle,
                                                          MechaNames::RifleBulletTemplate, kRifleUltimateRecord);
    heavy.IsUltimateWeapon = true;
    heavyRoot.SetActive(false);
    rifle.UltimateWeapon = heavyRoot.transform();
}

void BuildGrenade(GameObject& root) {
    root.SetTag(game::ModelTag::BulletPlayer);
    weapon_model::BuildGrenade(root);
}

void BuildMachineGunBullet(GameObject& root) {
    root.SetTag(game::ModelTag::BulletPlayer);
    weapon_model::BuildSmallBullet(root, 0.35f);
}

void BuildRifleBullet(GameObject& root) {
    root.SetTag(game::ModelTag::BulletPlayer);
    weapon_model::BuildSmallBullet(root, 0.6f);
}

// Untagged while it rests on the pod: the pod takes it as a player bullet at launch, so that the
// revive's clearing of bullets leaves the freshly loaded rockets alone.
void BuildRocket(GameObject& root) { weapon_model::BuildRocket(root); }

}  // namespace

void RegisterWeaponTemplates(vk::Engine& engine) {
    engine.RegisterTemplate(MechaNames::GrenadeLauncherTemplate, BuildGrenadeLauncher);
    engine.RegisterTemplate(MechaNames::MachineGunTemplate, BuildMachineGun);
    engine.RegisterTemplate(MechaNames::RifleTemplate, BuildRifle);
    engine.RegisterTemplate(MechaNames::GrenadeTemplate, BuildGrenade);
    engine.RegisterTemplate(MechaNames::MachineGunBulletTemplate, BuildMachineGunBullet);
    engine.RegisterTemplate(MechaNames::RifleBulletTemplate, BuildRifleBullet);
    engine.RegisterTemplate(MechaNames::RocketTemplate, BuildRocket);
}

}  // namespace content
