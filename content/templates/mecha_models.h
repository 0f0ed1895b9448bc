#pragma once
// The look of the mecha, its cannon and the cannon's shell: low-poly parts made of primitives,
// the animator states that move them and the particle effects. The templates add the behaviour.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace vk {
class GameObject;
class ParticleSystem;
class Animator;
class Material;
class Transform;
}  // namespace vk

namespace content::mecha_model {

// The shared colours of the mecha and its weapons, so that every part of one colour draws in
// one batch.
struct Palette {
    std::shared_ptr<vk::Material> hull, dark, trim, glass, shell, flash, fire;
    Palette();
};
const Palette& Colours();

// The rocket pod on the mecha's back: where its rockets are made, where they rest, where they
// leave and the launch flashes.
struct RocketPodParts {
    std::vector<vk::GameObject*> storagePoints;
    std::vector<vk::GameObject*> showPoints;
    std::vector<vk::GameObject*> firePoints;
    std::vector<vk::ParticleSystem*> flashes;
};

// Objects of the mecha's model that the template wires up.
struct MechaParts {
    vk::GameObject* hull = nullptr;         // carries the mounts
    vk::GameObject* leftFoot = nullptr;
    vk::GameObject* rightFoot = nullptr;
    vk::GameObject* mainMount = nullptr;    // the cannon stands here
    std::vector<vk::GameObject*> weaponPoints;   // mount points for added weapons, in the order taken
    vk::GameObject* rocketPod = nullptr;    // inactive
    RocketPodParts pod;
    vk::Animator* animator = nullptr;       // "Idle", "Walk", "Fall_forward", on the body
};
// Builds the walking model under `body` (in a child "Model") and the body's animator.
MechaParts BuildMecha(vk::GameObject& body);

struct CannonParts {
    vk::GameObject* turret = nullptr;   // turns about the vertical
    vk::GameObject* gun = nullptr;      // pitches
    vk::GameObject* barrel = nullptr;   // recoils ("Recoil")
    vk::GameObject* muzzle = nullptr;
    vk::ParticleSystem* flash = nullptr;
};
CannonParts BuildCannon(vk::GameObject& root);

// The shell's body ("BulletSelf") and its hidden blast ("Explosion").
void BuildShell(vk::GameObject& root);

}  // namespace content::mecha_model
