/*
 * Steps a caller-owned timer and reads a curve at its normalised position.
 */
#include "game/tween/CurveClock.h"

namespace game {

bool AdvanceCurveTimer(float& timer, float duration, bool loop, float dt) {
    if (timer < duration) {
        // With duration 1, a timer of 0.9 and dt 0.2 reach 1.1 and still return false; the next
        // call restarts or clamps it.
        timer += dt;
        return false;
    }
    if (loop) {
        timer = 0.0f;
        return false;
    }
    timer = duration;
    return true;
}

float CurveAt(const Curve& curve, float timer, float duration) {
    return curve.Evaluate(duration > 0.0f ? timer / duration : 1.0f);
}

}  // namespace game
