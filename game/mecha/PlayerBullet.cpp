/*
 * Steers a bullet at its target once per frame in a coroutine and, when it touches a house
 * fragment, sets the fragments around it loose. SetTarget starts the chase, which ends when the
 * target no longer exists or OnDisable stops it.
 */
#include "game/mecha/PlayerBullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Constants.h"

namespace game {

void PlayerBullet::SetTarget(TransformRef target) {
    _target = target;
    // Two chases running together would each move the bullet every frame and double its speed.
    StopRoutine(toTarget);
    toTarget = StartRoutine(ToTarget());
}

vk::Routine PlayerBullet::ToTarget() {
    // Once at once, then at the end of every frame, for as long as the target exists.
    while (_target) {
        vk::Transform& t = transform();
        t.LookAt(_target->Position());
        t.SetPosition(t.Position() + t.Forward() * (MoveSpeed * vk::Time::DeltaTime()));
        co_await vk::WaitForEndOfFrame();
    }
}

void PlayerBullet::OnDisable() { StopRoutine(toTarget); }

void PlayerBullet::OnCollisionEnter(const vk::Collision& collision) {
    if (collision.gameObject().CompareTag(ModelTag::HouseFrag)) DestroyNearBuildingFrag(collision.transform().Position());
}

void PlayerBullet::DestroyNearBuildingFrag(const glm::vec3& fragmentPosition) {
    const glm::vec3 self = transform().Position();
    for (vk::Collider* c : vk::Physics::OverlapSphere(fragmentPosition, HitBuildingArea)) {
        if (!c || !c->IsAlive() || !c->gameObject().CompareTag(ModelTag::HouseFrag)) continue;
        if (auto* body = c->gameObject().GetComponent<vk::Rigidbody>()) {
            body->SetKinematic(false);
            body->AddForce((self - c->transform().Position()) * 2.0f, vk::ForceMode::Impulse);
        }
        // Without the tag the fragment fails the test above and in later contacts, so it is pushed
        // once.
        c->gameObject().SetTag(ModelTag::Untagged);
    }
}

}  // namespace game
