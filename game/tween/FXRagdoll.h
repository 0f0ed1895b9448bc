#pragma once
// Switches a rigged character between animation and ragdoll. With the ragdoll on, the bodies of
// the rig stop being kinematic and their colliders stop being triggers, the animator and the rig
// stop, and the detachable parts fall off as loose copies while the parts themselves hide.
//
// A loose copy is made from the template the part was built from, found by the part's name.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/TransformRef.h"

namespace vk {
class Animator;
class RigBuilder;
}  // namespace vk

namespace game {

class FXRagdoll : public vk::Component {
public:
    vk::Ref<vk::Animator> animator;
    vk::Ref<vk::RigBuilder> rigBuilder;
    std::vector<vk::Ref<vk::Rigidbody>> rigidbodies;
    std::vector<vk::Ref<vk::GameObject>> detachableObjects;
    TransformRef rigRoot;

    // Each setter stores the value and applies it to every body of rigidbodies.
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    // The trigger flag of the collider on each body's object.
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    // The layer of each body's object, by name.
    const std::string& LayerName() const { return layerName; }
    void SetLayerName(const std::string& value);
    vk::CollisionDetectionMode CollisionDetecionMode() const { return collisionDetecionMode; }
    void SetCollisionDetecionMode(vk::CollisionDetectionMode value);

    bool EnableRagdoll() const { return enableRagdoll; }
    // On: detaches the detachable parts in order, up to the first one that is not active. Off:
    // shows every detachable part again (the loose copies stay where they fell).
    void SetEnableRagdoll(bool value);

    // With a rigRoot: the bodies become the active rigid bodies below it, in hierarchy order, and
    // an empty animator is taken from this object.
    void FindObjects();
    // Takes the collider, the joint and the rigid body off every body's object.
    void RemoveAll();

private:
    void Detach(vk::GameObject& part);

    bool isKinematic = false;
    bool isTrigger = false;
    std::string layerName;
    vk::CollisionDetectionMode collisionDetecionMode = vk::CollisionDetectionMode::Discrete;
    bool enableRagdoll = false;
};

}  // namespace game
