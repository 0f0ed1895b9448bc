#pragma once
// Names of the extra weapons' templates (mounted by add-weapon cards) and of their projectiles.
namespace game {

struct WeaponNames {
    static constexpr const char* GrenadeLauncherTemplate = "PF Grenade Launcher";
    static constexpr const char* MachineGunTemplate = "PF Machine Gun";
    static constexpr const char* RifleTemplate = "PF Rifle";

    static constexpr const char* GrenadeTemplate = "PF Grenade";
    static constexpr const char* MachineGunBulletTemplate = "PF Machine Gun Bullet";
    static constexpr const char* RifleBulletTemplate = "PF Rifle Bullet";
    static constexpr const char* RocketTemplate = "PF Rocket";

    // Inside the rifle's template: the heavier gun its ultimate upgrade hands over to, inactive.
    static constexpr const char* RifleUltimate = "Rifle Ultimate";
};

}  // namespace game
