/*
 * Builds the tanks and their shots from primitives and reports the pieces a template needs through
 * TankParts. BuildTank runs the steps in a fixed order: the hull sets the measurements and the
 * mount, the turret adds barrels, muzzles and flashes, and the wreck goes under a second, inactive
 * node. Living tank and wreck are thus siblings under the root, and switching the two nodes swaps
 * them. Hull, turret and wreck multiply their measurements by the look's scale themselves, as no
 * node is scaled as a whole; the shots have one fixed size. AddHullCollider reads the measurements
 * afterwards.
 */
#include "content/templates/tanks_models.h"

#include <memory>
#include <string>
#include <utility>

#include "content/templates/model_parts.h"
#include "engine/core/GameObject.h"
#include "engine/core/SharedCache.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Constants.h"

namespace content::tank_model {

using model::Burst;
using model::Node;
using model::Part;
using model::SharedMaterial;

namespace {

using game::ModelName;
using vk::GameObject;
using vk::PrimitiveType;
using vk::Transform;

// The blend mode is a parameter because muzzle flash and fire add their light to what is behind
// them, while tracer, shell and spark are opaque.
std::shared_ptr<vk::Material> Glowing(const glm::vec4& colour, const glm::vec3& emission,
                                      vk::BlendMode blend = vk::BlendMode::Opaque) {
    auto m = vk::Material::Make(colour, vk::Shading::Unlit);
    m->emission = emission;
    m->blend = blend;
    return m;
}

struct Palette {
    std::shared_ptr<vk::Material> track = vk::Material::Make({0.14f, 0.13f, 0.12f, 1.0f});
    std::shared_ptr<vk::Material> steel = vk::Material::Make({0.22f, 0.23f, 0.24f, 1.0f});
    std::shared_ptr<vk::Material> charred = vk::Material::Make({0.10f, 0.09f, 0.08f, 1.0f});
    std::shared_ptr<vk::Material> rust = vk::Material::Make({0.30f, 0.17f, 0.10f, 1.0f});
    std::shared_ptr<vk::Material> tracer = Glowing({1.0f, 0.4f, 0.2f, 1.0f}, {1.0f, 0.35f, 0.1f});
    std::shared_ptr<vk::Material> shell = Glowing({1.0f, 0.6f, 0.25f, 1.0f}, {1.0f, 0.45f, 0.1f});
    std::shared_ptr<vk::Material> rocket = vk::Material::Make({0.75f, 0.74f, 0.70f, 1.0f});
    std::shared_ptr<vk::Material> spark = Glowing({1.0f, 0.75f, 0.3f, 1.0f}, {0.0f, 0.0f, 0.0f});
    std::shared_ptr<vk::Material> flash = Glowing({1.0f, 0.8f, 0.35f, 1.0f}, {0.0f, 0.0f, 0.0f}, vk::BlendMode::Additive);
    std::shared_ptr<vk::Material> fire = Glowing({1.0f, 0.45f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f}, vk::BlendMode::Additive);
    // Made in a lambda because the blend mode is set after Make; without Transparent the alpha of
    // 0.6 would not let the background through.
    std::shared_ptr<vk::Material> smoke = [] {
        auto m = vk::Material::Make({0.25f, 0.24f, 0.23f, 0.6f}, vk::Shading::Unlit);
        m->blend = vk::BlendMode::Transparent;
        return m;
    }();
};

// The palette is made no earlier than the first call, not during static initialisation, and the
// returned reference is used only while a model is being built.
const Palette& Colours() {
    static vk::SharedCache<Palette> palette;
    return palette.Get();
}

// A steady stream (smoke of the wreck, a rocket's exhaust).
vk::ParticleSystem& Stream(GameObject& o, const std::shared_ptr<vk::Material>& material, float rate, float speed,
                           float lifetime, float size) {
    auto& ps = o.AddComponent<vk::ParticleSystem>();
    ps.duration = 1.0f;
    ps.loop = true;
    // The given lifetime, speed and size are upper limits; particles vary below them so that the
    // stream looks uneven.
    ps.startLifetime = vk::MinMax(lifetime * 0.7f, lifetime);
    ps.startSpeed = vk::MinMax(speed * 0.6f, speed);
    ps.startSize = vk::MinMax(size * 0.7f, size);
    // Rate times lifetime is the number alive at once in a steady stream, and 8 are spare. The
    // wreck's smoke needs 8 * 2.5 = 20 and gets 28; a rocket's exhaust needs 10 and gets 18. A
    // lower limit would leave gaps in the stream.
    ps.maxParticles = int(rate * lifetime) + 8;
    ps.emission.rateOverTime = rate;
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.start = 0.6f;
    ps.sizeOverLifetime.end = 1.4f;
    ps.colorOverLifetime.enabled = true;
    ps.material = material;
    return ps;
}

void BuildHull(Transform& body, const TankLook& look, TankParts& parts) {
    const Palette& c = Colours();
    const float s = look.scale;
    auto paint = SharedMaterial(look.paint);
    // These measurements are already scaled, so readers of TankParts must not apply the scale
    // again.
    parts.hullCenter = glm::vec3(0.0f, 0.75f, 0.0f) * s;
    parts.hullSize = glm::vec3(2.6f, 1.1f, 3.6f) * s;
    // Taken from the track boxes below: centres at 1.1 to each side plus half a width of 0.25 make
    // 2.7 across, and their length is 3.7. Change them together, or the collider no longer fits
    // the tracks.
    parts.tracks = glm::vec2(2.7f, 3.7f) * s;
    Part("Hull", body, PrimitiveType::Box, glm::vec3(0.0f, 0.8f, 0.0f) * s, glm::vec3(2.0f, 0.7f, 3.4f) * s, paint);
    Part("Glacis", body, PrimitiveType::Box, glm::vec3(0.0f, 0.72f, 1.75f) * s, glm::vec3(1.9f, 0.45f, 0.5f) * s,
         paint, {30.0f, 0.0f, 0.0f});
    Part("Engine Deck", body, PrimitiveType::Box, glm::vec3(0.0f, 1.2f, -1.2f) * s, glm::vec3(1.6f, 0.12f, 0.9f) * s,
         c.steel);
    for (int side : {-1, 1}) {
        const float x = 1.1f * float(side);
        Part(side < 0 ? "Left Track" : "Right Track", body, PrimitiveType::Box, glm::vec3(x, 0.45f, 0.0f) * s,
             glm::vec3(0.5f, 0.55f, 3.7f) * s, c.track);
        Part(side < 0 ? "Left Fender" : "Right Fender", body, PrimitiveType::Box, glm::vec3(x, 0.78f, 0.0f) * s,
             glm::vec3(0.56f, 0.08f, 3.8f) * s, paint);
    }
    // Same offset as the Turret node in BuildTurret; if one moves without the other, the turret
    // starts off its mount.
    parts.mount = &Node("Turret Mount", body, glm::vec3(0.0f, 1.15f, -0.1f) * s);
}

// Everything is laid out along +Z from the barrel's node, so pitching that node carries the
// muzzles with it. A launcher adds muzzlesPerBarrel muzzles, a plain gun one.
void BuildGun(GameObject& barrel, const TankLook& look, const std::shared_ptr<vk::Material>& paint, TankParts& parts) {
    const Palette& c = Colours();
    const float s = look.scale;
    const float length = look.barrelLength * s;
    Transform& bt = barrel.transform();
    if (look.launcher) {
        // A box of tubes; the muzzles sit in a grid on its front face.
        const int columns = look.muzzlesPerBarrel > 1 ? 2 : 1;
        // Rounds up, so an odd muzzle gets a row of its own: 3 muzzles in 2 columns give (3 + 1) /
        // 2 = 2 rows, the same as 4.
        const int rows = (look.muzzlesPerBarrel + columns - 1) / columns;
        // The box grows with the grid: 2 by 2 tubes at scale 1 give 1.05 wide and 0.95 high, with
        // the depth fixed at 1.4.
        const glm::vec3 box = glm::vec3(0.45f * float(columns) + 0.15f, 0.4f * float(rows) + 0.15f, 1.4f) * s;
        Part("Launcher", bt, PrimitiveType::Box, {0.0f, 0.0f, box.z * 0.5f}, box, paint);
        for (int i = 0; i < look.muzzlesPerBarrel; ++i) {
            // Centres the grid on the barrel's axis and fills it row by row from the bottom left.
            // For 4 muzzles at scale 1, muzzle 0 is at (-0.225, -0.2) and muzzle 3 at (0.225,
            // 0.2); a single column gives x = 0.
            const float x = (float(i % columns) - float(columns - 1) * 0.5f) * 0.45f * s;
            const float y = (float(i / columns) - float(rows - 1) * 0.5f) * 0.4f * s;
            // A thin disc set slightly ahead of the front face, so that the dark opening shows on
            // the painted box.
            Part("Tube " + std::to_string(i), bt, PrimitiveType::Cylinder, {x, y, box.z + 0.01f},
                 glm::vec3(0.3f, 0.02f, 0.3f) * s, c.track, {90.0f, 0.0f, 0.0f});
            parts.muzzles.push_back(&Node("Muzzle " + std::to_string(i), bt, {x, y, box.z + 0.1f}));
        }
        return;
    }
    // Radius and length are scaled here once; the parts below use r and length as they are.
    const float r = look.barrelRadius * s;
    Part("Tube", bt, PrimitiveType::Cylinder, {0.0f, 0.0f, length * 0.5f}, {r * 2.0f, length * 0.5f, r * 2.0f}, c.steel,
         {90.0f, 0.0f, 0.0f});
    Part("Mantlet", bt, PrimitiveType::Box, {0.0f, 0.0f, 0.05f * s}, glm::vec3(0.4f, 0.35f, 0.3f) * s, paint);
    Part("Brake", bt, PrimitiveType::Box, {0.0f, 0.0f, length}, {r * 3.0f, r * 3.0f, 0.25f * s}, c.steel);
    // Beyond the brake, which reaches 0.125 past the barrel's end, so shots and flash start in the
    // open. A length of 2.4 at scale 0.95 gives 2.28, and the muzzle sits at 2.4225.
    parts.muzzles.push_back(&Node("Muzzle", bt, {0.0f, 0.0f, length + 0.15f * s}));
}

void BuildTurret(const TankLook& look, TankParts& parts) {
    const Palette& c = Colours();
    const float s = look.scale;
    auto paint = SharedMaterial(look.paint);
    // Needs parts.alive. The turret hangs on that node, beside the body and not under it, so hull
    // turns don't reach it through the hierarchy.
    GameObject& turret = Node("Turret", parts.alive->transform(), glm::vec3(0.0f, 1.15f, -0.1f) * s);
    parts.turret = &turret;
    Transform& tt = turret.transform();
    Part("Ring", tt, PrimitiveType::Cylinder, glm::vec3(0.0f, 0.05f, 0.0f) * s, glm::vec3(1.5f, 0.05f, 1.5f) * s,
         c.steel);
    Part("Housing", tt, PrimitiveType::Box, glm::vec3(0.0f, 0.35f, -0.1f) * s, glm::vec3(1.5f, 0.55f, 1.7f) * s, paint);
    Part("Hatch", tt, PrimitiveType::Cylinder, glm::vec3(0.35f, 0.66f, -0.4f) * s, glm::vec3(0.45f, 0.05f, 0.45f) * s,
         c.steel);
    const float spacing = 0.55f * s;
    for (int i = 0; i < look.barrels; ++i) {
        // Spreads the barrels evenly about the middle: one barrel gets x = 0, two at scale 1.3 get
        // -0.3575 and 0.3575.
        const float x = (float(i) - float(look.barrels - 1) * 0.5f) * spacing;
        GameObject& barrel = Node("Barrel " + std::to_string(i), tt, glm::vec3(x, 0.38f * s, 0.75f * s));
        parts.barrels.push_back(&barrel);
        BuildGun(barrel, look, paint, parts);
    }
    // Runs after all barrels are done, so the flashes come out in the order of the muzzles, one
    // for each. They don't play on awake, since their nodes are active from the start and would
    // otherwise fire with no shot.
    for (GameObject* muzzle : parts.muzzles) {
        GameObject& flash = Node("Muzzle Flash", muzzle->transform(), glm::vec3(0.0f));
        vk::ParticleSystem& ps = Burst(flash, c.flash, 10, 6.0f, 0.15f, 0.4f * s, false);
        ps.shape.angle = 16.0f;
        parts.flashes.push_back(&ps);
    }
}

// Needs parts.dead. The uneven tilts of hull, turret and barrel are fixed poses that make it look
// broken; nothing here is added to parts for later use.
void BuildWreck(const TankLook& look, TankParts& parts) {
    const Palette& c = Colours();
    const float s = look.scale;
    Transform& wt = parts.dead->transform();
    Part("Burnt Hull", wt, PrimitiveType::Box, glm::vec3(0.0f, 0.55f, 0.0f) * s, glm::vec3(2.5f, 0.75f, 3.5f) * s,
         c.charred, {0.0f, 0.0f, 4.0f});
    Part("Burnt Turret", wt, PrimitiveType::Box, glm::vec3(0.3f, 1.15f, -0.3f) * s, glm::vec3(1.4f, 0.5f, 1.5f) * s,
         c.rust, {8.0f, 25.0f, -12.0f});
    Part("Bent Barrel", wt, PrimitiveType::Cylinder, glm::vec3(0.6f, 1.0f, 0.9f) * s, glm::vec3(0.18f, 0.7f, 0.18f) * s,
         c.charred, {110.0f, 25.0f, 0.0f});
    // Particles leave along the node's +Z, so the turn of -90 degrees about X sends the smoke
    // straight up.
    GameObject& smoke = Node("Smoke", wt, glm::vec3(0.0f, 1.4f, 0.0f) * s, {-90.0f, 0.0f, 0.0f});
    vk::ParticleSystem& ps = Stream(smoke, c.smoke, 8.0f, 1.5f, 2.5f, 1.2f * s);
    ps.shape.angle = 12.0f;
    ps.shape.radius = 0.4f * s;
}

}  // namespace

// Call it after BuildTank, which fills the measurements; on empty parts there is no track size to
// work from. The collider goes on the object passed in, and its centre is in that object's space.
void AddHullCollider(GameObject& o, const TankParts& parts) {
    // A little wider than the tracks, and reaching a sixth of its width past each end of them, so
    // that its round ends cover the tracks' corners; its bottom on the ground, like a soldier's.
    const float radius = 0.52f * parts.tracks.x;
    auto& capsule = o.AddComponent<vk::CapsuleCollider>();
    capsule.SetDirection(vk::CapsuleDirection::Z);
    capsule.SetRadius(radius);
    // A third of the width is split between the two ends. Tracks of 2.7 by 3.7 give a radius of
    // 1.404 and a height of 3.7 + 0.9 = 4.6, which is 0.45 more at each end.
    capsule.SetHeight(parts.tracks.y + parts.tracks.x / 3.0f);
    // The centre is one radius up, not at hullCenter.y, which puts the bottom at y 0 for any
    // scale.
    capsule.SetCenter({parts.hullCenter.x, radius, parts.hullCenter.z});
}

// The order matters: BuildHull needs the body, BuildTurret the alive node and BuildWreck the dead
// one. The returned pointers refer to objects under root and don't own them.
TankParts BuildTank(GameObject& root, const TankLook& look) {
    TankParts parts;
    parts.alive = &Node("Alive Tank", root.transform(), glm::vec3(0.0f));
    parts.body = &Node("Body", parts.alive->transform(), glm::vec3(0.0f));
    BuildHull(parts.body->transform(), look, parts);
    BuildTurret(look, parts);
    parts.dead = &Node("Dead Tank", root.transform(), glm::vec3(0.0f));
    BuildWreck(look, parts);
    // Switched off last, when the wreck is complete, so a new tank shows only its living half.
    parts.dead->SetActive(false);
    return parts;
}

void BuildTracer(GameObject& root) {
    const Palette& c = Colours();
    Part(ModelName::EBulletSelf, root.transform(), PrimitiveType::Capsule, glm::vec3(0.0f), {0.08f, 0.25f, 0.08f},
         c.tracer, {90.0f, 0.0f, 0.0f});
    // Carries the same name as the hit node of the soldiers' bullet, so one lookup by name finds
    // either.
    GameObject& hit = Node(ModelName::PBulletFX_Hit, root.transform(), glm::vec3(0.0f));
    // Set to play on awake under a node that is switched off below, so switching the node on is
    // what starts the sparks.
    vk::ParticleSystem& sparks = Burst(hit, c.spark, 10, 5.0f, 0.3f, 0.14f, true);
    sparks.shape.type = vk::ParticleSystem::Shape::Type::Sphere;
    sparks.shape.radius = 0.05f;
    hit.SetActive(false);
}

void BuildShell(GameObject& root) {
    const Palette& c = Colours();
    Part(ModelName::EBulletSelf, root.transform(), PrimitiveType::Capsule, glm::vec3(0.0f), {0.2f, 0.3f, 0.2f},
         c.shell, {90.0f, 0.0f, 0.0f});
    GameObject& blast = Node(ModelName::EBulletFX_Explosion, root.transform(), glm::vec3(0.0f));
    vk::ParticleSystem& fire = Burst(blast, c.fire, 36, 6.0f, 0.7f, 1.0f, true);
    fire.shape.type = vk::ParticleSystem::Shape::Type::Sphere;
    fire.shape.radius = 0.5f;
    // Negative gravity makes the fire drift upwards as it burns out.
    fire.gravityModifier = -0.2f;
    blast.SetActive(false);
}

void BuildRocket(GameObject& root) {
    const Palette& c = Colours();
    // Airframe and nose share this node, so hiding it takes away the whole rocket while the blast,
    // its sibling, can still show.
    GameObject& self = Node(ModelName::EBulletSelf, root.transform(), glm::vec3(0.0f));
    Part("Airframe", self.transform(), PrimitiveType::Cylinder, glm::vec3(0.0f), {0.18f, 0.4f, 0.18f}, c.rocket,
         {90.0f, 0.0f, 0.0f});
    Part("Nose", self.transform(), PrimitiveType::Cone, {0.0f, 0.0f, 0.4f}, {0.18f, 0.25f, 0.18f}, c.rust,
         {90.0f, 0.0f, 0.0f});
    // Placed behind the airframe and turned half round about Y, so the exhaust streams backwards,
    // against the flight along +Z.
    GameObject& flames = Node(ModelName::EBulletFX_Flame, root.transform(), {0.0f, 0.0f, -0.45f}, {0.0f, 180.0f, 0.0f});
    vk::ParticleSystem& exhaust = Stream(flames, c.fire, 40.0f, 3.0f, 0.25f, 0.3f);
    exhaust.shape.angle = 8.0f;
    exhaust.shape.radius = 0.05f;
    // Flames and blast are both off at first and on separate nodes, so each can be switched by
    // itself.
    flames.SetActive(false);
    GameObject& blast = Node(ModelName::EBulletFX_Explosion, root.transform(), glm::vec3(0.0f));
    vk::ParticleSystem& fire = Burst(blast, c.fire, 40, 7.0f, 0.8f, 1.2f, true);
    fire.shape.type = vk::ParticleSystem::Shape::Type::Sphere;
    fire.shape.radius = 0.6f;
    fire.gravityModifier = -0.2f;
    blast.SetActive(false);
}

}  // namespace content::tank_model
