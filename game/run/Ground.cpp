/*
 * Tags its object as ground at start and destroys a colliding object whose collider carries either
 * bullet tag; other objects are left alone.
 */
#include "game/run/Ground.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/core/Constants.h"

namespace game {

void Ground::Start() { gameObject().SetTag(ModelTag::Ground); }

void Ground::OnCollisionEnter(const vk::Collision& collision) {
    const vk::Collider& other = collision.collider();
    if (other.CompareTag(ModelTag::BulletEnemy) || other.CompareTag(ModelTag::BulletPlayer))
        vk::Destroy(&collision.gameObject());
}

}  // namespace game
