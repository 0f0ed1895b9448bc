#pragma once
// A small headless battlefield for the tanks' tests: physics, tweens, audio without a device and
// the pool; "Area
// Bullets", an experience manager, the spawner (for its registry) and a stand-in mecha (a box
// tagged "Player" whose aim point is its child "HitTransform"). A test tank of any kind is built
// from `record` and `parts` as they stand when it is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "content/templates/tanks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Pool.h"
#include "engine/services/Tween.h"
#include "game/core/Constants.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/StatRecords.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/enemies/EnemyTankVariants.h"
#include "game/run/ExperienceManager.h"
#include "support/StandInField.h"

namespace tank_test {

inline constexpr float kDt = 1.0f / 64.0f;   // exact in binary, so game time adds up exactly
inline constexpr const char* kBullet = "Test Tank Bullet";
inline constexpr const char* kOrb = "Test Orb";

// Where and when every test bullet was made.
struct Shot {
    glm::vec3 position;
    vk::Transform* parent;
    double time;
};
struct Shots {
    static inline std::vector<Shot> made;
};
class ShotProbe : public vk::Component {
public:
    void Awake() override {
        Shots::made.push_back({transform().Position(), transform().Parent(), vk::Time::Elapsed()});
    }
};

enum class Kind { Gatlin, MG, Rifle, Apocalypse, Rocket, Mortar };

// The parts a test tank is made with.
struct TankShape {
    int muzzles = 1;
    float bodyHeight = 0.0f;   // the body's height above the root
    glm::vec2 barrelLimits{-10.0f, 30.0f};
};

// A record that keeps a tank still and quiet unless a test says otherwise.
inline game::EnemyDataBase QuietRecord() {
    game::EnemyDataBase r;
    r.HitPoint = 50;
    r.AttackInterval = 100.0f;
    r.AttackNumPerFire = 1;
    r.IntervalPerFire = 0.5f;
    r.Damage = 5;
    r.Accuracy = 1.0f;
    r.AttackRadius = 1.0f;
    r.BulletSpeed = 20.0f;
    r.BulletFlightTime = 1.5f;
    r.ExpCarry = 6;   // a large orb, dropped right where the tank is
    return r;
}

class World : public vk::test::StandInWorld {
protected:
    World() {
        Shots::made.clear();
        vk::InstallAudio(engine, {.output = vk::AudioOutput::None});
        engine.RegisterTemplate(kBullet, [](vk::GameObject& root) {
            root.SetTag(game::ModelTag::BulletEnemy);
            root.AddComponent<ShotProbe>();
            vk::GameObject::Create(game::ModelName::EBulletSelf, &root.transform());
            vk::GameObject::Create(game::ModelName::PBulletFX_Hit, &root.transform()).SetActive(false);
            vk::GameObject::Create(game::ModelName::EBulletFX_Explosion, &root.transform()).SetActive(false);
            vk::GameObject::Create(game::ModelName::EBulletFX_Flame, &root.transform()).SetActive(false);
        });
        engine.RegisterTemplate(kOrb, [](vk::GameObject&) {});
        engine.RegisterScene("Tank Field", [this] { BuildField(); });
        engine.LoadSceneNow("Tank Field");
        game::ModelGamePlay::PlayerHealth.SetValue(1000);
    }

    void BuildField() {
        vk::GameObject::Create(game::ModelName::BulletArea);
        auto& exp = vk::GameObject::Create("Experience").AddComponent<game::ExperienceManager>();
        exp.ExpObj01 = kOrb;
        exp.ExpObj05 = kOrb;
        experience = &exp;
        spawner = &vk::GameObject::Create("Enemy Spawner").AddComponent<game::EnemySpawnManager>();

        mecha = &vk::test::CreateStandInMecha();
    }


    // A tank of kind T at `at`, facing +z, as the spawner takes it from the pool; its first frame
    // is still to come.
    template <class T>
    T& Tank(const glm::vec3& at) {
        const std::string name = std::string("Test Tank ") + std::to_string(++tankCount_);
        engine.RegisterTemplate(name, [this](vk::GameObject& root) { BuildTank<T>(root); });
        vk::GameObject* o = vk::PoolManager::Instance()->Take(name, at, glm::quat(1, 0, 0, 0));
        return *o->GetComponent<T>();
    }

