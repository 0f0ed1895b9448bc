/*
 * Builds the world an enemy test runs in and records what the enemies do there. The World
 * constructor empties the shared record, registers templates by name and loads the scene
 * BuildField makes; a test then places the mecha and allies, takes soldiers from the pool and
 * steps frames. Probe components on the templates write to the static Record as they are enabled,
 * so a test can check kinds and shot times without finding the objects. The soldier template reads
 * the tuning through the fixture when it runs, not when it is registered.
 */
#pragma once
// A small headless battlefield for the enemies' tests: physics, tweens and the pool; "Area
// Bullets", an experience manager, the spawner with one spawn box, and a stand-in mecha (a box
// tagged "Player" with its aim point). A soldier and a tank stand-in template whose tuning each
// test may change before the first soldier is made.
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
#include "engine/services/Pool.h"
#include "engine/services/Tween.h"
#include "game/core/Constants.h"
#include "game/core/CoreRegistration.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/run/ExperienceManager.h"
#include "support/StandInField.h"

namespace enemy_test {

// What the soldier template is made with.
struct SoldierTuning {
    int hitPoint = 10;
    int damage = 5;
    // Measured on the ground and inclusive: a target at (6, 0, 8) is exactly 10 away and in reach.
    float attackRadius = 10.0f;
    float attackInterval = 2.0f;
    // A float compared with the count of shots fired: 2.5 gives three shots, since counts 0, 1 and
    // 2 are below it.
    float attackNumPerFire = 1.0f;
    float intervalPerFire = 0.5f;
    float bulletSpeed = 30.0f;
    int exp = 1;
    // Equal ends give a known speed: {6, 6} runs at 6, and {0, 0} keeps a soldier where it is put.
    glm::vec2 randomMoveSpeed{3.0f, 9.0f};
};

// Writes the kind of each enemy placed ('S' soldier, 'T' tank) and the game time of each shot.
struct Record {
    // Static, so both lists outlive a test; the World constructor has to empty them or counts
    // would carry over.
    static inline std::string kinds;
    static inline std::vector<double> shots;
};
class KindProbe : public vk::Component {
public:
    char kind = 'S';
    // Reads the letter at the moment of enabling, so `kind` has to be set before then.
    void OnEnable() override { Record::kinds += kind; }
};
class ShotProbe : public vk::Component {
public:
    void OnEnable() override { Record::shots.push_back(vk::Time::Elapsed()); }
};

inline constexpr const char* kSoldier = "Test Soldier";
inline constexpr const char* kTank = "Test Tank";
inline constexpr const char* kBullet = "Test Bullet";
inline constexpr const char* kOrbSmall = "Test Orb Small";
inline constexpr const char* kOrbLarge = "Test Orb Large";
inline constexpr float kDt = 1.0f / 64.0f;   // exact in binary, so game time adds up exactly

class World : public vk::test::StandInWorld {
protected:
    // Templates come before the scene, whose spawner and experience manager refer to them by name.
    // The members below are already initialised here, so the pointers BuildField sets during the
    // load are not overwritten.
    World() {
        Record::kinds.clear();
        Record::shots.clear();
        RegisterTemplates();
        engine.RegisterScene("Field", [this] { BuildField(); });
        engine.LoadSceneNow("Field");
        // Health is static game state, so it is set afresh for each test.
        game::ModelGamePlay::PlayerHealth.SetValue(1000);
    }

