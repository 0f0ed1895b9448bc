#pragma once
// The early, simpler player set-up: walks a body with the on-screen joystick (the "Horizontal"
// and "Vertical" axes it feeds, as the mecha does), keeps a separate head in place on it, turns
// the head towards the first enemy within its attack radius and fires homing bullets
// (PlayerBullet) at it. It does not take part in a run's events.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/TransformRef.h"

namespace vk {
class Rigidbody;
class BoxCollider;
}  // namespace vk

namespace game {

class PlayerController : public vk::Component {
public:
    float AttackRadius = 0.3f;       // radius of the enemy search and of the range test
    float AttackInterval = 1.0f;     // cooldown after each shot, seconds
    std::string PFBullet;            // carries a PlayerBullet
    TransformRef FirePoint;
    vk::Ref<vk::GameObject> FireFX;  // on during the cooldown
    vk::Ref<vk::GameObject> Body;    // walks; carries the animator ("Idle", "Walk")
    vk::Ref<vk::GameObject> HeadBody;
    vk::Ref<vk::GameObject> Head;
    float speed = 0.0f;
    float RotateSpeed = 5.0f;
    vk::Ref<vk::Rigidbody> rb;
    vk::Ref<vk::BoxCollider> coll;

    const std::vector<TransformRef>& Enemies() const { return enemies_; }
    bool CanFire() const { return _canFire; }

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const vk::Collision& collision) override;

private:
    void Detect();
    void FireBulletAndCoolDown();
    vk::Routine FireCoolDown();

    bool _canFire = true;
    glm::vec3 relitivePos{0.0f};   // from the head to the head body, taken on the first frame
    std::vector<TransformRef> enemies_;
};

}  // namespace game
