#pragma once
// Forwards trigger contacts of its object to listeners, for other objects on the layers of
// layerMask.
#include "engine/core/Component.h"
#include "game/core/Callback.h"

namespace vk {
class Collider;
}

namespace game {

class ColliderTriggerEventReceiver : public vk::Component {
public:
    int layerMask = 0;
    Multicast<vk::Collider&> onTriggerEnter;
    Multicast<vk::Collider&> onTriggerExit;

    void OnTriggerEnter(vk::Collider& other) override;
    void OnTriggerExit(vk::Collider& other) override;
};

}  // namespace game
