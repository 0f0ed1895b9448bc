#pragma once
// A small headless world for the mecha's tests: an engine with physics and input, the content's
// templates, an empty scene with "Area Bullets" and the enemy spawner (its registry and signal).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Settings.h"
#include "game/core/Constants.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemyManagerBaseHuman.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/enemies/EnemyState.h"
#include "game/mecha/PlayerWeaponBase.h"

namespace mecha_test {

// Saved permanent bonuses the mecha and its weapons read; cleared before and after every test.
inline const std::vector<std::string>& BonusKeys() {
    static const std::vector<std::string> keys = {"AddPlayerHealth",       "AddPlayerMoveSpeed",
                                                  "iHealthRecoverBySecond", "iMechaArmor",
                                                  "AddPlayerWeaponRotateSpeed", "AddPlayerWeaponDamage",
                                                  "AddPlayerAttackSpeed",  "fAddPlayerWeaponAccu"};
    return keys;
}

class World : public ::testing::Test {
protected:
    World() {
        ClearBonuses();
        engine.AddSystem<vk::InputSystem>();
        vk::Physics::Install(engine);
        content::RegisterAll(engine);
        engine.LoadSceneNow("Empty");
        game::ModelGamePlay::Reset();
        vk::GameObject::Create(game::ModelName::BulletArea);
        spawner = &vk::GameObject::Create("Enemy Spawner").AddComponent<game::EnemySpawnManager>();
    }
    ~World() override {
        vk::Input::InjectStick(0.0f, 0.0f);
        ClearBonuses();
        // The engine's own teardown does not deliver OnDestroy, which is where components leave
        // the process-wide channels; destroy the scene in a last frame so nothing stays behind.
        for (vk::GameObject* o : engine.RootObjects()) vk::Destroy(o);
        engine.Frame(0.0f);
    }

    static void ClearBonuses() {
        for (const std::string& key : BonusKeys()) vk::Settings::Instance().DeleteKey(key);
    }

    // Frames of dt seconds until `seconds` of game time have passed.
    void Run(float seconds, float dt = 0.02f) {
        const int frames = int(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Frame(dt);
    }

    // A registry entry as an enemy would make it.
    std::shared_ptr<game::EnemyState> AddEnemy(float distance, const glm::vec3& center = glm::vec3(0.0f)) {
        auto s = std::make_shared<game::EnemyState>();
        s->SetEnemyID(int(spawner->enemies.size()));
        s->distanceToPlayer = distance;
        s->enemyCenterPosInWorld = center;
        s->SetHealth(10);
        spawner->enemies.push_back(s);
        return s;
    }

    // A soldier standing still at `position`, its capsule from the ground to 1.8.
    game::EnemyManagerBaseHuman& Soldier(const glm::vec3& position, int hitPoint = 10) {
        vk::GameObject& o = vk::GameObject::Create("Soldier");
        o.SetActive(false);
        o.transform().SetPosition(position);
        auto& capsule = o.AddComponent<vk::CapsuleCollider>();
        capsule.SetCenter({0.0f, 0.9f, 0.0f});
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.8f);
        o.AddComponent<vk::Rigidbody>().SetKinematic(true);
        auto& soldier = o.AddComponent<game::EnemyManagerBaseHuman>();
        soldier.HitPoint = hitPoint;
        soldier.RandomMoveSpeed = {0.0f, 0.0f};
        o.SetActive(true);
        return soldier;
    }

    // A static box collider with a tag.
    vk::GameObject& Box(const std::string& name, const char* tag, const glm::vec3& position,
                        const glm::vec3& size = glm::vec3(1.0f)) {
        vk::GameObject& o = vk::GameObject::Create(name);
        o.SetTag(tag);
        o.transform().SetPosition(position);
        o.AddComponent<vk::BoxCollider>().SetSize(size);
        return o;
    }

    vk::Engine engine;
    vk::LogCapture log;
    game::EnemySpawnManager* spawner = nullptr;
};

// A weapon whose projectiles and sweep shots are only counted, with the protected parts opened up
// and the turret's aim error optionally held at a given value.
class ProbeWeapon : public game::PlayerWeaponBase {
public:
    using PlayerWeaponBase::_angleBetweenWSE;
    using PlayerWeaponBase::_canFire;
    using PlayerWeaponBase::_firePointFlag;
    using PlayerWeaponBase::_firePointNum;
    using PlayerWeaponBase::AimStraightProjectile;
    using PlayerWeaponBase::BarrelFlagMove;
    using PlayerWeaponBase::DamageInRadius;
    using PlayerWeaponBase::HitObject;
    using PlayerWeaponBase::SpreadDegrees;
    using PlayerWeaponBase::target;

    bool holdAngle = false;
    float heldAngle = 0.0f;
    int leaveWindowAfter = -1;           // projectiles after which the turret drifts off target
    std::vector<double> projectiles;     // game time of each projectile
    std::vector<double> sweepShots;      // game time of each strafing shot

protected:
    void RotateWeaponSupport() override {
        if (holdAngle) _angleBetweenWSE = heldAngle;
        else PlayerWeaponBase::RotateWeaponSupport();
    }
    vk::Routine BulletFlightPath(std::shared_ptr<game::EnemyState> t) override {
        if (t) projectiles.push_back(vk::Time::Elapsed());
        if (int(projectiles.size()) == leaveWindowAfter) heldAngle = _angleBetweenWSE = 10.0f;
        co_return;
    }
    vk::Routine BulletStrafing(game::TransformRef) override {
        sweepShots.push_back(vk::Time::Elapsed());
        co_return;
    }
};

}  // namespace mecha_test
