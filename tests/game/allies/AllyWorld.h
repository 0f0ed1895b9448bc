/*
 * Provides the fixture that allied-unit tests derive from. Its constructor registers templates by
 * name and loads a scene; a test then takes units and enemies from the pool, signals the spawner
 * and steps frames. Templates are lambdas that hold the fixture and read its tuning when they run,
 * so a later change to the tuning does not reach objects already built. Shots and settings live in
 * process-wide state, which the constructor clears before each test.
 */
#pragma once
// A small headless battlefield for the allies' tests: physics, tweens and the pool; "Area
// Bullets", the enemy spawner (never started: tests fill its registry and fire its signal), a
// stand-in mecha, the supporting-force manager, and stand-in templates of each allied class and of
// a motionless enemy soldier. Each test may change the tuning before the first unit is made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Pool.h"
#include "engine/services/Settings.h"
#include "engine/services/Tween.h"
#include "game/allies/SFHuman.h"
#include "game/allies/SFTank.h"
#include "game/allies/SupportingForceManager.h"
#include "game/core/Constants.h"
#include "game/core/CoreRegistration.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemySpawnManager.h"
#include "support/StandInField.h"

namespace ally_test {

// These names are the only link between a registered template, the manager's prefab fields and the
// pool's Take, so each must stay unique and be used through its constant.
inline constexpr const char* kRifle = "Test SF Rifle";
inline constexpr const char* kSniper = "Test SF Sniper";
inline constexpr const char* kRocketSoldier = "Test SF Rocket Soldier";
inline constexpr const char* kTank = "Test SF Tank";
inline constexpr const char* kRocketTank = "Test SF Rocket Tank";
inline constexpr const char* kMainTank = "Test SF Main Tank";
inline constexpr const char* kBullet = "Test SF Bullet";
inline constexpr const char* kEnemy = "Test Enemy";
inline constexpr const char* kEnemyBullet = "Test Enemy Bullet";
inline constexpr float kDt = 1.0f / 64.0f;   // exact in binary, so game time adds up exactly

// Writes the game time at which each allied bullet leaves the pool.
struct Record {
    // Static because the probes sit on pooled bullets that have no pointer to the fixture. Entries
    // are in firing order, so the difference of two neighbours is the interval between shots.
    static inline std::vector<double> shots;
};
class ShotProbe : public vk::Component {
public:
    // Runs each time the bullet is enabled, so one that the pool hands out again is recorded
    // again.
    void OnEnable() override { Record::shots.push_back(vk::Time::Elapsed()); }
};

// What the stand-in templates are made with.
struct Tuning {
    // Filled by position: the values must follow the order of the struct's fields, and the inline
    // names are only a guide.
    game::SupportingForceDataBase record{/*MaxHealth*/ 10,     /*MoveSpeed*/ 4.0f, /*AttackInterval*/ 2.0f,
                                         /*BulletNumPerAttack*/ 1, /*IntervalPerBullet*/ 0.1f,
                                         /*AttackRadius*/ 10.0f, /*BulletSpeed*/ 40.0f, /*Damage*/ 3,
                                         /*DamageRadius*/ 0.0f, /*Accuracy*/ 1.0f};
    // How many muzzles AddMuzzles gives a unit; a tank gets as many flashes.
    int muzzles = 1;
    // More than 33 times the default damage of 3, which leaves room for many hits before an enemy
    // falls.
    int enemyHitPoint = 100;
};

// The templates and scenes capture this, so the fixture must outlive whatever the engine builds
// from them.
class World : public vk::test::StandInWorld {
protected:
    World() {
        Record::shots.clear();
        // Cleared before the scene loads, so values left by an earlier test cannot influence the
        // objects it builds.
        ClearSupportSettings();
        RegisterTemplates();
        engine.RegisterScene("Allies Field", [this] { BuildField(true); });
        // The same field without a spawner. A test that wants it loads it by name, which replaces
        // the scene loaded below.
        engine.RegisterScene("Manager Field", [this] { BuildField(false); });
        engine.LoadSceneNow("Allies Field");
    }
    ~World() override {
        // Leaves the field while the fixture's own members still exist; they are destroyed only
        // after this body ends.
        engine.LoadSceneNow("Empty");
        ClearSupportSettings();
    }

    // Deletes the keys instead of writing zero, so a reader sees them as never set.
    static void ClearSupportSettings() {
        using K = game::PrefsStorage::PrefsName;
        for (const char* key : {K::iSFDoubleHealth, K::iSFDoubleShootSpeed, K::iSFDoubleDamage, K::iSFNumAtGameStart})
            vk::Settings::Instance().DeleteKey(key);
    }
    // Cleanup covers just the four keys listed above. A test that writes another key has to delete
    // it itself, or the value carries over to the next test.
    static void SetSetting(const char* key, int value) { game::PrefsStorage::SetPrefsData_Int(key, value); }

