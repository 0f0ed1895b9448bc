/*
 * Wraps the models of pick-ups and houses in templates that add their physics and pick-up
 * component. Registration gives the engine closures holding their own settings, and a closure
 * fills in the root object it is called with. For houses the model comes first, because the
 * colliders are sized from the boxes it returns.
 */
#include "content/templates/field.h"

#include "content/templates/field_looks.h"
#include "content/templates/field_models.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/run/UpgradeObjects.h"

namespace content {
namespace {

using vk::GameObject;

// A pick-up: a trigger on the layer the weapons' ray casts skip, and its model.
vk::TemplateBuilder PickUp(game::UpgradeObjectType type, void (*look)(GameObject&)) {
    return [type, look](GameObject& root) {
        root.SetLayer(vk::Physics::kIgnoreRaycastLayer);
        auto& pick = root.AddComponent<game::UpgradeObjects>();
        pick.type = type;
        pick.RotateSpeed = kPickUpSpin;
        auto& trigger = root.AddComponent<vk::SphereCollider>();
        // Raised by half the radius, the sphere spans from 0.75 below the root to 2.25 above it
        // and still reaches about 1.3 to each side at ground level.
        trigger.SetCenter({0.0f, kPickUpRadius * 0.5f, 0.0f});
        trigger.SetRadius(kPickUpRadius);
        trigger.SetTrigger(true);
        look(root);
    };
}

// The blocks of a house, each a fixed (kinematic) body until something knocks it loose.
vk::TemplateBuilder Fragments(const field_model::HouseLook& look) {
    // The look is copied into the closure, which may run long after the caller's reference has
    // gone.
    return [look](GameObject& root) {
        for (const field_model::Fragment& f : field_model::BuildHouseFragments(root, look)) {
            auto& box = f.object->AddComponent<vk::BoxCollider>();
            box.SetCenter(f.centre);
            box.SetSize(f.size);
            auto& body = f.object->AddComponent<vk::Rigidbody>();
            // The mass is per block: a small house has 3 * 2 * 3 = 18 blocks and weighs 36, a
            // large one 24 blocks and 48.
            body.SetMass(kFragmentMass);
            body.SetKinematic(true);
        }
    };
}

}  // namespace

void RegisterFieldObjectTemplates(vk::Engine& engine) {
    engine.RegisterTemplate(FieldTemplates::PickUpHeart, PickUp(game::UpgradeObjectType::Heart, field_model::BuildHeart));
    engine.RegisterTemplate(FieldTemplates::PickUpLevel,
                            PickUp(game::UpgradeObjectType::Upgrade, field_model::BuildLevelUp));
    engine.RegisterTemplate(FieldTemplates::PickUpShield,
                            PickUp(game::UpgradeObjectType::Sheild, field_model::BuildShield));
    engine.RegisterTemplate(FieldTemplates::HouseSmallFrags, Fragments(kHouseSmall));
    engine.RegisterTemplate(FieldTemplates::HouseLargeFrags, Fragments(kHouseLarge));
}

}  // namespace content
