#pragma once
// The mecha's world with a hand-built weapon of any kind: a root at the origin, a turret, and
// muzzles at (0.5 * i, 2, 1) looking along +z, each with a flash; a stat record to tune. Curved
// flights and sliding rockets need the tweens.
#include <string>
#include <vector>

#include "MechaTestWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Tween.h"

namespace mecha_test {

struct KindWorld : World {
    KindWorld() { engine.AddSystem<vk::TweenSystem>(); }

    // A record without spread or blast, with room to reach anything in the tests.
    static game::WeaponDataBase Record() {
        game::WeaponDataBase d;
        d.InitialAttackRadius = 30.0f;
        d.InitialFireInterval = 1.0f;
        d.InitialNumberPerFire = 1;
        d.InitialSimultaneousFireNum = 1;
        d.InitialBulletSpeed = 20.0f;
        d.InitialBulletFlightTime = 1.0f;
        d.InitialDamage = 10;
        d.InitialDamageRadius = 0.0f;
        d.InitialAccuracy = 1.0f;
        d.InitialWeaponSupportRotateSpeed = 360.0f;
        d.InitialWeaponGunAngleMinMax = {-25.0f, 25.0f};
        return d;
    }

    template <class W>
    W& MakeWeapon(const game::WeaponDataBase& record, const std::string& projectile, int muzzles = 1) {
        vk::GameObject& root = vk::GameObject::Create("Weapon");
        auto& w = root.AddComponent<W>();
        vk::GameObject& turret = vk::GameObject::Create("Turret", &root.transform());
        w.WeaponSupport = turret.transform();
        for (int i = 0; i < muzzles; ++i) {
            vk::GameObject& muzzle = vk::GameObject::Create("Muzzle " + std::to_string(i), &turret.transform());
            muzzle.transform().SetLocalPosition({0.5f * float(i), 2.0f, 1.0f});
            vk::GameObject& flash = vk::GameObject::Create("Flash", &muzzle.transform());
            auto& vfx = flash.AddComponent<vk::ParticleSystem>();
            vfx.playOnAwake = false;
            w.FirePoint.emplace_back(muzzle.transform());
            w.FireVFX.emplace_back(&vfx);
        }
        w.PFBullet = projectile;
        w.WeaponData = record;
        return w;
    }

    static std::vector<vk::GameObject*> Bullets() {
        return vk::GameObject::FindAllWithTag(game::ModelTag::BulletPlayer);
    }

    // Whether the direct child `name` of a projectile is switched on; false when it is missing.
    static bool ChildOn(vk::GameObject& projectile, const char* name) {
        for (vk::Transform* child : projectile.transform().Children())
            if (child->gameObject().Name() == name) return child->gameObject().ActiveSelf();
        return false;
    }
};

}  // namespace mecha_test
