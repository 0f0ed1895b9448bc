/*
 * Filters each contact by the layer of the other object, so listeners hear only of objects whose
 * layer is in layerMask.
 */
#include "game/core/ColliderTriggerEventReceiver.h"

#include "engine/physics/Collider.h"
#include "game/core/TransformUtils.h"

namespace game {

void ColliderTriggerEventReceiver::OnTriggerEnter(vk::Collider& other) {
    if (LayerUtils::Contains(layerMask, other.gameObject().Layer())) onTriggerEnter(other);
}

void ColliderTriggerEventReceiver::OnTriggerExit(vk::Collider& other) {
    if (LayerUtils::Contains(layerMask, other.gameObject().Layer())) onTriggerExit(other);
}

}  // namespace game
