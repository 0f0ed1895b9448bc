#include "content/templates/enemies.h"

#include <memory>
#include <optional>

#include "content/templates/enemy_models.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Constants.h"
#include "game/core/StatRecords.h"
#include "game/enemies/EnemyManagerBaseHuman.h"

namespace content {
namespace {

using enemy_model::SoldierLook;
using vk::GameObject;

// A soldier: capsule, a body without gravity, the animator, the figure, and the tuning of its
// kind's record (without one, logged by the loader, it keeps the component's defaults).
void BuildSoldier(GameObject& root, const std::optional<game::EnemyDataBase>& record, const SoldierLook& look) {
    auto& capsule = root.AddComponent<vk::CapsuleCollider>();
    capsule.SetCenter({0.0f, 0.95f * look.scale, 0.0f});
    capsule.SetRadius(0.35f * look.scale);
    capsule.SetHeight(1.9f * look.scale);
    auto& rb = root.AddComponent<vk::Rigidbody>();
    rb.SetMass(1.0f);
    rb.SetUseGravity(false);
    rb.SetConstraints(vk::RigidbodyConstraints::FreezePositionY | vk::RigidbodyConstraints::FreezeRotation);
    rb.SetSeparationGroup(kSoldierSeparationGroup);
    auto& animator = root.AddComponent<vk::Animator>();
    animator.SetController(enemy_model::SoldierController());
    enemy_model::CullOffScreen(animator, look.scale);
    GameObject& muzzle = enemy_model::BuildSoldier(root, look);

    auto& soldier = root.AddComponent<game::EnemyManagerBaseHuman>();
    soldier.PFBullet = EnemyTemplates::SoldierBullet;
    soldier.Muzzle = muzzle.transform();
    if (!record) return;
    soldier.HitPoint = record->HitPoint;
    soldier.AttackInterval = record->AttackInterval;
    soldier.AttackNumPerFire = float(record->AttackNumPerFire);
    soldier.IntervalPerFire = record->IntervalPerFire;
    soldier.Damage = record->Damage;
    soldier.DamageRadius = record->DamageRadius;
    soldier.AttackRadius = record->AttackRadius;
    soldier.BulletSpeed = record->BulletSpeed;
    soldier.Exp = record->ExpCarry;
    // The record's speed is the fastest a soldier of this kind runs; the slowest is half of it.
    soldier.RandomMoveSpeed = {record->MoveSpeed * 0.5f, record->MoveSpeed};
}

// A soldier kind's template. Its record is read when the first soldier of the kind is made and
// kept for the rest.
vk::TemplateBuilder SoldierTemplate(const char* record, const SoldierLook& look) {
    auto loaded = std::make_shared<std::optional<std::optional<game::EnemyDataBase>>>();
    return [record, look, loaded](GameObject& root) {
        if (!loaded->has_value()) *loaded = game::EnemyDataBase::Load(record);
        BuildSoldier(root, **loaded, look);
    };
}

}  // namespace

void RegisterEnemyTemplates(vk::Engine& engine) {
    engine.RegisterTemplate(EnemyTemplates::SoldierRifle,
                            SoldierTemplate("enemies/SoldierRifle", {{0.42f, 0.36f, 0.24f, 1.0f},
                                                                     {0.30f, 0.32f, 0.22f, 1.0f}, 1.0f, 0.7f}));
    engine.RegisterTemplate(EnemyTemplates::SoldierGunner,
                            SoldierTemplate("enemies/SoldierGunner", {{0.55f, 0.22f, 0.20f, 1.0f},
                                                                      {0.20f, 0.20f, 0.22f, 1.0f}, 1.15f, 0.9f}));
    engine.RegisterTemplate(EnemyTemplates::SoldierBullet, [](GameObject& root) {
        root.SetTag(game::ModelTag::BulletEnemy);
        enemy_model::BuildBullet(root);
    });
    engine.RegisterTemplate(EnemyTemplates::ExpOrbSmall, [](GameObject& root) { enemy_model::BuildOrb(root, false); });
    engine.RegisterTemplate(EnemyTemplates::ExpOrbLarge, [](GameObject& root) { enemy_model::BuildOrb(root, true); });
}

}  // namespace content
