/*
 * Turns a table of tank kinds into templates: each entry pairs a tank component type with a stat
 * record, a shot, elevation limits and a look. When a tank is made, the builder loads the kind's
 * record if that hasn't been tried yet, has the model built, gives the hull its physics and hands
 * the model's parts to the component on the root. The shots get their tag and model here, and a
 * tank refers to its shot by template name only.
 */
#include "content/templates/tanks.h"

#include <memory>
#include <optional>

#include "content/templates/tanks_models.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Constants.h"
#include "game/core/StatRecords.h"
#include "game/enemies/EnemyTankVariants.h"

namespace content {
namespace {

using tank_model::TankLook;
using vk::GameObject;

// Copied into the template's builder and read again whenever a tank is made, so the two strings
// must outlive registration; literals and the TankTemplates constants do.
struct TankKind {
    const char* record;          // under content/data/
    const char* shot;            // template of its bullet, shell or rocket
    glm::vec2 barrelLimits;      // lowest and highest elevation, degrees
    TankLook look;
};

template <class Tank>
void BuildTank(GameObject& root, const std::optional<game::EnemyDataBase>& record, const TankKind& kind) {
    tank_model::TankParts parts = tank_model::BuildTank(root, kind.look);

    // The hull is the one part that collides: a body without gravity whose moves the tank writes.
    GameObject& body = *parts.body;
    // Tag, collider and rigidbody sit together on the body, while the tank component sits on the
    // root; code that starts from a hit collider has to go up the tree to reach it.
    body.SetTag(game::ModelTag::EnemyTank);
    tank_model::AddHullCollider(body, parts);
    auto& rb = body.AddComponent<vk::Rigidbody>();
    // Mass follows the hull scale: 39 at scale 1.3, 25.5 at 0.85.
    rb.SetMass(30.0f * kind.look.scale);
    rb.SetUseGravity(false);
    rb.SetConstraints(vk::RigidbodyConstraints::FreezePositionY | vk::RigidbodyConstraints::FreezeRotation);

    auto& tank = root.AddComponent<Tank>();
    tank.AliveTank = parts.alive->transform();
    tank.DeadTank = parts.dead->transform();
    tank.Body = body.transform();
    tank.AimPoint = parts.hullCenter;
    // The mount is a child of the body but the turret is not, so the turret doesn't inherit the
    // hull's turns. The component gets both: the place that moves with the hull and the part that
    // belongs there.
    tank.WeaponSupportPoint = parts.mount->transform();
    tank.WeaponSupport = parts.turret->transform();
    for (GameObject* b : parts.barrels) tank.GunBarrel.emplace_back(b->transform());
    // Muzzles and flashes are in the same order, so one index picks a muzzle and its own flash.
    // GunBarrel can be shorter: the rocket tank has one barrel and four muzzles.
    for (GameObject* m : parts.muzzles) tank.Muzzle.emplace_back(m->transform());
    for (vk::ParticleSystem* f : parts.flashes) tank.FireVFX.emplace_back(f);
    tank.WeaponGunAngleMinMax = kind.barrelLimits;
    tank.PFBullet = kind.shot;
    // Without its record (logged by the loader) the tank keeps zeroed stats.
    if (record) tank.EnemyData = *record;
}

// A tank kind's template. Its record is read when the first tank of the kind is made and kept
// for the rest.
template <class Tank>
vk::TemplateBuilder TankTemplate(const TankKind& kind) {
    // The outer optional tells whether loading was tried, the inner whether it gave a record, so a
    // failed load is remembered too and not repeated for each tank. The shared pointer lets copies
    // of the builder use one result.
    auto loaded = std::make_shared<std::optional<std::optional<game::EnemyDataBase>>>();
    // The kind is captured by value because the caller passes a temporary that is gone once
    // registration ends.
    return [kind, loaded](GameObject& root) {
        if (!loaded->has_value()) *loaded = game::EnemyDataBase::Load(kind.record);
        BuildTank<Tank>(root, **loaded, kind);
    };
}

vk::TemplateBuilder ShotTemplate(void (*build)(GameObject&)) {
    return [build](GameObject& root) {
        root.SetTag(game::ModelTag::BulletEnemy);
        build(root);
    };
}

}  // namespace

void RegisterTankTemplates(vk::Engine& engine) {
    using T = TankTemplates;
    // Paint, hull scale, barrels, muzzles per barrel, barrel length and radius, launcher.
    engine.RegisterTemplate(T::Gatlin, TankTemplate<game::EnemyManagerGatlin>(
                                           {"enemies/tank_gatlin", T::Tracer, {-8.0f, 20.0f},
                                            {{0.62f, 0.55f, 0.38f, 1.0f}, 1.0f, 1, 1, 1.5f, 0.16f, false}}));
    engine.RegisterTemplate(T::MG, TankTemplate<game::EnemyManagerMG>(
                                       {"enemies/tank_mg", T::Tracer, {-8.0f, 20.0f},
                                        {{0.40f, 0.45f, 0.32f, 1.0f}, 0.85f, 1, 1, 1.3f, 0.07f, false}}));
    engine.RegisterTemplate(T::Rifle, TankTemplate<game::EnemyManagerRifle>(
                                          {"enemies/tank_rifle", T::Tracer, {-8.0f, 20.0f},
                                           {{0.46f, 0.48f, 0.50f, 1.0f}, 0.95f, 1, 1, 2.4f, 0.08f, false}}));
    engine.RegisterTemplate(T::Apocalypse, TankTemplate<game::EnemyManagerApocalypse>(
                                               {"enemies/tank_apocalypse", T::Shell, {-8.0f, 20.0f},
                                                {{0.30f, 0.32f, 0.30f, 1.0f}, 1.3f, 2, 1, 2.2f, 0.13f, false}}));
    engine.RegisterTemplate(T::Rocket, TankTemplate<game::EnemyManagerRocket>(
                                           {"enemies/tank_rocket", T::Missile, {0.0f, 45.0f},
                                            {{0.55f, 0.38f, 0.30f, 1.0f}, 1.0f, 1, 4, 1.4f, 0.1f, true}}));
    engine.RegisterTemplate(T::Mortar, TankTemplate<game::EnemyManagerMortar>(
                                           {"enemies/tank_mortar", T::Shell, {0.0f, 60.0f},
                                            {{0.50f, 0.47f, 0.36f, 1.0f}, 0.9f, 1, 1, 0.9f, 0.2f, false}}));
    engine.RegisterTemplate(T::Tracer, ShotTemplate(tank_model::BuildTracer));
    engine.RegisterTemplate(T::Shell, ShotTemplate(tank_model::BuildShell));
    // Missile is the shot; T::Rocket above is the tank that fires it.
    engine.RegisterTemplate(T::Missile, ShotTemplate(tank_model::BuildRocket));
}

}  // namespace content
