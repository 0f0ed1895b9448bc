#pragma once
// The bullets, shells, grenades and rockets of the mecha's weapons and of the tanks come from the
// scene's object pool and go back to it. A shot template holds a body "BulletSelf" and effect
// children that all start hidden (hit sparks, blasts, the big blast, exhaust flames); a flight
// shows and hides them. A copy is handed out in that authored look whatever state it went back in
// (the end of a run sends back every bullet under "Area Bullets", some in the middle of their
// hit), before it is switched on; the pool puts back its parent, place and scale, and kills the
// tweens on it at its return.
//
// A shot is held as a PoolLoan, so a flight or blast routine that outlives its shot (sent back by
// someone else, perhaps lent out again) finds it empty and neither moves nor returns it.
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/services/Pool.h"

namespace game {

struct ShotPool {
    // A shot at a world position and rotation, under `parent` (null: the top level); empty when
    // the pool or the template is missing (logged by the pool).
    static vk::PoolLoan Take(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                             vk::Transform* parent);
    // A shot under `parent` at its local origin; `alsoPrepare` puts back what else the kind
    // changes in flight, before the copy is switched on.
    static vk::PoolLoan Take(const std::string& templateName, vk::Transform* parent,
                             const std::function<void(vk::GameObject&)>& alsoPrepare = nullptr);
    // Sends the shot back; nothing when the loan has ended. A shot that has lost its body (the
    // ground takes it from an enemy bullet that touches it) cannot look as authored again: it is
    // destroyed instead.
    static void Return(const vk::PoolLoan& shot);
    // Body shown, every effect hidden.
    static void ResetLook(vk::GameObject& shot);
};

}  // namespace game
