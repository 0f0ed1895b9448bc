#pragma once
// Local rotation as Euler angles in degrees. The angles are tweened as three plain numbers, so
// from 350 to 10 the object turns back through 180. Flagged axes take the value (plus the
// angles read at the first use when relative); the others keep theirs.
#include <glm/glm.hpp>

#include "game/tween/TweenBase.h"

namespace game {

class TweenRotation : public TweenBase<glm::vec3, bool> {
public:
    TweenRotation();

    // Authored through the settings (TweenSettings), all but activeWhenIn, disactiveWhenOut, destroyWhenOut,
    // triggerOutWhenInComplete and multiplier, which it leaves at their defaults.
    bool x = true;
    bool y = true;
    bool z = true;

protected:
    void Apply(const glm::vec3& v) override;

private:
    glm::vec3 originRot{0.0f};
    bool originRotSetted = false;
};

}  // namespace game
