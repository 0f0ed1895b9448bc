#pragma once
// The look of the mecha's extra weapons and their projectiles: low-poly parts made of
// primitives, recoil states and particle effects. The templates add the behaviour.
#include <vector>

#include <glm/glm.hpp>

namespace vk {
class GameObject;
class ParticleSystem;
}  // namespace vk

namespace content::weapon_model {

// A turret gun: a housing that turns, guns that pitch, each with a recoiling barrel, a muzzle at
// its end and a flash there.
struct TurretStyle {
    glm::vec3 housing{0.8f, 0.45f, 0.9f};
    int guns = 1;
    float gunSpacing = 0.3f;    // between neighbouring guns, across
    float barrelLength = 1.0f;
    float barrelWidth = 0.14f;
    float recoil = 0.15f;       // how far a barrel kicks back
    bool boxBarrels = false;    // square tubes (launchers) instead of round ones
};

struct TurretParts {
    vk::GameObject* turret = nullptr;
    std::vector<vk::GameObject*> guns;
    std::vector<vk::GameObject*> barrels;   // carry "Recoil"
    std::vector<vk::GameObject*> muzzles;
    std::vector<vk::ParticleSystem*> flashes;
};
TurretParts BuildTurret(vk::GameObject& root, const TurretStyle& style);

// Projectiles. Every one has its body "BulletSelf"; its effects start switched off.
void BuildGrenade(vk::GameObject& root);       // + "Explosion", "NukeVerticalExplosion"
void BuildSmallBullet(vk::GameObject& root, float length);   // + "PF FX Bullet Minigun Hit"
void BuildRocket(vk::GameObject& root);        // + "Flames", "Explosion", "NukeVerticalExplosion"

}  // namespace content::weapon_model
