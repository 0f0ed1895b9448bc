/*
 * Awake records the light's intensity, Start shows the curve's first value, and Update then
 * advances and samples it every frame.
 */
#include "game/tween/FXIntensityCurve.h"

#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "game/tween/CurveClock.h"

namespace game {

void FXIntensityCurve::Awake() {
    light = GetComponent<vk::Light>();
    if (light) originValue = light->intensity;
}

void FXIntensityCurve::Start() {
    curValue = curve.Evaluate(0.0f);
    ApplyValue();
}

void FXIntensityCurve::Update() {
    // The end result is not needed: without loop the timer stays at the duration and the last
    // value holds.
    AdvanceCurveTimer(timer, duration, loop, vk::Time::DeltaTime());
    curValue = CurveAt(curve, timer, duration);
    ApplyValue();
}

void FXIntensityCurve::ApplyValue() {
    if (vk::Light* l = light.Get()) l->intensity = curValue * (mutiplier ? originValue : 1.0f);
}

}  // namespace game
