#pragma once
// The battlefield's ground surface: tags itself "Ground" and removes every bullet that collides
// with it.
#include "engine/core/Component.h"

namespace game {

class Ground : public vk::Component {
public:
    void Start() override;
    void OnCollisionEnter(const vk::Collision& collision) override;
};

}  // namespace game
