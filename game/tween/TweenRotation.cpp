/*
 * Turns the object by reading its local angles, replacing the flagged ones and writing the set
 * back.
 */
#include "game/tween/TweenRotation.h"

namespace game {

TweenRotation::TweenRotation() : TweenBase({.completionWritesState = false}) { startState = true; }

void TweenRotation::Apply(const glm::vec3& v) {
    vk::Transform& t = transform();
    glm::vec3 angles = t.LocalEulerAngles();
    // Taken before the first write, so later values add to one fixed base.
    if (relative && !originRotSetted) {
        originRot = angles;
        originRotSetted = true;
    }
    const glm::vec3 a = relative ? originRot + v : v;
    if (x) angles.x = a.x;
    if (y) angles.y = a.y;
    if (z) angles.z = a.z;
    t.SetLocalEulerAngles(angles);
}

}  // namespace game
