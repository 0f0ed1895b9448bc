#pragma once
// A projectile that moves itself: it flies straight along its own forward direction at Speed
// units a second and removes its object once it has flown for more than 4 seconds. It tests for
// no hits and does no damage.
#include "engine/core/Component.h"

namespace game {

class EnemyBullet : public vk::Component {
public:
    static constexpr float kLifetime = 4.0f;

    float Speed = 0.5f;

    float Age() const { return counter_; }

    void Update() override;

private:
    float counter_ = 0.0f;   // seconds since the component was made; never reset
};

}  // namespace game
