#pragma once
// Ease curves of the tweens, by the numbers authored data stores them under. Each curve maps the
// elapsed fraction t of a tween (0..1) to the eased fraction: 0 at t = 0 and 1 at t = 1 for every
// curve; Elastic and Back overshoot in between.
//
// The Flash curves blink: the value runs to the end, back to the start and to the end again
// (three strokes), each stroke linear (Flash), easing in (InFlash), easing out (OutFlash) or both
// (InOutFlash).
#include <string_view>

namespace vk {

enum class Ease : int {
    Unset = 0,   // the default ease, OutQuad
    Linear = 1,
    InSine = 2, OutSine = 3, InOutSine = 4,
    InQuad = 5, OutQuad = 6, InOutQuad = 7,
    InCubic = 8, OutCubic = 9, InOutCubic = 10,
    InQuart = 11, OutQuart = 12, InOutQuart = 13,
    InQuint = 14, OutQuint = 15, InOutQuint = 16,
    InExpo = 17, OutExpo = 18, InOutExpo = 19,
    InCirc = 20, OutCirc = 21, InOutCirc = 22,
    InElastic = 23, OutElastic = 24, InOutElastic = 25,
    InBack = 26, OutBack = 27, InOutBack = 28,
    InBounce = 29, OutBounce = 30, InOutBounce = 31,
    Flash = 32, InFlash = 33, OutFlash = 34, InOutFlash = 35,
};

inline constexpr int kEaseCount = 36;
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction; t is clamped to 0..1.
float EaseValue(Ease ease, float t);
// The ease stored under `number`; a number outside 0..35 is logged and gives the default ease.
Ease EaseFromNumber(int number);
// The ease's name as written above ("OutCubic").
std::string_view EaseName(Ease ease);

}  // namespace vk
