/*
 * Builds the mecha, its cannon and its shell as node trees, and returns pointers to the nodes and
 * components that later code has to drive or mount things on. Those pointers own nothing: the
 * objects belong to the tree under the given root and are valid only as long as it is. Motion is
 * bound by name instead, through clips whose paths start at the object carrying the animator. What
 * a node is parented to therefore decides what moves it, and both names and nesting are part of
 * the contract.
 */
#include "content/templates/mecha_models.h"

#include <memory>
#include <string>

#include "content/templates/model_parts.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Clips.h"
#include "engine/core/GameObject.h"
#include "engine/core/SharedCache.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Constants.h"

namespace content::mecha_model {

using model::Burst;
using model::Node;
using model::Part;

using game::ModelName;
using vk::GameObject;
using vk::Transform;

namespace {
std::shared_ptr<vk::Material> Glowing(const glm::vec4& colour, const glm::vec3& emission) {
    auto m = vk::Material::Make(colour);
    m->emission = emission;
    return m;
}
std::shared_ptr<vk::Material> Unlit(const glm::vec4& colour, const glm::vec3& emission, vk::BlendMode blend) {
    auto m = vk::Material::Make(colour, vk::Shading::Unlit);
    m->emission = emission;
    m->blend = blend;
    return m;
}
}  // namespace

// Members are initialised in the order the header declares them, whatever the order here; none of
// them depends on another.
Palette::Palette()
    : hull(vk::Material::Make({0.36f, 0.42f, 0.30f, 1.0f})),
      dark(vk::Material::Make({0.18f, 0.20f, 0.19f, 1.0f})),
      trim(vk::Material::Make({0.85f, 0.62f, 0.16f, 1.0f})),
      glass(Glowing({0.25f, 0.65f, 0.95f, 1.0f}, {0.10f, 0.35f, 0.55f})),
      shell(Unlit({1.0f, 0.85f, 0.35f, 1.0f}, {1.0f, 0.7f, 0.2f}, vk::BlendMode::Opaque)),
      flash(Unlit({1.0f, 0.8f, 0.3f, 1.0f}, {0.0f, 0.0f, 0.0f}, vk::BlendMode::Additive)),
      fire(Unlit({1.0f, 0.45f, 0.1f, 1.0f}, {0.0f, 0.0f, 0.0f}, vk::BlendMode::Additive)) {}

const Palette& Colours() {
    static vk::SharedCache<Palette> palette;
    return palette.Get();
}

// Each joint is a node inside the previous one: the gun in the turret, the barrel in the gun, the
// muzzle in the barrel. Turning the turret or pitching the gun therefore carries the muzzle and
// its flash along.
CannonParts BuildCannon(GameObject& root) {
    const Palette& c = Colours();
    GameObject& turret = Node("Turret", root.transform(), {0.0f, 0.0f, 0.0f});
    Part("Turret Ring", turret.transform(), vk::PrimitiveType::Cylinder, {0.0f, 0.1f, 0.0f}, {1.2f, 0.1f, 1.2f},
         c.dark);
    Part("Turret Housing", turret.transform(), vk::PrimitiveType::Box, {0.0f, 0.45f, -0.1f}, {1.0f, 0.6f, 1.3f},
         c.hull);
    // Slightly larger than the housing on each side and reaching from 0.74 to 0.80 across its top
    // at 0.75, so no face of the stripe coincides with one of the housing.
    Part("Turret Stripe", turret.transform(), vk::PrimitiveType::Box, {0.0f, 0.77f, -0.1f}, {1.02f, 0.06f, 1.32f},
         c.trim);

    GameObject& gun = Node("Gun", turret.transform(), {0.0f, 0.45f, 0.45f});
    GameObject& barrel = Node("Barrel", gun.transform(), {0.0f, 0.0f, 0.0f});
    // The visible tube has a node of its own so that recoil can move it alone. The muzzle hangs on
    // the barrel beside it and stays still while the tube kicks back.
    GameObject& barrelModel = Node("Barrel Model", barrel.transform(), {0.0f, 0.0f, 0.0f});
    Part("Tube", barrelModel.transform(), vk::PrimitiveType::Cylinder, {0.0f, 0.0f, 0.9f}, {0.22f, 0.9f, 0.22f},
         c.dark, {90.0f, 0.0f, 0.0f});
    Part("Brake", barrelModel.transform(), vk::PrimitiveType::Box, {0.0f, 0.0f, 1.75f}, {0.32f, 0.32f, 0.3f}, c.dark);
    auto controller = std::make_shared<vk::AnimatorController>();
    // This state is given no clip, so the barrel has something to be in when it is not recoiling.
    controller->AddState(0, "Rest");
    // The path is relative to the barrel, which carries the animator, and so has no parent names
    // in front.
    controller->AddState(0, "Recoil", vk::clips::Recoil("Recoil", "Barrel Model", 0.35f, 0.25f));
    barrel.AddComponent<vk::Animator>().SetController(controller);

    // The brake ends at 1.75 + 0.15 = 1.9, so the muzzle lies 0.1 in front of the metal.
    GameObject& muzzle = Node("Muzzle", barrel.transform(), {0.0f, 0.0f, 2.0f});
    GameObject& flash = Node("Muzzle Flash", muzzle.transform(), {0.0f, 0.0f, 0.0f});
    vk::ParticleSystem& flashVfx = Burst(flash, c.flash, 14, 7.0f, 0.18f, 0.45f, false);
    flashVfx.shape.angle = 18.0f;
    // The values fill the struct by position. The first four have the same type, so a swapped pair
    // would compile and wire the wrong joint.
    return {&turret, &gun, &barrel, &muzzle, &flashVfx};
}

namespace {

// The caller keeps the foot; the walk clip reaches the pivot through its name.
struct Leg {
    GameObject* pivot;
    GameObject* foot;
};

// The side is a word because it becomes part of the names: "Left" gives "Left Leg", which the walk
// clip looks up. The pivot is the hip, 1.75 high, and the foot hangs from it and swings with the
// leg. The sole's underside comes to 1.75 - 1.6 - 0.125 = 0.025, just above the ground.
Leg BuildLeg(const std::string& side, Transform& model, float x) {
    const Palette& c = Colours();
    GameObject& pivot = Node(side + " Leg", model, {x, 1.75f, 0.0f});
    Part("Thigh", pivot.transform(), vk::PrimitiveType::Box, {0.0f, -0.45f, 0.0f}, {0.5f, 0.9f, 0.6f}, c.hull);
    Part("Knee", pivot.transform(), vk::PrimitiveType::Sphere, {0.0f, -0.95f, 0.05f}, {0.45f, 0.45f, 0.45f}, c.dark);
    Part("Shin", pivot.transform(), vk::PrimitiveType::Box, {0.0f, -1.3f, 0.0f}, {0.42f, 0.75f, 0.5f}, c.hull);
    GameObject& foot = Node("Foot " + side, pivot.transform(), {0.0f, -1.6f, 0.1f});
    Part("Sole", foot.transform(), vk::PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.7f, 0.25f, 1.0f}, c.dark);
    return {&pivot, &foot};
}

// Hung on the hull, so the arm follows the hull's movement as well as its own swing. At x 1.25 the
// shoulder's inner edge is at 0.975, just outside the chassis side at 0.95.
void BuildArm(const std::string& side, Transform& hull, float x) {
    const Palette& c = Colours();
    GameObject& pivot = Node(side + " Arm", hull, {x, 0.25f, 0.0f});
    Part("Shoulder", pivot.transform(), vk::PrimitiveType::Sphere, {0.0f, 0.0f, 0.0f}, {0.55f, 0.55f, 0.55f}, c.dark);
    Part("Upper Arm", pivot.transform(), vk::PrimitiveType::Box, {0.0f, -0.4f, 0.0f}, {0.32f, 0.6f, 0.4f}, c.hull);
    Part("Fist", pivot.transform(), vk::PrimitiveType::Box, {0.0f, -0.85f, 0.2f}, {0.42f, 0.4f, 0.55f}, c.trim);
}

}  // namespace

