/*
 * Flies its object forward each frame and ages it by the same frame time until it is destroyed.
 */
#include "game/enemies/EnemyBullet.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace game {

void EnemyBullet::Update() {
    vk::Transform& t = transform();
    t.SetPosition(t.Position() + t.Forward() * (Speed * vk::Time::DeltaTime()));
    counter_ += vk::Time::DeltaTime();
    if (counter_ > kLifetime) vk::Destroy(&gameObject());
}

}  // namespace game
