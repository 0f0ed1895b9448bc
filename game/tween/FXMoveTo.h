#pragma once
// Carries the object to a target (a transform, else a point) straight at a speed, easing in by
// a share of the distance per second, or along a quadratic Bezier arc raised by bezierOffset.
// On arrival (within threshold) it disables itself and raises onReachTarget; enabling it again
// starts over from where the object stands.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/CallbackList.h"
#include "game/core/TransformRef.h"
#include "game/tween/Curve.h"

namespace game {

class FXMoveTo : public vk::Component {
public:
    enum class MoveType { Linear = 0, Lerp = 1, Bezier = 2 };

    MoveType moveType = MoveType::Linear;
    float linearSpeed = 1.0f;    // units per second
    float lerpSpeed = 1.0f;      // share of the distance left, per second
    glm::vec3 bezierOffset{0.0f, 1.0f, 0.0f};
    float bezierSpeed = 1.0f;    // arc fraction per second
    float threshold = 0.1f;
    // Scale from how far along the way the object is: 0 at the start, 1 on the target.
    bool enableScaleCurve = false;
    Curve scaleCurve;
    vk::CallbackList<> onReachTarget;
    TransformRef target;
    glm::vec3 targetPos{0.0f};

    bool Reached() const { return reached; }

    void OnEnable() override;
    void Update() override;

private:
    glm::vec3 TargetPoint() const;

    bool reached = false;
    float startDistance = 0.0f;
    glm::vec3 startPos{0.0f};
    glm::vec3 p{0.0f};
    glm::vec3 m{0.0f};
    float d = 0.0f;
    float t = 0.0f;
    float s = 0.0f;
    float bezier_t = 0.0f;
};

}  // namespace game