MechaParts BuildMecha(GameObject& body) {
    const Palette& c = Colours();
    MechaParts parts;

    // Everything that walks and falls is under "Model", whose origin is on the ground.
    GameObject& model = Node("Model", body.transform(), {0.0f, 0.0f, 0.0f});
    GameObject& hull = Node("Hull", model.transform(), {0.0f, 2.45f, 0.0f});
    parts.hull = &hull;
    // The hip is not part of the hull, so it keeps still while the idle and walk clips move the
    // hull. It reaches up to 2.025 and the chassis down to 1.975, an overlap that hides the joint.
    Part("Hip", model.transform(), vk::PrimitiveType::Box, {0.0f, 1.8f, 0.0f}, {1.5f, 0.45f, 1.0f}, c.dark);
    Part("Chassis", hull.transform(), vk::PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {1.9f, 0.95f, 1.7f}, c.hull);
    Part("Cockpit", hull.transform(), vk::PrimitiveType::Box, {0.0f, 0.1f, 0.86f}, {1.0f, 0.4f, 0.12f}, c.glass);
    Part("Vent", hull.transform(), vk::PrimitiveType::Box, {0.0f, 0.05f, -0.9f}, {1.2f, 0.5f, 0.15f}, c.dark);
    Part("Stripe", hull.transform(), vk::PrimitiveType::Box, {0.0f, 0.3f, 0.0f}, {1.94f, 0.1f, 1.74f}, c.trim);
    parts.leftFoot = BuildLeg("Left", model.transform(), -0.55f).foot;
    parts.rightFoot = BuildLeg("Right", model.transform(), 0.55f).foot;
    BuildArm("Left", hull.transform(), -1.25f);
    BuildArm("Right", hull.transform(), 1.25f);

    // Mounts: the cannon's on top, the rocket pod at the back, and six points for added weapons,
    // as many as the extra weapons a run can start with: over the shoulders, at the front corners
    // and out on brackets beside the arms, taken in that order, left before right.
    parts.mainMount = &Node("Main Weapon Mount", hull.transform(), {0.0f, 0.5f, 0.0f});
    struct Point {
        const char* name;
        glm::vec3 at;
    };
    const Point points[] = {
        {"Weapon Point Left", {-1.25f, 0.75f, -0.2f}},        {"Weapon Point Right", {1.25f, 0.75f, -0.2f}},
        {"Weapon Point Left Front", {-1.25f, 0.75f, 0.85f}},  {"Weapon Point Right Front", {1.25f, 0.75f, 0.85f}},
        {"Weapon Point Left Outer", {-2.15f, 0.35f, 0.3f}},   {"Weapon Point Right Outer", {2.15f, 0.35f, 0.3f}},
    };
    // The vector keeps the array's order, which is the order in which the points are taken;
    // rearranging the rows changes where a weapon ends up.
    for (const Point& p : points) parts.weaponPoints.push_back(&Node(p.name, hull.transform(), p.at));
    // Each bracket spans 1.3 to 2.2 sideways with its top at 0.34, so the outer points at 2.15 and
    // 0.35 sit on its end.
    for (float side : {-1.0f, 1.0f})
        Part("Outer Bracket", hull.transform(), vk::PrimitiveType::Box, {side * 1.75f, 0.28f, 0.3f}, {0.9f, 0.12f, 0.5f},
             c.dark);
    GameObject& rocketPod = Node("Rocket Pod", hull.transform(), {0.0f, 0.55f, -0.75f});
    Part("Pod", rocketPod.transform(), vk::PrimitiveType::Box, {0.0f, 0.2f, 0.0f}, {1.0f, 0.45f, 0.5f}, c.dark);
    Part("Rack", rocketPod.transform(), vk::PrimitiveType::Box, {0.0f, 0.45f, -0.05f}, {1.05f, 0.06f, 0.6f}, c.trim);
    // Four rockets rest in a row on the rack; each is made inside the pod and slides up into place.
    for (int i = 0; i < 4; ++i) {
        // The row is centred: x is -0.36, -0.12, 0.12 and 0.36. Storage and rest points of one
        // index share x and z and differ by 0.4 in height, so the two lists must stay in step for
        // a rocket to rise straight up.
        const float x = -0.36f + 0.24f * float(i);
        const std::string n = std::to_string(i + 1);
        parts.pod.storagePoints.push_back(&Node("Rocket Storage " + n, rocketPod.transform(), {x, 0.2f, 0.0f}));
        parts.pod.showPoints.push_back(&Node("Rocket Rest " + n, rocketPod.transform(), {x, 0.6f, 0.0f}));
    }
    // Two launch rails, pointing steeply up and a little forward.
    for (int i = 0; i < 2; ++i) {
        GameObject& rail = Node("Rocket Launch " + std::to_string(i + 1), rocketPod.transform(),
                                {i == 0 ? -0.3f : 0.3f, 0.8f, 0.0f}, {-75.0f, 0.0f, 0.0f});
        // A child of the rail, so the flash leaves in the rail's direction. Rails and flashes are
        // pushed together, which makes equal indexes belong together.
        GameObject& flash = Node("Launch Flash", rail.transform(), {0.0f, 0.0f, 0.0f});
        vk::ParticleSystem& vfx = Burst(flash, c.fire, 16, 4.0f, 0.4f, 0.5f, false);
        vfx.shape.angle = 35.0f;
        parts.pod.firePoints.push_back(&rail);
        parts.pod.flashes.push_back(&vfx);
    }
    // Switched off as a whole once complete; the pointers gathered above refer to its hidden
    // nodes.
    rocketPod.SetActive(false);
    parts.rocketPod = &rocketPod;

    auto controller = std::make_shared<vk::AnimatorController>();
    controller->AddState(0, ModelName::Anime_MechaIdle, vk::clips::Idle(ModelName::Anime_MechaIdle, "Model/Hull"));
    // The legs are listed directly under the model and the arms under the hull, as they were built
    // above. Moving a limb to another parent means changing its path here.
    vk::clips::WalkParts walk{"Model/Hull", "Model/Left Leg", "Model/Right Leg", "Model/Hull/Left Arm",
                              "Model/Hull/Right Arm"};
    controller->AddState(0, ModelName::Anime_MechaWalk,
                         vk::clips::WalkCycle(ModelName::Anime_MechaWalk, walk, 0.9f, 28.0f, 0.08f));
    // The fall acts on the whole model and leaves the body, which carries the animator, where it
    // is.
    controller->AddState(0, ModelName::Anime_MechaDead,
                         vk::clips::FallForward(ModelName::Anime_MechaDead, "Model", 1.2f, 80.0f, 0.0f));
    parts.animator = &body.AddComponent<vk::Animator>();
    parts.animator->SetController(controller);
    return parts;
}

void BuildShell(GameObject& root) {
    const Palette& c = Colours();
    // The quarter turn lays the capsule along z, the way the cannon's muzzle points.
    Part(ModelName::PBulletSelf, root.transform(), vk::PrimitiveType::Capsule, {0.0f, 0.0f, 0.0f},
         {0.16f, 0.22f, 0.16f}, c.shell, {90.0f, 0.0f, 0.0f});
    GameObject& explosion = Node(ModelName::PBulletFX_Explosion, root.transform(), {0.0f, 0.0f, 0.0f});
    vk::ParticleSystem& fire = Burst(explosion, c.fire, 40, 7.0f, 0.7f, 0.9f, true);
    // These settings come after Burst so that they replace what it has set up: the fire starts
    // within a ball of radius 0.4 rather than from a cone.
    fire.shape.type = vk::ParticleSystem::Shape::Type::Sphere;
    fire.shape.radius = 0.4f;
    // Negative gravity makes the fire drift upwards.
    fire.gravityModifier = -0.2f;
    // Hidden at first, so a shell in flight shows its body alone until the blast is activated.
    explosion.SetActive(false);
}

}  // namespace content::mecha_model
