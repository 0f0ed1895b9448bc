#pragma once
// Names of the templates of the mecha and its weapons, and of the objects inside them that other
// parts of the game look up.
namespace game {

struct MechaNames {
    // The whole mecha: a root object (the mecha's parent transform) holding the body, which
    // carries the PlayerMechaRobotWalkController, tag "Player" and child "HitTransform", and the
    // cannon.
    static constexpr const char* MechaTemplate = "PF Mecha";
    static constexpr const char* Body = "Mecha Body";
    static constexpr const char* HitTransform = "HitTransform";
    // The cannon's shell.
    static constexpr const char* CannonShellTemplate = "PF Cannon Shell";

    // The extra weapons' templates (mounted by add-weapon cards) and their projectiles.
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
