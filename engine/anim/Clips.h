#pragma once
// Ready-made clips for composed models (no skinning): each moves named child parts. Paths are
// relative to the animator's object; an empty path skips that part.
#include <string>

#include "engine/anim/Animator.h"

namespace vk::clips {

struct WalkParts {
    std::string body;       // bobs up and down
    std::string leftLeg;    // swing about x, opposite to each other
    std::string rightLeg;
    std::string leftArm;    // swing against the legs
    std::string rightArm;
};

// Looping walk or run cycle: one stride per `period` seconds.
AnimationClip WalkCycle(std::string name, const WalkParts& parts, float period = 0.8f, float swingDegrees = 30.0f,
                        float bob = 0.05f);
// Looping slow breathing bob of one part.
AnimationClip Idle(std::string name, const std::string& body, float period = 2.0f, float bob = 0.02f);
// Kick back along the part's -z by `distance`, then ease back to rest (not looping).
AnimationClip Recoil(std::string name, const std::string& part, float distance = 0.2f, float duration = 0.15f);
// A short shake of the part, looping while firing.
AnimationClip Fire(std::string name, const std::string& part, float degrees = 4.0f, float period = 0.2f);
// Topples the part forward (about x) by `degrees` and lowers it by `drop`; holds the end pose.
AnimationClip FallForward(std::string name, const std::string& part, float duration = 0.8f, float degrees = 90.0f,
                          float drop = 0.0f);
// Topples backward; `variant` 0..3 varies the side lean so several death states differ.
AnimationClip FallBackward(std::string name, const std::string& part, int variant = 0, float duration = 0.7f);
// Thrown back: flies `distance` along -z in an arc of `height` while turning over backward.
AnimationClip FlyBack(std::string name, const std::string& part, float distance = 2.5f, float height = 1.0f,
                      float duration = 0.7f);

}  // namespace vk::clips
