/*
 * Makes allied figures by running the shared soldier and tank builders with other colours and then
 * attaching extra parts to the result. Rings and launcher tubes each use one cached material. Both
 * build functions hand back what the templates need to connect weapons: a muzzle object, or the
 * tank's parts.
 */
#include "content/templates/allies_models.h"

#include <memory>
#include <string>

#include "content/templates/model_parts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SharedCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::ally_model {

using model::Node;
using model::Part;

namespace {

using vk::GameObject;
using vk::PrimitiveType;

const glm::vec4 kHelmet{0.16f, 0.30f, 0.52f, 1.0f};
const glm::vec4 kTankPaint{0.30f, 0.42f, 0.58f, 1.0f};

// Every ring uses this one material, so changing it through one unit would recolour them all.
// Unlit shading keeps the blue the same in sun and shadow.
std::shared_ptr<vk::Material> RingMaterial() {
    static vk::SharedCache<std::shared_ptr<vk::Material>> m([] {
        auto made = vk::Material::Make({0.25f, 0.6f, 1.0f, 1.0f}, vk::Shading::Unlit);
        made->emission = {0.1f, 0.35f, 0.8f};
        return made;
    });
    return m.Get();
}

std::shared_ptr<vk::Material> LauncherMaterial() {
    static vk::SharedCache<std::shared_ptr<vk::Material>> m([] { return vk::Material::Make({0.24f, 0.30f, 0.22f, 1.0f}); });
    return m.Get();
}

// Takes a radius, but the scale is a width: 0.55 becomes 1.1. The slight lift keeps the disc out
// of the ground plane.
void AddRing(vk::Transform& parent, float radius) {
    Part("Ally Ring", parent, PrimitiveType::Cylinder, {0.0f, 0.03f, 0.0f}, {radius * 2.0f, 0.02f, radius * 2.0f},
         RingMaterial(), glm::vec3(0.0f), false);
}

}  // namespace

GameObject& BuildSoldier(GameObject& root, SoldierKind kind) {
    enemy_model::SoldierLook look;
    look.helmet = kHelmet;
    // Only the sniper changes the gun length; the other kinds keep the default of SoldierLook.
    switch (kind) {
        case SoldierKind::Rifle: look.uniform = {0.28f, 0.40f, 0.30f, 1.0f}; break;
        case SoldierKind::Rocket: look.uniform = {0.34f, 0.38f, 0.26f, 1.0f}; break;
        case SoldierKind::Sniper:
            look.uniform = {0.24f, 0.32f, 0.36f, 1.0f};
            look.gunLength = 1.1f;
            break;
    }
    GameObject& muzzle = enemy_model::BuildSoldier(root, look);
    AddRing(root.transform(), 0.55f);
    if (kind != SoldierKind::Rocket) return muzzle;

    // The launcher rides on the right shoulder, pointing forward.
    vk::Transform* body = root.transform().Find("Model/Body");
    vk::Transform& holder = body ? *body : root.transform();
    Part("Launcher", holder, PrimitiveType::Cylinder, {0.3f, 1.62f, 0.1f}, {0.16f, 0.45f, 0.16f},
                            LauncherMaterial(), {90.0f, 0.0f, 0.0f}, false);
    // The muzzle is a child of the holder, not of the tube, so the tube's scale and 90-degree turn
    // don't affect its offset or direction. It lies 0.5 ahead of the tube's centre.
    GameObject& mouth = GameObject::Create("Launcher Muzzle", &holder);
    mouth.transform().SetLocalPosition({0.3f, 1.62f, 0.6f});
    return mouth;
}

tank_model::TankParts BuildTank(GameObject& root, tank_model::TankLook look) {
    // The look was passed by value, so this leaves the caller's copy unchanged.
    look.paint = kTankPaint;
    tank_model::TankParts parts = tank_model::BuildTank(root, look);
    AddRing(parts.alive->transform(), 1.6f * look.scale);
    return parts;
}

}  // namespace content::ally_model
