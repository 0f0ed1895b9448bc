/*
 * Puts together soldiers, bullets and orbs as small trees of named nodes, coloured from one
 * palette and from materials shared per colour. The node names bind the functions together: the
 * clips of SoldierController find their parts by path from the root, so a node renamed or moved in
 * BuildSoldier must be changed in those paths too. The controller takes no look, so one serves
 * figures of different size and colour. CullOffScreen expects the scale given to BuildSoldier, so
 * that its bounds fit the figure.
 */
#include "content/templates/enemy_models.h"

#include <string>
#include <utility>
#include <vector>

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

namespace content::enemy_model {

using model::Node;
using model::Part;
using model::SharedMaterial;

namespace {

using game::ModelName;
using vk::GameObject;
using vk::PrimitiveType;
using vk::Transform;

// Holds the colours that don't depend on a soldier's look; uniform and helmet come from
// SharedMaterial instead.
struct Palette {
    std::shared_ptr<vk::Material> skin = vk::Material::Make({0.86f, 0.68f, 0.52f, 1.0f});
    std::shared_ptr<vk::Material> boots = vk::Material::Make({0.12f, 0.11f, 0.10f, 1.0f});
    std::shared_ptr<vk::Material> gun = vk::Material::Make({0.16f, 0.16f, 0.18f, 1.0f});
    std::shared_ptr<vk::Material> tracer = Glowing({1.0f, 0.35f, 0.2f, 1.0f}, {1.0f, 0.3f, 0.1f});
    std::shared_ptr<vk::Material> spark = vk::Material::Make({1.0f, 0.75f, 0.3f, 1.0f}, vk::Shading::Unlit);
    std::shared_ptr<vk::Material> orb = Glowing({0.3f, 1.0f, 0.55f, 1.0f}, {0.2f, 0.9f, 0.4f});
    std::shared_ptr<vk::Material> orbLarge = Glowing({0.35f, 0.8f, 1.0f, 1.0f}, {0.2f, 0.6f, 1.0f});

    // Unlit keeps the colour the same from every side, and the emission is added on top of it.
    static std::shared_ptr<vk::Material> Glowing(const glm::vec4& colour, const glm::vec3& emission) {
        auto m = vk::Material::Make(colour, vk::Shading::Unlit);
        m->emission = emission;
        return m;
    }
};

const Palette& Colours() {
    static vk::SharedCache<Palette> palette;
    return palette.Get();
}

}  // namespace

GameObject& BuildSoldier(GameObject& root, const SoldierLook& look) {
    const Palette& c = Colours();
    auto uniform = SharedMaterial(look.uniform);
    auto helmet = SharedMaterial(look.helmet);
    // The scale sits on this one node, so all measurements below are for a figure of scale 1, and
    // gun length and muzzle offset grow with it. The root keeps its own scale.
    GameObject& model = Node("Model", root.transform(), {0.0f, 0.0f, 0.0f});
    model.transform().SetLocalScale(glm::vec3(look.scale));
    GameObject& body = Node("Body", model.transform(), {0.0f, 0.0f, 0.0f});
    Part("Torso", body.transform(), PrimitiveType::Box, {0.0f, 1.2f, 0.0f}, {0.5f, 0.6f, 0.3f}, uniform);
    Part("Head", body.transform(), PrimitiveType::Sphere, {0.0f, 1.7f, 0.0f}, {0.3f, 0.3f, 0.3f}, c.skin);
    Part("Helmet", body.transform(), PrimitiveType::Sphere, {0.0f, 1.78f, -0.02f}, {0.36f, 0.22f, 0.38f}, helmet);
    for (int side : {-1, 1}) {
        const float s = float(side);
        // The pivot is at hip height, so turning this node swings the whole leg. The boot reaches
        // down to 0.9 - 0.78 - 0.12 = 0, which puts the sole on the ground; a new pivot height
        // needs new part offsets.
        GameObject& leg = Node(side < 0 ? "Left Leg" : "Right Leg", body.transform(), {0.13f * s, 0.9f, 0.0f});
        Part("Thigh", leg.transform(), PrimitiveType::Box, {0.0f, -0.25f, 0.0f}, {0.2f, 0.5f, 0.22f}, uniform);
        Part("Boot", leg.transform(), PrimitiveType::Box, {0.0f, -0.78f, 0.05f}, {0.2f, 0.24f, 0.3f}, c.boots);
        GameObject& arm = Node(side < 0 ? "Left Arm" : "Right Arm", body.transform(), {0.32f * s, 1.42f, 0.0f});
        Part("Sleeve", arm.transform(), PrimitiveType::Box, {0.0f, -0.22f, 0.08f}, {0.14f, 0.45f, 0.14f}, uniform);
    }
    // The gun hangs on the body and not on an arm, so the firing clip can move it alone and the
    // muzzle follows as its child.
    GameObject& gun = Node("Gun", body.transform(), {0.22f, 1.2f, 0.25f});
    Part("Stock", gun.transform(), PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.1f, 0.14f, 0.35f}, c.gun);
    // Centred at half its length, the barrel starts at the gun's origin. With a gunLength of 0.7
    // it runs from 0 to 0.7 and the muzzle sits at 0.75, just clear of the tip.
    Part("Barrel", gun.transform(), PrimitiveType::Box, {0.0f, 0.02f, look.gunLength * 0.5f},
         {0.05f, 0.05f, look.gunLength}, c.gun);
    return Node("Muzzle", gun.transform(), {0.0f, 0.02f, look.gunLength + 0.05f});
}

