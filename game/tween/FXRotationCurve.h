#pragma once
// Plays a curve on the local Euler angles (degrees) of the flagged axes, from the first frame
// on; the other axes keep the angles the object had when the component was made.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/tween/Curve.h"

namespace game {

class FXRotationCurve : public vk::Component {
public:
    Curve curve;
    float duration = 1.0f;
    bool loop = false;
    bool x = false;
    bool y = false;
    bool z = false;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyValue();

    float timer = 0.0f;
    float curValue = 0.0f;
    glm::vec3 originValue{0.0f};
};

}  // namespace game
