/*
 * Builds weapon turrets and projectiles out of primitives and particle systems, in the colours of
 * mecha_model. BuildTurret turns a TurretStyle into a turret with a row of guns and returns their
 * parts in parallel lists. The projectile builders each put a visible body under the root and the
 * effects beside it, switched off before they return. Blast and BigBlast supply the explosions
 * that the grenade and the rocket have in common.
 */
#include "content/templates/weapon_models.h"

#include <memory>
#include <string>

#include "content/templates/mecha_models.h"
#include "content/templates/model_parts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Clips.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Constants.h"

namespace content::weapon_model {
namespace {

using game::ModelName;
using model::Burst;
using mecha_model::Colours;
using model::Node;
using model::Part;
using vk::GameObject;
using vk::PrimitiveType;

// A blast: a ball of fire, hidden until the projectile goes off.
void Blast(GameObject& root, const char* name, int count, float speed, float size) {
    GameObject& o = Node(name, root.transform(), {0.0f, 0.0f, 0.0f});
    vk::ParticleSystem& fire = Burst(o, Colours().fire, count, speed, 0.8f, size, true);
    fire.shape.type = vk::ParticleSystem::Shape::Type::Sphere;
    fire.shape.radius = 0.4f;
    // Negative gravity lets the fireball drift upward.
    fire.gravityModifier = -0.2f;
    o.SetActive(false);
}

// The big blast of the ultimate weapons: a wide ball and a column of fire.
void BigBlast(GameObject& root) {
    GameObject& o = Node(ModelName::PBulletFX_UltraExplosion, root.transform(), {0.0f, 0.0f, 0.0f});
    vk::ParticleSystem& ball = Burst(o, Colours().fire, 120, 14.0f, 1.4f, 2.2f, true);
    ball.shape.type = vk::ParticleSystem::Shape::Type::Sphere;
    ball.shape.radius = 1.5f;
    // The column hangs under the ball's object, so one switch hides or shows both. Turned -90
    // degrees about X, its forward axis points up; the positive gravity set below then slows the
    // climb.
    GameObject& column = Node("Column", o.transform(), {0.0f, 0.0f, 0.0f}, {-90.0f, 0.0f, 0.0f});
    vk::ParticleSystem& rise = Burst(column, Colours().flash, 60, 24.0f, 1.4f, 1.6f, true);
    rise.shape.angle = 8.0f;
    rise.gravityModifier = 0.3f;
    o.SetActive(false);
}

}  // namespace

TurretParts BuildTurret(GameObject& root, const TurretStyle& style) {
    const mecha_model::Palette& c = Colours();
    TurretParts parts;
    GameObject& turret = Node("Turret", root.transform(), {0.0f, 0.0f, 0.0f});
    parts.turret = &turret;
    Part("Turret Ring", turret.transform(), PrimitiveType::Cylinder, {0.0f, 0.05f, 0.0f},
         {style.housing.x * 1.1f, 0.05f, style.housing.x * 1.1f}, c.dark);
    // Adding half the height to 0.1 keeps the underside at 0.1, on top of the ring, whatever the
    // housing's height.
    Part("Housing", turret.transform(), PrimitiveType::Box, {0.0f, 0.1f + style.housing.y * 0.5f, -0.1f},
         style.housing, c.hull);
    // A small marking on the back of the housing; the top view stays the hull's colour.
    Part("Stripe", turret.transform(), PrimitiveType::Box,
         {0.0f, 0.1f + style.housing.y + 0.015f, -0.1f - style.housing.z * 0.3f},
         {style.housing.x * 0.7f, 0.03f, style.housing.z * 0.2f}, c.trim);

    auto controller = std::make_shared<vk::AnimatorController>();
    controller->AddState(0, "Rest");
    // The clip names its target "Barrel Model", so the node made in the loop below must keep that
    // name. One controller serves all the barrels, each of which has its own Animator.
    controller->AddState(0, "Recoil", vk::clips::Recoil("Recoil", "Barrel Model", style.recoil, 0.12f));
    const float gunY = 0.1f + style.housing.y * 0.5f;
    // Centres the row: 3 guns with a spacing of 0.5 start at -0.5 and go on at 0 and 0.5, and a
    // single gun sits at 0.
    const float first = -style.gunSpacing * float(style.guns - 1) * 0.5f;
    for (int i = 0; i < style.guns; ++i) {
        const std::string n = std::to_string(i + 1);
        GameObject& gun = Node("Gun " + n, turret.transform(), {first + style.gunSpacing * float(i), gunY, style.housing.z * 0.4f});
        GameObject& barrel = Node("Barrel", gun.transform(), {0.0f, 0.0f, 0.0f});
        // Recoil moves this inner node. The muzzle hangs from the barrel above it, so the point
        // where the flash appears stays still while the tube kicks back.
        GameObject& model = Node("Barrel Model", barrel.transform(), {0.0f, 0.0f, 0.0f});
        // Half the length is the tube's centre, which puts its rear end at the pivot. It is also
        // the cylinder's Y scale, as that primitive is two units tall; the box takes the full
        // length.
        const float half = style.barrelLength * 0.5f;
        if (style.boxBarrels)
            Part("Tube", model.transform(), PrimitiveType::Box, {0.0f, 0.0f, half},
                 {style.barrelWidth, style.barrelWidth, style.barrelLength}, c.dark);
        else
            Part("Tube", model.transform(), PrimitiveType::Cylinder, {0.0f, 0.0f, half},
                 {style.barrelWidth, half, style.barrelWidth}, c.dark, {90.0f, 0.0f, 0.0f});
        barrel.AddComponent<vk::Animator>().SetController(controller);
        GameObject& muzzle = Node("Muzzle", barrel.transform(), {0.0f, 0.0f, style.barrelLength + 0.05f});
        GameObject& flash = Node("Muzzle Flash", muzzle.transform(), {0.0f, 0.0f, 0.0f});
        // Flash size follows the barrel's width: a width of 0.12 gives particles of at most 0.3.
        vk::ParticleSystem& vfx = Burst(flash, c.flash, 8, 6.0f, 0.12f, style.barrelWidth * 2.5f, false);
        vfx.shape.angle = 15.0f;
        // Pushed together once per gun, so index i means the same gun in all four lists.
        parts.guns.push_back(&gun);
        parts.barrels.push_back(&barrel);
        parts.muzzles.push_back(&muzzle);
        parts.flashes.push_back(&vfx);
    }
    return parts;
}

void BuildGrenade(GameObject& root) {
    const mecha_model::Palette& c = Colours();
    GameObject& body = Node(ModelName::PBulletSelf, root.transform(), {0.0f, 0.0f, 0.0f});
    Part("Shell", body.transform(), PrimitiveType::Sphere, {0.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.38f}, c.dark);
    Part("Band", body.transform(), PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {0.31f, 0.04f, 0.31f}, c.trim,
         {90.0f, 0.0f, 0.0f});
    // Both explosions are built hidden as separate objects, so either can be switched on without
    // the other.
    Blast(root, ModelName::PBulletFX_Explosion, 50, 8.0f, 1.1f);
    BigBlast(root);
}

void BuildSmallBullet(GameObject& root, float length) {
    const mecha_model::Palette& c = Colours();
    Part(ModelName::PBulletSelf, root.transform(), PrimitiveType::Capsule, {0.0f, 0.0f, 0.0f},
         {0.07f, length * 0.5f, 0.07f}, c.shell, {90.0f, 0.0f, 0.0f});
    // A sibling of the bullet's body, so the body can be hidden while the sparks play.
    GameObject& hit = Node(ModelName::PBulletFX_Hit, root.transform(), {0.0f, 0.0f, 0.0f});
    vk::ParticleSystem& sparks = Burst(hit, c.flash, 10, 5.0f, 0.25f, 0.2f, true);
    sparks.shape.type = vk::ParticleSystem::Shape::Type::Sphere;
    sparks.shape.radius = 0.1f;
    sparks.gravityModifier = 0.5f;
    hit.SetActive(false);
}

void BuildRocket(GameObject& root) {
    const mecha_model::Palette& c = Colours();
    GameObject& body = Node(ModelName::PBulletSelf, root.transform(), {0.0f, 0.0f, 0.0f});
    Part("Tube", body.transform(), PrimitiveType::Capsule, {0.0f, 0.0f, 0.0f}, {0.13f, 0.28f, 0.13f}, c.hull,
         {90.0f, 0.0f, 0.0f});
    Part("Nose", body.transform(), PrimitiveType::Cone, {0.0f, 0.0f, 0.3f}, {0.13f, 0.12f, 0.13f}, c.trim,
         {90.0f, 0.0f, 0.0f});
    Part("Fins", body.transform(), PrimitiveType::Box, {0.0f, 0.0f, -0.22f}, {0.3f, 0.02f, 0.1f}, c.dark);
    Part("Fins Upright", body.transform(), PrimitiveType::Box, {0.0f, 0.0f, -0.22f}, {0.02f, 0.3f, 0.1f}, c.dark);

    GameObject& flames = Node(ModelName::PBulletFX_Flame, root.transform(), {0.0f, 0.0f, -0.35f}, {0.0f, 180.0f, 0.0f});
    // A looping stream that runs for as long as the flames are switched on. At 60 particles a
    // second, each living 0.35 seconds at the longest, up to about 21 are alive at once.
    auto& trail = flames.AddComponent<vk::ParticleSystem>();
    trail.loop = true;
    trail.duration = 1.0f;
    trail.startLifetime = vk::MinMax(0.2f, 0.35f);
    trail.startSpeed = vk::MinMax(2.0f, 4.0f);
    trail.startSize = vk::MinMax(0.2f, 0.35f);
    trail.emission.rateOverTime = 60.0f;
    trail.shape.angle = 10.0f;
    trail.sizeOverLifetime.enabled = true;
    trail.colorOverLifetime.enabled = true;
    trail.material = c.fire;
    flames.SetActive(false);

    Blast(root, ModelName::PBulletFX_Explosion, 60, 9.0f, 1.3f);
    BigBlast(root);
}

}  // namespace content::weapon_model
