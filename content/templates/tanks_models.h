#pragma once
// The look of the enemy tanks and their shots: low-poly parts made of primitives and the particle
// effects. The templates add the behaviour.
//
// A tank is built under its root as
//   "Alive Tank"            shown while alive
//     "Body"                the hull that drives (the template adds its collider and body)
//       "Turret Mount"      where the turret stands
//     "Turret"              turns; holds the barrels ("Barrel N", pitching) and their muzzles
//   "Dead Tank"             the smoking wreck, hidden
#include <vector>

#include <glm/glm.hpp>

namespace vk {
class GameObject;
class ParticleSystem;
}  // namespace vk

namespace content::tank_model {

// How one kind of tank looks.
struct TankLook {
    glm::vec4 paint{1.0f};
    float scale = 1.0f;            // hull size
    int barrels = 1;               // pitching barrels, side by side
    int muzzlesPerBarrel = 1;      // a launcher box has several tubes
    float barrelLength = 1.6f;
    float barrelRadius = 0.09f;
    bool launcher = false;         // a box of tubes instead of round barrels
};

struct TankParts {
    vk::GameObject* alive = nullptr;
    vk::GameObject* dead = nullptr;
    vk::GameObject* body = nullptr;
    vk::GameObject* mount = nullptr;
    vk::GameObject* turret = nullptr;
    std::vector<vk::GameObject*> barrels;
    std::vector<vk::GameObject*> muzzles;
    std::vector<vk::ParticleSystem*> flashes;   // one per muzzle
    glm::vec3 hullCenter{0.0f};   // the hull's box in the body's space
    glm::vec3 hullSize{1.0f};
    glm::vec2 tracks{1.0f};       // the drawn hull seen from above: across and along its tracks
};

TankParts BuildTank(vk::GameObject& root, const TankLook& look);

// The hull's collider, on `o`: one capsule lying along the hull, a little wider than its tracks,
// from the ground up, reaching past the ends of the tracks so that its round ends cover their
// corners. Bullet solves it directly against the soldiers' upright capsules and against another
// tank's, where a box or a compound of capsules costs it several times as much.
void AddHullCollider(vk::GameObject& o, const TankParts& parts);

// A tracer ("BulletSelf") with hidden hit sparks ("PF FX Bullet Minigun Hit").
void BuildTracer(vk::GameObject& root);
// A heavy shell ("BulletSelf") with a hidden blast ("Explosion").
void BuildShell(vk::GameObject& root);
// A rocket ("BulletSelf") with its hidden exhaust ("Flames") and blast ("Explosion").
void BuildRocket(vk::GameObject& root);

}  // namespace content::tank_model