    // --- templates -------------------------------------------------------------------------

    void AddMuzzles(game::SupportingForceBase& unit, vk::Transform& holder, bool flashes) {
        // Puts the muzzles in a row, 0.3 apart: three of them stand at x = 0, 0.3 and 0.6, all at
        // height 1 and 0.6 forward in the holder's space. Entry i of FireFX belongs to entry i of
        // Muzzle. Pass flashes as true only for a unit derived from SFTankBase.
        for (int i = 0; i < tuning.muzzles; ++i) {
            vk::GameObject& m = vk::GameObject::Create("Muzzle " + std::to_string(i), &holder);
            m.transform().SetLocalPosition({0.3f * float(i), 1.0f, 0.6f});
            unit.Muzzle.emplace_back(m.transform());
            if (flashes) {
                auto& flash = m.AddComponent<vk::ParticleSystem>();
                // A flash must stay dark until something plays it, and then play once.
                flash.playOnAwake = false;
                flash.loop = false;
                // An unchecked cast: with a soldier here the behaviour would be undefined.
                static_cast<game::SFTankBase&>(unit).FireFX.emplace_back(&flash);
            }
        }
    }

    // Shared by soldiers and tanks. The record and its loaded flag are set together, so a unit
    // never carries the flag without the data.
    void Configure(game::SupportingForceBase& unit, game::SupportingForceType type) {
        unit.thisSFType = type;
        unit.SFData = tuning.record;
        unit.SFDataLoaded = true;
        unit.PFBullet = kBullet;
    }

    // Collider, rigidbody, animator and the HitTransform child are in place before the Unit
    // component is added, so the unit can find them from its first moment.
    template <class Unit>
    void RegisterSoldier(const char* name, game::SupportingForceType type) {
        engine.RegisterTemplate(name, [this, type](vk::GameObject& root) {
            root.AddComponent<vk::CapsuleCollider>().SetCenter({0.0f, 1.0f, 0.0f});
            root.AddComponent<vk::Rigidbody>();
            auto& anim = root.AddComponent<vk::Animator>();
            auto ctrl = std::make_shared<vk::AnimatorController>();
            // States with names but no motion, all on layer 0: enough for a state to be entered by
            // name.
            for (const char* s : {"Run", "Fire", "Idle", "Death1", "Death2", "Death3", "Death4"}) ctrl->AddState(0, s);
            anim.SetController(ctrl);
            vk::GameObject::Create("HitTransform", &root.transform()).transform().SetLocalPosition({0, 1, 0});
            auto& unit = root.AddComponent<Unit>();
            Configure(unit, type);
            AddMuzzles(unit, root.transform(), false);
        });
    }

    // Unit must derive from SFTankBase, since the muzzles are made with flashes. They hang from
    // the turret, which hangs from Alive, so switching Alive off hides them too.
    template <class Unit>
    void RegisterTank(const char* name, game::SupportingForceType type) {
        engine.RegisterTemplate(name, [this, type](vk::GameObject& root) {
            root.AddComponent<vk::BoxCollider>().SetSize({2.0f, 1.5f, 3.0f});
            root.AddComponent<vk::Rigidbody>();
            vk::GameObject& alive = vk::GameObject::Create("Alive", &root.transform());
            vk::GameObject& dead = vk::GameObject::Create("Dead", &root.transform());
            vk::GameObject& turret = vk::GameObject::Create("Turret", &alive.transform());
            turret.transform().SetLocalPosition({0.0f, 1.2f, 0.0f});
            // A child of the root, not of Alive, so it stays active when the tank changes to its
            // dead body.
            vk::GameObject::Create("HitTransform", &root.transform()).transform().SetLocalPosition({0, 1, 0});
            auto& unit = root.AddComponent<Unit>();
            Configure(unit, type);
            unit.AliveGO = &alive;
            unit.DeadGO = &dead;
            unit.WeaponSupport = turret.transform();
            // Muzzle positions are relative to the turret: 1.2 + 1.0 puts them 2.2 above the
            // tank's root.
            AddMuzzles(unit, turret.transform(), true);
        });
    }

