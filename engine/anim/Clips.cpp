/*
 * Builds AnimationClip values from formulas. Each public function starts a clip with its name,
 * length and loop flag, appends keyed tracks and returns it by value. Curved motions go through
 * Sampled, which turns a function of the cycle fraction into evenly spaced keys, while simple
 * kicks list three keys by hand. Tracks pass through Add, which drops those with an empty path, so
 * a clip can come back with no tracks at all.
 */
#include "engine/anim/Clips.h"

#include <cmath>

namespace vk::clips {
namespace {

constexpr float kPi = 3.14159265f;

void Add(AnimationClip& c, const std::string& path, AnimProperty p, std::vector<AnimKey> keys) {
    if (path.empty()) return;
    c.tracks.push_back(AnimTrack{path, p, std::move(keys)});
}

// Samples f(t) for t in [0, length] into keys (steps + 1 of them).
template <class F>
std::vector<AnimKey> Sampled(float length, int steps, F f) {
    std::vector<AnimKey> keys;
    // The bound is inclusive, so the last key lands on the end of the clip: length 0.8 with 16
    // steps gives 17 keys 0.05 apart. f receives a fraction 0..1, so length must be non-zero and
    // steps at least 1.
    for (int i = 0; i <= steps; ++i) {
        float t = length * float(i) / float(steps);
        keys.push_back({t, f(t / length)});
    }
    return keys;
}

}  // namespace

AnimationClip WalkCycle(std::string name, const WalkParts& parts, float period, float swing, float bob) {
    AnimationClip c{std::move(name), period, true, {}};
    // sign shifts the swing by half a cycle: with swing 30, u = 0.25 gives 30 for one leg and -30
    // for the other. The sine is back at about zero at u = 1, so the loop closes without a jump.
    auto legs = [&](float sign) {
        return Sampled(period, 16, [=](float u) { return glm::vec3(sign * swing * std::sin(u * 2 * kPi), 0, 0); });
    };
    // The extra minus sets each arm against the leg of its own side, at 60% of the swing: leg at
    // 30, arm at -18.
    auto arms = [&](float sign) {
        return Sampled(period, 16,
                       [=](float u) { return glm::vec3(-sign * swing * 0.6f * std::sin(u * 2 * kPi), 0, 0); });
    };
    Add(c, parts.leftLeg, AnimProperty::Rotation, legs(1));
    Add(c, parts.rightLeg, AnimProperty::Rotation, legs(-1));
    Add(c, parts.leftArm, AnimProperty::Rotation, arms(1));
    Add(c, parts.rightArm, AnimProperty::Rotation, arms(-1));
    // Two steps per stride, so the body bobs twice.
    Add(c, parts.body, AnimProperty::Position,
        Sampled(period, 16, [=](float u) { return glm::vec3(0, bob * std::abs(std::sin(u * 2 * kPi)), 0); }));
    return c;
}

AnimationClip Idle(std::string name, const std::string& body, float period, float bob) {
    AnimationClip c{std::move(name), period, true, {}};
    // The curve runs 0, 1, 0, so the part rises to bob at half the period and does not dip below
    // its start.
    Add(c, body, AnimProperty::Position,
        Sampled(period, 12, [=](float u) { return glm::vec3(0, bob * 0.5f * (1 - std::cos(u * 2 * kPi)), 0); }));
    return c;
}

AnimationClip Recoil(std::string name, const std::string& part, float distance, float duration) {
    AnimationClip c{std::move(name), duration, false, {}};
    // The kick peaks after a fifth of the time: for 0.15 s, fully back at 0.03 s, at rest again at
    // 0.15 s.
    Add(c, part, AnimProperty::Position,
        {{0, glm::vec3(0)}, {duration * 0.2f, glm::vec3(0, 0, -distance)}, {duration, glm::vec3(0)}});
    return c;
}

AnimationClip Fire(std::string name, const std::string& part, float degrees, float period) {
    AnimationClip c{std::move(name), period, true, {}};
    Add(c, part, AnimProperty::Rotation,
        {{0, glm::vec3(0)}, {period * 0.25f, glm::vec3(-degrees, 0, 0)}, {period, glm::vec3(0)}});
    return c;
}

AnimationClip FallForward(std::string name, const std::string& part, float duration, float degrees, float drop) {
    AnimationClip c{std::move(name), duration, false, {}};
    // Slow start, then faster as it topples.
    Add(c, part, AnimProperty::Rotation,
        Sampled(duration, 8, [=](float u) { return glm::vec3(degrees * u * u, 0, 0); }));
    // The drop follows the same squared curve as the rotation, so at half time both are a quarter
    // done. With no drop the clip has no position track.
    if (drop != 0.0f)
        Add(c, part, AnimProperty::Position, Sampled(duration, 8, [=](float u) { return glm::vec3(0, -drop * u * u, 0); }));
    return c;
}

AnimationClip FallBackward(std::string name, const std::string& part, int variant, float duration) {
    AnimationClip c{std::move(name), duration, false, {}};
    static const float kLean[4] = {0.0f, 20.0f, -20.0f, 8.0f};
    // % keeps the sign of the dividend, so 4 is added before the second %: variant -1 gives -1,
    // then 3, and leans 8 degrees.
    float lean = kLean[((variant % 4) + 4) % 4];
    Add(c, part, AnimProperty::Rotation,
        Sampled(duration, 8, [=](float u) { return glm::vec3(-90.0f * u * u, 0, lean * u); }));
    return c;
}

AnimationClip FlyBack(std::string name, const std::string& part, float distance, float height, float duration) {
    AnimationClip c{std::move(name), duration, false, {}};
    // 4u(1 - u) is 0 at both ends and 1 at u = 0.5, which makes height the real peak; key 5 of
    // 0..10 falls on it.
    Add(c, part, AnimProperty::Position, Sampled(duration, 10, [=](float u) {
            return glm::vec3(0, height * 4 * u * (1 - u), -distance * u);
        }));
    Add(c, part, AnimProperty::Rotation, Sampled(duration, 10, [=](float u) { return glm::vec3(-90.0f * u, 0, 0); }));
    return c;
}

}  // namespace vk::clips
