#pragma once
// The enemy soldiers (two looks and tunings), their pooled bullet, and the experience orbs.
namespace vk {
class Engine;
}

namespace content {

struct EnemyTemplates {
    static constexpr const char* SoldierRifle = "PF Enemy Soldier Rifle";
    static constexpr const char* SoldierGunner = "PF Enemy Soldier Gunner";
    static constexpr const char* SoldierBullet = "PF Enemy Bullet";
    static constexpr const char* ExpOrbSmall = "PF Exp Orb Small";
    static constexpr const char* ExpOrbLarge = "PF Exp Orb Large";
};

// The separation group of every foot soldier, enemy or ally: soldiers keep apart by the physics
// grid pass, far cheaper than contacts in a crowd, and meet everything else through contacts.
inline constexpr int kSoldierSeparationGroup = 1;

void RegisterEnemyTemplates(vk::Engine& engine);

}  // namespace content
