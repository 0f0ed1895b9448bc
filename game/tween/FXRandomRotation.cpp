/*
 * Replaces the flagged Euler angles with fresh random ones and writes the full set back once.
 */
#include "game/tween/FXRandomRotation.h"

#include "engine/core/GameObject.h"
#include "engine/services/Random.h"

namespace game {

void FXRandomRotation::OnEnable() {
    glm::vec3 angles = transform().EulerAngles();
    vk::Random& random = vk::Random::Global();
    // A random value of 0.25 gives 90 degrees; an unflagged axis draws no number.
    if (x) angles.x = 360.0f * random.Value();
    if (y) angles.y = 360.0f * random.Value();
    if (z) angles.z = 360.0f * random.Value();
    transform().SetEulerAngles(angles);
}

}  // namespace game
