/*
 * Evaluates the tween curves and converts between their stored numbers, enum values and names.
 * EaseValue clamps the fraction, then hands it to a tweeny curve or to one of the local
 * exponential and Flash functions. EaseFromNumber checks authored numbers on the way in, and
 * EaseName looks names up by the same numbering, so the enum, kNames and the switch have to change
 * together.
 */
#include "engine/services/Ease.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tweeny/easing.h>

#include "engine/core/Log.h"

namespace vk {

namespace {

using E = tweeny::easing;

// tweeny interpolates between a start and an end value; with 0 and 1 the result is the eased
// fraction itself.
template <class Curve>
float Run(const Curve& curve, float t) {
    return curve.run(t, 0.0f, 1.0f);
}

// The exponential curves with their end points exact (2^-10 is not quite 0).
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
// At t = 1 the formula alone gives about 0.999, which would leave a tween just short of its
// target.
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t); }
// Two mirrored halves that meet at 0.5: t = 0.25 gives 0.5 * 2^-5 = 0.015625 and t = 0.75 gives
// 0.984375.
float InOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
}

// Three strokes: start -> end -> start -> end, each shaped by `stroke`.
template <class Stroke>
float Flash(float t, Stroke stroke) {
    constexpr int kStrokes = 3;
    if (t >= 1.0f) return 1.0f;
    float x = t * float(kStrokes);
    // The cap keeps the index within the three strokes. For t = 0.4, x is 1.2, the index 1 and the
    // position in the stroke 0.2; a linear stroke then returns 1 - 0.2 = 0.8.
    int index = std::min(int(x), kStrokes - 1);
    float u = stroke(x - float(index));
    // Odd strokes run backwards, so each stroke starts where the one before it ended.
    return index % 2 == 0 ? u : 1.0f - u;
}

// Indexed by the enum's number, so the order must match Ease exactly. A missing entry would still
// compile and leave an empty name at the end.
constexpr std::string_view kNames[kEaseCount] = {
    "Unset",     "Linear",     "InSine",      "OutSine",    "InOutSine",  "InQuad",       "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",  "InExpo",     "OutExpo",    "InOutExpo",    "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",   "OutElastic", "InOutElastic", "InBack",     "OutBack",
    "InOutBack", "InBounce",   "OutBounce",   "InOutBounce", "Flash",     "InFlash",      "OutFlash",
    "InOutFlash",
};

}  // namespace

float EaseValue(Ease ease, float t) {
    // Written as a negated test because every ordered comparison with NaN is false; t < 0 would
    // let it through.
    if (!(t > 0.0f)) t = 0.0f;   // also NaN
    if (t > 1.0f) t = 1.0f;
    switch (ease) {
        // Recurses once, which holds only while kDefaultEase is not Unset itself.
        case Ease::Unset: return EaseValue(kDefaultEase, t);
        case Ease::Linear: return t;
        case Ease::InSine: return Run(E::sinusoidalIn, t);
        case Ease::OutSine: return Run(E::sinusoidalOut, t);
        case Ease::InOutSine: return Run(E::sinusoidalInOut, t);
        case Ease::InQuad: return Run(E::quadraticIn, t);
        case Ease::OutQuad: return Run(E::quadraticOut, t);
        case Ease::InOutQuad: return Run(E::quadraticInOut, t);
        case Ease::InCubic: return Run(E::cubicIn, t);
        case Ease::OutCubic: return Run(E::cubicOut, t);
        case Ease::InOutCubic: return Run(E::cubicInOut, t);
        case Ease::InQuart: return Run(E::quarticIn, t);
        case Ease::OutQuart: return Run(E::quarticOut, t);
        case Ease::InOutQuart: return Run(E::quarticInOut, t);
        case Ease::InQuint: return Run(E::quinticIn, t);
        case Ease::OutQuint: return Run(E::quinticOut, t);
        case Ease::InOutQuint: return Run(E::quinticInOut, t);
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return OutExpo(t);
        case Ease::InOutExpo: return InOutExpo(t);
        case Ease::InCirc: return Run(E::circularIn, t);
        case Ease::OutCirc: return Run(E::circularOut, t);
        case Ease::InOutCirc: return Run(E::circularInOut, t);
        case Ease::InElastic: return Run(E::elasticIn, t);
        case Ease::OutElastic: return Run(E::elasticOut, t);
        case Ease::InOutElastic: return Run(E::elasticInOut, t);
        case Ease::InBack: return Run(E::backIn, t);
        case Ease::OutBack: return Run(E::backOut, t);
        case Ease::InOutBack: return Run(E::backInOut, t);
        case Ease::InBounce: return Run(E::bounceIn, t);
        case Ease::OutBounce: return Run(E::bounceOut, t);
        case Ease::InOutBounce: return Run(E::bounceInOut, t);
        case Ease::Flash: return Flash(t, [](float u) { return u; });
        case Ease::InFlash: return Flash(t, [](float u) { return u * u; });
        case Ease::OutFlash: return Flash(t, [](float u) { return 1.0f - (1.0f - u) * (1.0f - u); });
        // Two parabolas joined at 0.5: u = 0.25 gives 0.125 and u = 0.75 gives 0.875.
        case Ease::InOutFlash:
            return Flash(t, [](float u) { return u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u); });
    }
    // Reached by an Ease cast from a number without a case; it behaves as Linear.
    return t;
}

// 36 is logged and becomes OutQuad. 0 passes as Unset, which EaseValue resolves later.
Ease EaseFromNumber(int number) {
    if (number < 0 || number >= kEaseCount) {
        log::Warning("Unknown ease number " + std::to_string(number) + ": using " + std::string(EaseName(kDefaultEase)));
        return kDefaultEase;
    }
    return Ease(number);
}

// Checks the range itself, since an Ease can be cast from an arbitrary int.
std::string_view EaseName(Ease ease) {
    int n = int(ease);
    return n >= 0 && n < kEaseCount ? kNames[n] : std::string_view("?");
}

}  // namespace vk
