/*
 * Samples the curve by a timer that OnEnable rewinds and Update advances.
 */
#include "game/tween/FXScaleCurve.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/tween/CurveClock.h"

namespace game {

void FXScaleCurve::Awake() { originValue = transform().LocalScale(); }

void FXScaleCurve::OnEnable() {
    timer = 0.0f;
    curValue = curve.Evaluate(0.0f);
    ApplyValue();
}

void FXScaleCurve::Update() {
    AdvanceCurveTimer(timer, duration, loop, vk::Time::DeltaTime());
    curValue = CurveAt(curve, timer, duration);
    ApplyValue();
}

// Scales the stored origin, not the current scale, so frames do not compound: origin 2 at curve
// 0.5 stays 1.
void FXScaleCurve::ApplyValue() { transform().SetLocalScale(curValue * (mutiplier ? originValue : glm::vec3(1.0f))); }

}  // namespace game
