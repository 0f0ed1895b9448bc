#pragma once
// A floating damage number: it flies out of the hit point's place on the canvas in a random
// direction, slows down by its drag and goes back to the pool after one second. Runs in game time.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace vk {
class RectTransform;
class Text;
}  // namespace vk

namespace game {

class UIDamageNum : public vk::Component {
public:
    // Seconds a number stays out before it goes back to the pool.
    static constexpr float kLifeTime = 1.0f;

    vk::Ref<vk::Text> text;
    // Distance of the start from the hit point (min, max), canvas units.
    glm::vec2 radius{0.0f, 0.0f};
    // Starting speed (min, max), canvas units per second.
    glm::vec2 emitSpeed{0.0f, 0.0f};
    // Share of the speed lost per second.
    float drag = 0.0f;
    vk::Color colorNormal{1.0f, 1.0f, 1.0f, 1.0f};
    vk::Color colorCritical{1.0f, 0.75f, 0.15f, 1.0f};

    void Set(int damage, const glm::vec3& worldPos, bool critical);

    glm::vec2 UiPos() const { return uiPos; }
    glm::vec2 Speed() const { return curSpeedEmit; }

    void Update() override;

private:
    vk::RectTransform* Rect();

    vk::Ref<vk::RectTransform> rectTransform;
    glm::vec2 uiPos{0.0f};
    glm::vec2 curSpeedEmit{0.0f};
};

}  // namespace game
