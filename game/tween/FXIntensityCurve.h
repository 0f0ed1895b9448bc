#pragma once
// Plays a curve on the intensity of the light on the object, from the first frame on (enabling
// it again goes on from where it was). With mutiplier the curve scales the light's intensity as
// it was when the component was made.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/tween/Curve.h"

namespace vk {
class Light;
}

namespace game {

class FXIntensityCurve : public vk::Component {
public:
    Curve curve;
    float duration = 1.0f;
    bool loop = false;
    bool mutiplier = true;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyValue();

    float timer = 0.0f;
    float curValue = 0.0f;
    float originValue = 0.0f;
    vk::Ref<vk::Light> light;
};

}  // namespace game
