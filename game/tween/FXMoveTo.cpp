/*
 * OnEnable records the start, then each Update reads the target afresh, moves by the chosen mode,
 * sets the scale and tests for arrival. A moving target is therefore followed in all three modes.
 */
#include "game/tween/FXMoveTo.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/GeometryUtils.h"

namespace game {

glm::vec3 FXMoveTo::TargetPoint() const { return target ? target->Position() : targetPos; }

void FXMoveTo::OnEnable() {
    bezier_t = 0.0f;
    reached = false;
    p = TargetPoint();
    startPos = transform().Position();
    startDistance = glm::distance(startPos, p);
}

void FXMoveTo::Update() {
    if (reached) return;
    const float dt = vk::Time::DeltaTime();
    p = TargetPoint();
    vk::Transform& tr = transform();
    glm::vec3 pos = tr.Position();
    switch (moveType) {
        case MoveType::Linear: {
            const glm::vec3 delta = p - pos;
            const float left = glm::length(delta);
            const float step = linearSpeed * dt;
            // Landing exactly on the target prevents overshoot: with a step of 0.5, a distance of
            // 3 shrinks to 2.5, while 0.4 ends on p. The zero test avoids dividing by a zero
            // length.
            pos = (left <= step || left == 0.0f) ? p : pos + delta / left * step;
            break;
        }
        case MoveType::Lerp:
            // The clamp stops a long frame from overshooting: speed 5 over 0.5 s gives 2.5, cut to
            // 1.
            pos += (p - pos) * std::clamp(lerpSpeed * dt, 0.0f, 1.0f);
            break;
        case MoveType::Bezier:
            bezier_t += bezierSpeed * dt;
            m = (startPos + p) * 0.5f;
            pos = Bezier::Quad(startPos, m + bezierOffset, p, bezier_t);
            break;
    }
    tr.SetPosition(pos);
    d = glm::distance(pos, p);
    if (enableScaleCurve) {
        // Started on the target: the whole way is done.
        t = startDistance > 0.0f ? 1.0f - std::clamp(d / startDistance, 0.0f, 1.0f) : 1.0f;
        s = scaleCurve.Evaluate(t);
        tr.SetLocalScale({s, s, s});
    }
    if (d <= threshold) {
        // State is settled before the callbacks run, so a listener that enables the component
        // again is not undone afterwards.
        reached = true;
        SetEnabled(false);
        onReachTarget.Invoke();
    }
}

}  // namespace game
