#pragma once
// The timer of the effect components that play a curve over a duration.
#include "game/tween/Curve.h"

namespace game {

// One frame: below the duration the timer grows by dt (and may pass the duration for that
// frame); at or past it, it restarts at 0 with loop, else it stays at the duration. True when it
// stays at the end.
bool AdvanceCurveTimer(float& timer, float duration, bool loop, float dt);

// The curve at timer ÷ duration; without a positive duration the curve's end, at 1.
float CurveAt(const Curve& curve, float timer, float duration);

}  // namespace game
