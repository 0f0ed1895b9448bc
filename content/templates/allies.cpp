/*
 * Registers the templates of the allied soldiers, the allied tanks and the shots they fire. Each
 * unit registration yields a builder that keeps a copy of its kind's data and a cache for its stat
 * record. When run on a root object, the builder adds body and model first, then the unit
 * component, and finally fills that component from the cache and the model's parts. Units know
 * their shot by template name only.
 */
#include "content/templates/allies.h"

#include <memory>
#include <optional>
#include <string>

#include "content/templates/allies_models.h"
#include "content/templates/enemies.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/allies/SFHuman.h"
#include "game/allies/SFTank.h"
#include "game/core/Constants.h"
#include "game/core/StatRecords.h"

namespace content {
namespace {

using game::SupportingForceType;
using vk::GameObject;

// Both unit builders add a child of this name: at height 1.1 on a soldier, on top of the hull on a
// tank.
constexpr const char* kHitTransform = "HitTransform";
// Physics can push a unit along x and z but neither lift nor tip it, which is also why the bodies
// do without gravity.
constexpr vk::RigidbodyConstraints kUprightOnGround =
    vk::RigidbodyConstraints::FreezePositionY | vk::RigidbodyConstraints::FreezeRotation;

// A kind's stat record, read when the first unit of the kind is made and kept for the rest. A
// missing or broken record (logged by the loader) leaves the unit to load it itself, which logs.
struct RecordCache {
    // Kept apart from the record so that "not read yet" differs from "read, but nothing usable":
    // both leave the record empty.
    bool read = false;
    std::optional<game::SupportingForceDataBase> record;
};
using CachedRecord = std::shared_ptr<RecordCache>;

// Expects a unit that was just added. The record name is set whether or not the cache holds a
// record, because a unit without data needs it to load its own.
void Configure(game::SupportingForceBase& unit, SupportingForceType type, const char* record,
               const CachedRecord& cache, const char* bullet) {
    if (!cache->read) {
        cache->record = game::SupportingForceDataBase::Load(record);
        // Set even when the load gave nothing, so later units of the kind do not read a broken
        // record here again.
        cache->read = true;
    }
    unit.thisSFType = type;
    unit.SFDataName = record;
    if (cache->record) {
        unit.SFData = *cache->record;
        unit.SFDataLoaded = true;
    }
    unit.PFBullet = bullet;
}

// What differs between soldier kinds. It shares its name with the models' enum, so the enum has to
// be written with its namespace in here.
struct SoldierKind {
    SupportingForceType type;
    const char* record;
    const char* bullet;
    ally_model::SoldierKind look;
};

// The cache is made once per call, so once per registered kind, and copies of the builder share it
// through the pointer. The kind is captured by value because the argument is a temporary that is
// gone by the time the builder runs.
template <class Unit>
vk::TemplateBuilder SoldierTemplate(const SoldierKind& kind) {
    auto cache = std::make_shared<RecordCache>();
    return [kind, cache](GameObject& root) {
        auto& capsule = root.AddComponent<vk::CapsuleCollider>();
        // Half of the 1.9 height, so the capsule's lower end touches the root's origin at the
        // feet. Change the two together.
        capsule.SetCenter({0.0f, 0.95f, 0.0f});
        capsule.SetRadius(0.35f);
        capsule.SetHeight(1.9f);
        auto& rb = root.AddComponent<vk::Rigidbody>();
        rb.SetMass(1.0f);
        rb.SetUseGravity(false);
        rb.SetConstraints(kUprightOnGround);
        rb.SetSeparationGroup(kSoldierSeparationGroup);
        auto& animator = root.AddComponent<vk::Animator>();
        animator.SetController(enemy_model::SoldierController());
        // Enemy soldiers pass their look's scale here; allied soldiers come in one size, so it is
        // 1.
        enemy_model::CullOffScreen(animator, 1.0f);
        GameObject& muzzle = ally_model::BuildSoldier(root, kind.look);
        GameObject::Create(kHitTransform, &root.transform()).transform().SetLocalPosition({0.0f, 1.1f, 0.0f});

        // Added once the collider, body, animator and children are in place. Its fields are filled
        // only after the component exists.
        auto& unit = root.AddComponent<Unit>();
        Configure(unit, kind.type, kind.record, cache, kind.bullet);
        unit.Muzzle = {muzzle.transform()};
    };
}

struct TankKind {
    SupportingForceType type;
    const char* record;
    const char* bullet;
    tank_model::TankLook look;
};

// Works like the soldier template, with its own cache per kind, but the model has to be built
// first: the collider, the hit point and the unit's references are all taken from the returned
// parts.
template <class Unit>
vk::TemplateBuilder TankTemplate(const TankKind& kind) {
    auto cache = std::make_shared<RecordCache>();
    return [kind, cache](GameObject& root) {
        tank_model::TankParts parts = ally_model::BuildTank(root, kind.look);
        // Enemies look for the unit on the collider they hit, so the hull's box sits on the root.
        auto& box = root.AddComponent<vk::BoxCollider>();
        box.SetCenter(parts.hullCenter);
        box.SetSize(parts.hullSize);
        auto& rb = root.AddComponent<vk::Rigidbody>();
        // From 25.5 at scale 0.85 to 36 at scale 1.2, against 1 for a soldier, so soldiers barely
        // shift a tank when they bump into it.
        rb.SetMass(30.0f * kind.look.scale);
        rb.SetUseGravity(false);
        rb.SetConstraints(kUprightOnGround);
        // The middle of the hull's top face: a hull centred at y 0.6 and 0.8 high puts it at 1.0.
        GameObject::Create(kHitTransform, &root.transform())
            .transform()
            .SetLocalPosition({parts.hullCenter.x, parts.hullCenter.y + parts.hullSize.y * 0.5f, parts.hullCenter.z});

        auto& unit = root.AddComponent<Unit>();
        Configure(unit, kind.type, kind.record, cache, kind.bullet);
        unit.WeaponSupport = parts.turret->transform();
        unit.Body = parts.body->transform();
        unit.AliveGO = parts.alive;
        unit.DeadGO = parts.dead;
        // Both lists keep the model's order and take as many entries as the model made, so a look
        // with more barrels needs no change here.
        for (GameObject* m : parts.muzzles) unit.Muzzle.emplace_back(m->transform());
        for (vk::ParticleSystem* f : parts.flashes) unit.FireFX.emplace_back(f);
    };
}

// Adds nothing beyond what the given function builds, and needs no cache since a shot has no stat
// record here.
vk::TemplateBuilder ShotTemplate(void (*build)(GameObject&)) {
    return [build](GameObject& root) { build(root); };
}

}  // namespace

void RegisterAllyTemplates(vk::Engine& engine) {
    using T = AllyTemplates;
    using S = SupportingForceType;
    using L = ally_model::SoldierKind;
    // The component class, type, record and look must all belong to the same kind; the compiler
    // does not catch a mix-up between them.
    engine.RegisterTemplate(T::HumanRifle,
                            SoldierTemplate<game::SFHuman_Rifle>({S::HumanRifle, "allies/HumanRifle", T::Tracer, L::Rifle}));
    engine.RegisterTemplate(T::HumanRocket, SoldierTemplate<game::SFHuman_Rocket>(
                                                {S::HumanRocket, "allies/HumanRocket", T::Rocket, L::Rocket}));
    engine.RegisterTemplate(T::HumanSniping, SoldierTemplate<game::SFHuman_Sniping>(
                                                 {S::HumanSniping, "allies/HumanSniping", T::Tracer, L::Sniper}));
    // Hull scale, barrels, muzzles per barrel, barrel length and radius, launcher (the paint is the allies').
    engine.RegisterTemplate(T::TankMG, TankTemplate<game::SFTank_Shoot>(
                                           {S::TankMG, "allies/TankMG", T::Tracer, {{}, 0.85f, 1, 1, 1.3f, 0.07f, false}}));
    // Same component class as TankMG; the type, record and look make the difference, such as a
    // barrel of 2.6 instead of 1.3.
    engine.RegisterTemplate(T::TankSniping,
                            TankTemplate<game::SFTank_Shoot>({S::TankSniping, "allies/TankSniping", T::Tracer,
                                                              {{}, 0.95f, 1, 1, 2.6f, 0.08f, false}}));
    engine.RegisterTemplate(T::TankGatlin, TankTemplate<game::SFTank_Gatlin>({S::TankGatlin, "allies/TankGatlin", T::Tracer,
                                                                              {{}, 1.0f, 1, 1, 1.5f, 0.16f, false}}));
    engine.RegisterTemplate(T::TankRocket, TankTemplate<game::SFTank_Rocket>({S::TankRocket, "allies/TankRocket", T::Rocket,
                                                                              {{}, 1.0f, 1, 3, 1.4f, 0.1f, true}}));
    engine.RegisterTemplate(T::TankTwinBarrel,
                            TankTemplate<game::SFTank_MainTank>({S::TankTwinBarrel, "allies/TankTwinBarrel", T::Shell,
                                                                 {{}, 1.2f, 2, 1, 2.2f, 0.12f, false}}));
    // These may come after the units that use them, because a unit's builder merely stores the
    // name.
    engine.RegisterTemplate(T::Tracer, ShotTemplate(tank_model::BuildTracer));
    engine.RegisterTemplate(T::Shell, ShotTemplate(tank_model::BuildShell));
    engine.RegisterTemplate(T::Rocket, ShotTemplate(tank_model::BuildRocket));
}

}  // namespace content
