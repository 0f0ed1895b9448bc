/*
 * SetEnableRagdoll drives the switch through the kinematic and trigger setters, which work on the
 * rigidbodies list. That list must therefore be filled, by hand or by FindObjects, before a setter
 * is called. Values stored earlier are not applied to bodies added later.
 */
#include "game/tween/FXRagdoll.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "game/tween/FXUtils.h"

namespace game {

void FXRagdoll::SetIsKinematic(bool value) {
    isKinematic = value;
    for (auto& body : rigidbodies)
        if (body) body->SetKinematic(value);
}

void FXRagdoll::SetIsTrigger(bool value) {
    isTrigger = value;
    for (auto& body : rigidbodies)
        if (body)
            if (auto* collider = body->GetComponent<vk::Collider>()) collider->SetTrigger(value);
}

void FXRagdoll::SetLayerName(const std::string& value) {
    layerName = value;
    const int layer = vk::Physics::NameToLayer(value);
    // An unknown name leaves the objects on their old layers, though LayerName already returns the
    // new name.
    if (layer < 0) {
        vk::log::Error("Ragdoll of '" + gameObject().Name() + "': no layer is named \"" + value + "\"");
        return;
    }
    for (auto& body : rigidbodies)
        if (body) body->gameObject().SetLayer(layer);
}

void FXRagdoll::SetCollisionDetecionMode(vk::CollisionDetectionMode value) {
    collisionDetecionMode = value;
    for (auto& body : rigidbodies)
        if (body) body->SetDetectionMode(value);
}

void FXRagdoll::SetEnableRagdoll(bool value) {
    enableRagdoll = value;
    SetIsKinematic(!value);
    SetIsTrigger(!value);
    // The animator and rig stop while physics moves the bones, as they would otherwise pose the
    // same bones.
    if (animator) animator->SetEnabled(!value);
    if (rigBuilder) rigBuilder->SetEnabled(!value);
    if (value) {
        for (auto& part : detachableObjects) {
            // The break ends the whole loop, so a missing or hidden part also keeps the later ones
            // attached. With parts A, B and C and B hidden, only A is detached.
            if (!part || !part->ActiveSelf()) break;
            Detach(*part);
        }
    } else {
        for (auto& part : detachableObjects)
            if (part) part->SetActive(true);
    }
}

void FXRagdoll::Detach(vk::GameObject& part) {
    vk::Transform& t = part.transform();
    vk::Engine& engine = vk::Engine::Current();
    // Checked first so that a part without a template stays visible instead of vanishing with no
    // loose copy.
    if (!engine.HasTemplate(part.Name())) {
        vk::log::Error("Ragdoll of '" + gameObject().Name() + "': no template \"" + part.Name() +
                       "\" to make the loose part from; the part stays on");
        return;
    }
    vk::GameObject* copy = engine.Instantiate(part.Name(), t.Position(), t.Rotation());
    if (copy) {
        if (auto* utils = copy->GetComponent<FXUtils>()) vk::Destroy(utils);
        // The copy must not be kinematic, or forces and gravity would not move it.
        if (auto* body = copy->GetComponent<vk::Rigidbody>()) body->SetKinematic(false);
    }
    part.SetActive(false);
}

void FXRagdoll::FindObjects() {
    vk::Transform* root = rigRoot.Get();
    // Without a root the existing list is left as it is.
    if (!root) return;
    // Clearing first keeps a repeated call from listing bodies twice.
    rigidbodies.clear();
    for (vk::Rigidbody* body : root->gameObject().GetComponentsInChildren<vk::Rigidbody>()) rigidbodies.push_back(body);
    if (!animator) animator = GetComponent<vk::Animator>();
}

void FXRagdoll::RemoveAll() {
    for (auto& body : rigidbodies) {
        vk::Rigidbody* b = body.Get();
        if (!b) continue;
        // The owner is fetched while the body still exists, and the body goes last, after the
        // joint that depends on it. The list itself is not cleared.
        vk::GameObject& owner = b->gameObject();
        if (auto* collider = owner.GetComponent<vk::Collider>()) vk::Destroy(collider);
        if (auto* joint = owner.GetComponent<vk::Joint>()) vk::Destroy(joint);
        vk::Destroy(b);
    }
}

}  // namespace game