    void RegisterTemplates() {
        using T = game::SupportingForceType;
        RegisterSoldier<game::SFHuman_Rifle>(kRifle, T::HumanRifle);
        RegisterSoldier<game::SFHuman_Sniping>(kSniper, T::HumanSniping);
        RegisterSoldier<game::SFHuman_Rocket>(kRocketSoldier, T::HumanRocket);
        RegisterTank<game::SFTank_Shoot>(kTank, T::TankSniping);
        RegisterTank<game::SFTank_Rocket>(kRocketTank, T::TankRocket);
        RegisterTank<game::SFTank_MainTank>(kMainTank, T::TankTwinBarrel);
        engine.RegisterTemplate(kBullet, [](vk::GameObject& root) {
            // The probe is what makes firing visible to tests. The children carry the game's own
            // names, with the body active and the three effects off.
            root.AddComponent<ShotProbe>();
            vk::GameObject::Create(game::ModelName::PBulletSelf, &root.transform());
            for (const char* fx : {game::ModelName::PBulletFX_Hit, game::ModelName::PBulletFX_Explosion,
                                   game::ModelName::PBulletFX_Flame})
                vk::GameObject::Create(fx, &root.transform()).SetActive(false);
        });
        // A soldier that stands still and never fires.
        engine.RegisterTemplate(kEnemy, [this](vk::GameObject& root) {
            root.AddComponent<vk::CapsuleCollider>().SetCenter({0.0f, 1.0f, 0.0f});
            root.AddComponent<vk::Rigidbody>();
            auto& s = root.AddComponent<game::EnemyManagerBaseHuman>();
            s.HitPoint = tuning.enemyHitPoint;
            // No reach, no speed and an empty bullet template keep the target passive, so what
            // happens to it comes from the allies.
            s.AttackRadius = 0.0f;
            s.RandomMoveSpeed = {0.0f, 0.0f};
            s.PFBullet = kEnemyBullet;
            s.Muzzle = root.transform();
        });
        engine.RegisterTemplate(kEnemyBullet, [](vk::GameObject&) {});
    }

    // Builds either field; the mecha exists before the manager is created.
    void BuildField(bool withSpawner) {
        vk::GameObject::Create(game::ModelName::BulletArea);
        if (withSpawner) spawner = &vk::GameObject::Create("Enemy Spawner").AddComponent<game::EnemySpawnManager>();
        else spawner = nullptr;

        mecha = &vk::test::CreateStandInMecha();

        vk::GameObject& m = vk::GameObject::Create("Supporting Force Manager");
        m.transform().SetPosition({2.0f, 0.0f, -20.0f});
        manager = &m.AddComponent<game::SupportingForceManager>();
        manager->PFHumanRifle = kRifle;
        manager->PFHumanRocket = kRocketSoldier;
        manager->PFHumanSniping = kSniper;
        // Three tank kinds share one template, which is configured as TankSniping.
        manager->PFTankMG = kTank;
        manager->PFTankSniping = kTank;
        manager->PFTankGatlin = kTank;
        manager->PFTankRocket = kRocketTank;
        manager->PFTankTwinBarrel = kMainTank;
    }


    // --- helpers -----------------------------------------------------------------------------

    // A unit of the named template out of the pool, as the manager takes one.
    template <class UnitT = game::SupportingForceBase>
    UnitT* TakeUnit(const char* name, const glm::vec3& at) {
        vk::GameObject* o = vk::PoolManager::Instance()->Take(name, at, glm::quat(1, 0, 0, 0));
        // Null when the pool gives nothing, and also when the unit is of another class than UnitT,
        // so a test should assert the result before using it.
        return o ? dynamic_cast<UnitT*>(o->GetComponent<game::SupportingForceBase>()) : nullptr;
    }

    game::EnemyManagerBaseHuman* Enemy(const glm::vec3& at) {
        vk::GameObject* o = vk::PoolManager::Instance()->Take(kEnemy, at, glm::quat(1, 0, 0, 0));
        return o ? o->GetComponent<game::EnemyManagerBaseHuman>() : nullptr;
    }

    // The spawner's sort and signal, as its timer does five times a second.
    void Signal() {
        // Needs the field with a spawner.
        spawner->RefreshAndSortEnemyList();
    }


    void Frames(int n) {
        // Whole steps of 1/64 second: Frames(32) advances half a second exactly.
        for (int i = 0; i < n; ++i) engine.Frame(kDt);
    }
    void Run(float seconds) { vk::test::RunSeconds(engine, seconds, kDt); }


    // Counts equal entries instead of only searching, so a unit entered twice shows up as 2 and
    // one that was removed as 0.
    static int CountSFTransform(const game::TransformRef& t) {
        int n = 0;
        for (const game::TransformRef& s : game::ModelGamePlay::SFTransforms)
            if (s == t) ++n;
        return n;
    }

    Tuning tuning;
    // Owned by the scene and set again by each BuildField, so a copy kept across a scene change
    // points to a destroyed object.
    game::SupportingForceManager* manager = nullptr;
};

}  // namespace ally_test