std::shared_ptr<const vk::AnimatorController> SoldierController() {
    static vk::SharedCache<std::shared_ptr<const vk::AnimatorController>> controller([] {
        auto ctrl = std::make_shared<vk::AnimatorController>();
        // Paths start below the object that carries the animator, so that must be the root given
        // to BuildSoldier, not its Model child.
        const vk::clips::WalkParts parts{"Model/Body", "Model/Body/Left Leg", "Model/Body/Right Leg",
                                         "Model/Body/Left Arm", ""};
        ctrl->AddState(0, ModelName::HAnime_Run, vk::clips::WalkCycle(ModelName::HAnime_Run, parts, 0.5f, 40.0f, 0.06f));
        ctrl->AddState(0, ModelName::HAnime_Idle, vk::clips::Idle(ModelName::HAnime_Idle, "Model/Body"));
        ctrl->AddState(0, ModelName::HAnime_Attack, vk::clips::Fire(ModelName::HAnime_Attack, "Model/Body/Gun"));
        ctrl->AddState(0, ModelName::HAnime_FlyBack, vk::clips::FlyBack(ModelName::HAnime_FlyBack, "Model"));
        // State names count from 1 but the clip's variant from 0: "Death1" gets variant 0 and
        // "Death4" variant 3.
        for (int i = 1; i <= 4; ++i) {
            const std::string name = std::string(ModelName::HAnime_Death) + std::to_string(i);
            ctrl->AddState(0, name, vk::clips::FallBackward(name, "Model", i - 1));
        }
        return ctrl;
    });
    return controller.Get();
}

void CullOffScreen(vk::Animator& animator, float scale) {
    animator.cullingMode = vk::AnimatorCullingMode::CullUpdateTransforms;
    // About the figure's middle; its height (1.9), the sun's shadow of it (1.6) and a margin. A death
    // throws a soldier back, away from what it faced, so further out of sight.
    animator.cullingHeight = 1.0f * scale;
    animator.cullingRadius = 3.5f * scale;
}

void BuildBullet(GameObject& root) {
    const Palette& c = Colours();
    // The quarter turn about X lays the upright capsule along Z, the direction of flight.
    Part(ModelName::PBulletSelf, root.transform(), PrimitiveType::Capsule, {0.0f, 0.0f, 0.0f}, {0.06f, 0.18f, 0.06f},
         c.tracer, {90.0f, 0.0f, 0.0f}, false);

    GameObject& hit = Node(ModelName::PBulletFX_Hit, root.transform(), {0.0f, 0.0f, 0.0f});
    auto& sparks = hit.AddComponent<vk::ParticleSystem>();
    sparks.duration = 0.3f;
    sparks.loop = false;
    sparks.startLifetime = {0.15f, 0.35f};
    sparks.startSpeed = {2.0f, 5.0f};
    sparks.startSize = {0.08f, 0.16f};
    sparks.startColor = {1.0f, 0.75f, 0.3f, 1.0f};
    sparks.maxParticles = 16;
    // With no steady rate, the 10 particles at time 0 are all that one play emits, well below the
    // limit of 16.
    sparks.emission.rateOverTime = 0.0f;
    sparks.emission.bursts = {{0.0f, 10}};
    sparks.shape.type = vk::ParticleSystem::Shape::Type::Sphere;
    sparks.shape.radius = 0.05f;
    sparks.sizeOverLifetime.enabled = true;
    sparks.material = c.spark;
    hit.SetActive(false);
}

void BuildOrb(GameObject& root, bool large) {
    const Palette& c = Colours();
    // The centre stays at 0.35 for both sizes, so the small gem floats 0.2 above the ground and
    // the large one 0.1. A size above 0.7 would sink into it.
    const float size = large ? 0.5f : 0.3f;
    Part("Gem", root.transform(), PrimitiveType::Sphere, {0.0f, 0.35f, 0.0f}, glm::vec3(size),
         large ? c.orbLarge : c.orb, glm::vec3(0.0f), false);
}

}  // namespace content::enemy_model
