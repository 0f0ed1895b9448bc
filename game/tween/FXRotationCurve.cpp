/*
 * Advances a timer each frame, samples the curve there and writes all three angles, so a rotation
 * that other code gives an unflagged axis is overwritten with the angle read in Awake.
 */
#include "game/tween/FXRotationCurve.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/tween/CurveClock.h"

namespace game {

void FXRotationCurve::Awake() { originValue = transform().LocalEulerAngles(); }

void FXRotationCurve::Start() {
    curValue = curve.Evaluate(0.0f);
    ApplyValue();
}

void FXRotationCurve::Update() {
    AdvanceCurveTimer(timer, duration, loop, vk::Time::DeltaTime());
    curValue = CurveAt(curve, timer, duration);
    ApplyValue();
}

void FXRotationCurve::ApplyValue() {
    transform().SetLocalEulerAngles({x ? curValue : originValue.x, y ? curValue : originValue.y,
                                     z ? curValue : originValue.z});
}

}  // namespace game
