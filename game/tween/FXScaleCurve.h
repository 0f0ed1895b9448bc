#pragma once
// Plays a curve on the local scale, restarting whenever the component is enabled. With
// mutiplier the curve scales each axis of the scale the object had when the component was made;
// without it every axis takes the curve's value.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "game/tween/Curve.h"

namespace game {

class FXScaleCurve : public vk::Component {
public:
    Curve curve;
    float duration = 1.0f;
    bool loop = false;
    bool mutiplier = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ApplyValue();

    float timer = 0.0f;
    float curValue = 0.0f;
    glm::vec3 originValue{1.0f};
};

}  // namespace game
