#pragma once
// The look of the enemy soldiers, their bullet and the experience orbs: low-poly parts made of
// primitives, the soldiers' animator states and the bullet's hit sparks. The templates add the
// behaviour.
#include <memory>

#include <glm/glm.hpp>

namespace vk {
class GameObject;
class Animator;
class AnimatorController;
}  // namespace vk

namespace content::enemy_model {

// How one kind of soldier looks.
struct SoldierLook {
    glm::vec4 uniform{1.0f};
    glm::vec4 helmet{1.0f};
    float scale = 1.0f;       // overall size of the figure
    float gunLength = 0.7f;
};

// Builds the figure under `root` (in a child "Model": legs and arms on pivots, the gun in the
// right hand) and returns its muzzle, at the gun's tip.
vk::GameObject& BuildSoldier(vk::GameObject& root, const SoldierLook& look);
// "Run", "Idle", "Fire", "Fly Back" and "Death1" to "Death4" moving the figure's parts.
std::shared_ptr<const vk::AnimatorController> SoldierController();
// A soldier's animator writes no pose while no camera can see the figure of this size or its shadow.
void CullOffScreen(vk::Animator& animator, float scale);

// The bullet's tracer ("BulletSelf") and its hidden hit sparks ("PF FX Bullet Minigun Hit").
void BuildBullet(vk::GameObject& root);
// A glowing gem floating above the ground.
void BuildOrb(vk::GameObject& root, bool large);

}  // namespace content::enemy_model
