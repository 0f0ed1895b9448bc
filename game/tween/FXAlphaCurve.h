#pragma once
// Plays a curve on the opacity of the canvas group and the image on the object, restarting
// whenever the component is enabled. With mutiplier the curve scales the opacity the object had
// when the component was made (the image's alpha when there is an image, else the group's).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/tween/Curve.h"

namespace vk {
class CanvasGroup;
class Image;
}  // namespace vk

namespace game {

class FXAlphaCurve : public vk::Component {
public:
    Curve curve;
    float duration = 1.0f;
    bool loop = false;
    bool mutiplier = true;
    bool ignoreTimeScale = false;     // advance in real time
    bool destroyWhenComplete = false;   // destroy the object once a non-looping curve has played

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ApplyValue();

    float timer = 0.0f;
    float curValue = 0.0f;
    float originValue = 0.0f;
    vk::Ref<vk::CanvasGroup> canvasGroup;
    vk::Ref<vk::Image> image;
};

}  // namespace game