    void RegisterTemplates() {
        // Captures the fixture, not a copy of the tuning, so a value changed after registration
        // still reaches the soldier.
        engine.RegisterTemplate(kSoldier, [this](vk::GameObject& root) {
            root.AddComponent<vk::CapsuleCollider>().SetCenter({0.0f, 1.0f, 0.0f});
            root.AddComponent<vk::Rigidbody>();
            auto& anim = root.AddComponent<vk::Animator>();
            auto ctrl = std::make_shared<vk::AnimatorController>();
            // States need only a name here; the tests read the current one back from layer 0, such
            // as "Run" or "Idle".
            for (const char* s : {"Run", "Fire", "Idle", "Fly Back", "Death1", "Death2", "Death3", "Death4"})
                ctrl->AddState(0, s);
            anim.SetController(ctrl);
            vk::GameObject& muzzle = vk::GameObject::Create("Muzzle", &root.transform());
            muzzle.transform().SetLocalPosition({0.0f, 1.0f, 0.6f});
            auto& s = root.AddComponent<game::EnemyManagerBaseHuman>();
            s.HitPoint = tuning.hitPoint;
            s.Damage = tuning.damage;
            s.AttackRadius = tuning.attackRadius;
            s.AttackInterval = tuning.attackInterval;
            s.AttackNumPerFire = tuning.attackNumPerFire;
            s.IntervalPerFire = tuning.intervalPerFire;
            s.BulletSpeed = tuning.bulletSpeed;
            s.Exp = tuning.exp;
            s.RandomMoveSpeed = tuning.randomMoveSpeed;
            s.PFBullet = kBullet;
            s.Muzzle = muzzle.transform();
            root.AddComponent<KindProbe>().kind = 'S';
        });
        engine.RegisterTemplate(kTank, [](vk::GameObject& root) { root.AddComponent<KindProbe>().kind = 'T'; });
        engine.RegisterTemplate(kBullet, [](vk::GameObject& root) {
            root.SetTag(game::ModelTag::BulletEnemy);
            root.AddComponent<ShotProbe>();
            vk::GameObject::Create(game::ModelName::PBulletSelf, &root.transform());
            // The hit effect starts switched off, while its sibling starts active.
            vk::GameObject::Create(game::ModelName::PBulletFX_Hit, &root.transform()).SetActive(false);
        });
        engine.RegisterTemplate(kOrbSmall, [](vk::GameObject&) {});
        engine.RegisterTemplate(kOrbLarge, [](vk::GameObject&) {});
    }

    void BuildField() {
        vk::GameObject::Create(game::ModelName::BulletArea);
        auto& exp = vk::GameObject::Create("Experience").AddComponent<game::ExperienceManager>();
        exp.ExpObj01 = kOrbSmall;
        exp.ExpObj05 = kOrbLarge;
        experience = &exp;

        vk::GameObject& box = vk::GameObject::Create("Spawn Box");
        box.SetLayer(vk::Physics::kIgnoreRaycastLayer);
        box.transform().SetPosition({0.0f, 0.0f, 0.0f});
        auto& bc = box.AddComponent<vk::BoxCollider>();
        bc.SetSize({40.0f, 1.0f, 600.0f});   // x -20..20, z -300..300
        // A trigger marks out an area without blocking the soldiers that cross it.
        bc.SetTrigger(true);
        auto& sp = vk::GameObject::Create("Enemy Spawner").AddComponent<game::EnemySpawnManager>();
        sp.EnemyPFList = {kSoldier};
        sp.EnemyTankPFList = {kTank};
        sp.SpawnPoints = {box.transform()};
        spawner = &sp;

        mecha = &vk::test::CreateStandInMecha();
    }


    // A soldier from the pool at a position, facing +z.
    game::EnemyManagerBaseHuman* Soldier(const glm::vec3& at) {
        vk::GameObject* o = vk::PoolManager::Instance()->Take(kSoldier, at, glm::quat(1, 0, 0, 0));
        // Null when the pool gives nothing, so a test can assert on the result.
        return o ? o->GetComponent<game::EnemyManagerBaseHuman>() : nullptr;
    }

    vk::GameObject& Ally(const glm::vec3& at) {
        vk::GameObject& a = vk::GameObject::Create("Ally");
        a.SetTag(game::ModelTag::SupportingForce);
        a.transform().SetPosition(at);
        // List order matters: of several allies near enough, a soldier takes the first one here,
        // not the nearest.
        game::ModelGamePlay::SFTransforms.push_back(a.transform());
        return a;
    }


    void Run(float seconds) { vk::test::RunSeconds(engine, seconds, kDt); }


    SoldierTuning tuning;
    game::ExperienceManager* experience = nullptr;
};

}  // namespace enemy_test
