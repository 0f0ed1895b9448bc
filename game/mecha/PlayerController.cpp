/*
 * Drives a walking body with a separately turning head in one pass per frame: find enemies, set
 * the velocity, seat the head, aim, perhaps fire, then publish the position through ModelGamePlay.
 * Detect fills enemies_ at the top of that pass, and aiming and firing rely on its first entry.
 * _canFire ties Update to the cooldown routine, which clears it and sets it again after
 * AttackInterval. Collisions come in apart from this pass.
 */
#include "game/mecha/PlayerController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Tween.h"
#include "engine/input/Input.h"
#include "game/core/Constants.h"
#include "game/core/GeometryUtils.h"
#include "game/core/ModelGamePlay.h"
#include "game/mecha/PlayerBullet.h"
#include "game/run/GameProcessManager.h"

namespace game {

void PlayerController::Start() {
    if (HeadBody && Head) relitivePos = HeadBody->transform().Position() - Head->transform().Position();
}

void PlayerController::Detect() {
    // Rebuilt from nothing, so dead or departed enemies drop out by the next frame. The order is
    // the one the overlap query gives, so the first entry need not be the nearest.
    enemies_.clear();
    for (vk::Collider* c : vk::Physics::OverlapSphere(transform().Position(), AttackRadius))
        if (c && c->IsAlive() && c->gameObject().CompareTag(ModelTag::Enemy)) enemies_.emplace_back(c->transform());
}

void PlayerController::Update() {
    Detect();

    // Walk.
    const glm::vec3 v =
        glm::vec3(0, 0, 1) * GameProcessManager::SteeringAxis("Vertical") + glm::vec3(1, 0, 0) * GameProcessManager::SteeringAxis("Horizontal");
    if (rb) rb->SetVelocity(v * speed);
    vk::Animator* animator = Body ? Body->GetComponent<vk::Animator>() : nullptr;
    auto play = [animator](const char* state) {
        if (animator && !animator->GetCurrentAnimatorStateInfo(0).IsName(state)) animator->Play(state);
    };
    if (glm::dot(v, v) < 1e-10f) {
        play(ModelName::Anime_MechaIdle);
    } else {
        play(ModelName::Anime_MechaWalk);
        // The slerp factor is a share of the remaining angle: with RotateSpeed 5 and a 0.02 s
        // frame the body closes 10% of it, so the turn eases out.
        transform().SetRotation(
            glm::slerp(transform().Rotation(), vk::LookRotation(glm::normalize(v)), RotateSpeed * vk::Time::DeltaTime()));
    }

    // The head rides on the head body.
    if (Head && HeadBody) Head->transform().SetPosition(HeadBody->transform().Position() - relitivePos);

    // Aim and fire at the first enemy found, when it is within reach of the head.
    if (Head && !enemies_.empty() && enemies_.front()) {
        vk::Transform& head = Head->transform();
        const glm::vec3 e = enemies_.front()->Position();
        if (Calculate2D::Distance2D(head.Position(), e) < AttackRadius) {
            const glm::vec3 q(e.x, head.Position().y, e.z);
            const float angle = vk::SignedAngle(head.Forward(), q - head.Position(), head.Up());
            vk::tween::LookAt(head, q, 0.2f);
            // The angle was taken before this frame's tween began, so a shot needs the head to
            // have come within 5 degrees already.
            if (angle > -5.0f && angle < 5.0f && _canFire) FireBulletAndCoolDown();
        }
    }

    if (Body) ModelGamePlay::SetPlayerPosition(Body->transform().Position());
    // The aim point of enemies is the collider's centre in the world.
    if (coll) ModelGamePlay::SetPlayerCenterPos(coll->transform().TransformPoint(coll->Center()));
}

void PlayerController::FireBulletAndCoolDown() {
    // Started ahead of the checks below, so a missing fire point or template also uses up the
    // interval and is not retried at once.
    StartRoutine(FireCoolDown());
    if (!FirePoint) {
        vk::log::Error(DebugName() + ": no fire point; no bullet");
        return;
    }
    vk::GameObject* made = vk::Engine::Current().Instantiate(PFBullet, FirePoint->Position(), glm::quat(1, 0, 0, 0));
    if (!made) return;
    if (auto* bullet = made->GetComponent<PlayerBullet>()) bullet->SetTarget(enemies_.front());
    else vk::log::Error("Bullet template \"" + PFBullet + "\" has no PlayerBullet component");
}

vk::Routine PlayerController::FireCoolDown() {
    _canFire = false;
    if (FireFX) FireFX->SetActive(true);
    co_await vk::WaitForSeconds(AttackInterval);
    _canFire = true;
    if (FireFX) FireFX->SetActive(false);
}

void PlayerController::OnCollisionEnter(const vk::Collision& collision) {
    vk::GameObject& other = collision.gameObject();
    if (!other.CompareTag(ModelTag::HouseFrag)) return;
    if (auto* body = other.GetComponent<vk::Rigidbody>()) {
        // A kinematic body ignores forces, so it is released first. The impulse points from the
        // fragment to the player and grows with the distance between them.
        body->SetKinematic(false);
        body->AddForce(transform().Position() - other.transform().Position(), vk::ForceMode::Impulse);
    }
    other.SetTag(ModelTag::Untagged);
}

}  // namespace game