    game::EnemyManagerBaseTank& Make(Kind kind, const glm::vec3& at) {
        switch (kind) {
            case Kind::Gatlin: return Tank<game::EnemyManagerGatlin>(at);
            case Kind::MG: return Tank<game::EnemyManagerMG>(at);
            case Kind::Rifle: return Tank<game::EnemyManagerRifle>(at);
            case Kind::Apocalypse: return Tank<game::EnemyManagerApocalypse>(at);
            case Kind::Rocket: return Tank<game::EnemyManagerRocket>(at);
            case Kind::Mortar: break;
        }
        return Tank<game::EnemyManagerMortar>(at);
    }

    template <class T>
    void BuildTank(vk::GameObject& root) {
        vk::GameObject& alive = vk::GameObject::Create("Alive", &root.transform());
        vk::GameObject& body = vk::GameObject::Create("Body", &alive.transform());
        body.transform().SetLocalPosition({0.0f, shape.bodyHeight, 0.0f});
        auto& box = body.AddComponent<vk::BoxCollider>();
        box.SetCenter({0.0f, 0.75f, 0.0f});
        box.SetSize({2.0f, 1.0f, 3.0f});
        auto& rb = body.AddComponent<vk::Rigidbody>();
        rb.SetUseGravity(true);   // the tank switches it off
        vk::GameObject& mount = vk::GameObject::Create("Mount", &body.transform());
        mount.transform().SetLocalPosition({0.0f, 1.25f, 0.0f});
        vk::GameObject& turret = vk::GameObject::Create("Turret", &alive.transform());
        vk::GameObject& dead = vk::GameObject::Create("Dead", &root.transform());
        dead.SetActive(false);

        T& tank = root.AddComponent<T>();
        tank.AliveTank = alive.transform();
        tank.DeadTank = dead.transform();
        tank.Body = body.transform();
        tank.AimPoint = box.Center();
        tank.WeaponSupportPoint = mount.transform();
        tank.WeaponSupport = turret.transform();
        tank.WeaponGunAngleMinMax = shape.barrelLimits;
        for (int i = 0; i < shape.muzzles; ++i) {
            // Barrels side by side along x, 1 apart, muzzles 1 ahead of them.
            vk::GameObject& barrel = vk::GameObject::Create("Barrel", &turret.transform());
            barrel.transform().SetLocalPosition({float(i), 0.0f, 0.5f});
            vk::GameObject& muzzle = vk::GameObject::Create("Muzzle", &barrel.transform());
            muzzle.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
            auto& flash = muzzle.AddComponent<vk::ParticleSystem>();
            flash.playOnAwake = false;
            flash.loop = false;
            tank.GunBarrel.emplace_back(barrel.transform());
            tank.Muzzle.emplace_back(muzzle.transform());
            tank.FireVFX.emplace_back(&flash);
        }
        tank.PFBullet = kBullet;
        tank.EnemyData = record;
    }

    void Run(float seconds) { vk::test::RunSeconds(engine, seconds, kDt); }


    // Live test bullets anywhere in the scene.
    // A shot that has ended: back in the object pool (switched off and parked under it) or gone.
    static bool Ended(const vk::Ref<vk::GameObject>& shot) {
        const vk::PoolManager* pool = vk::PoolManager::Existing();
        return !shot || (!shot->ActiveSelf() && pool && shot->transform().Parent() == &pool->transform());
    }

    std::vector<vk::GameObject*> Bullets() const {
        std::vector<vk::GameObject*> out;
        for (ShotProbe* p : engine.FindObjectsOfType<ShotProbe>()) out.push_back(&p->gameObject());
        return out;
    }

    game::EnemyDataBase record = QuietRecord();
    TankShape shape;
    game::ExperienceManager* experience = nullptr;

private:
    int tankCount_ = 0;
};

}  // namespace tank_test
