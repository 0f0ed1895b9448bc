/*
 * Awake finds the targets and records their opacity, OnEnable rewinds, and Update advances the
 * timer before sampling the curve and writing the result.
 */
#include "game/tween/FXAlphaCurve.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/tween/CurveClock.h"

namespace game {

void FXAlphaCurve::Awake() {
    canvasGroup = GetComponent<vk::CanvasGroup>();
    image = GetComponent<vk::Image>();
    if (canvasGroup) originValue = canvasGroup->alpha;
    // Comes second so that the image's alpha wins when both components exist.
    if (image) originValue = image->color.a;
}

void FXAlphaCurve::OnEnable() {
    timer = 0.0f;
    // Applied at once, so the old opacity does not last until the first Update.
    curValue = curve.Evaluate(0.0f);
    ApplyValue();
}

void FXAlphaCurve::Update() {
    const float dt = ignoreTimeScale ? vk::Time::UnscaledDeltaTime() : vk::Time::DeltaTime();
    if (AdvanceCurveTimer(timer, duration, loop, dt) && destroyWhenComplete) vk::Destroy(&gameObject());
    curValue = CurveAt(curve, timer, duration);
    ApplyValue();
}

void FXAlphaCurve::ApplyValue() {
    // Scaling the recorded origin, not the current alpha, keeps frames from compounding: origin
    // 0.5 and curve 0.5 give 0.25 each time.
    const float a = curValue * (mutiplier ? originValue : 1.0f);
    if (vk::CanvasGroup* g = canvasGroup.Get()) g->alpha = a;
    if (vk::Image* i = image.Get()) i->color.a = a;
}

}  // namespace game
