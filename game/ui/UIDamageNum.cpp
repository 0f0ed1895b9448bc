/*
 * Places a number at a random offset from the hit point and moves it until the pool takes it back.
 * Set does the whole setup, so it has to run after each take from the pool; Update then slows and
 * moves the number every frame.
 */
#include "game/ui/UIDamageNum.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tween/CachedComponent.h"
#include "game/ui/UIGame.h"

namespace game {
namespace {

// A random direction of the plane; none when the drawn point is too near the centre to have one.
glm::vec2 RandomDirection() {
    const glm::vec2 p = vk::Random::Global().InsideUnitCircle();
    const float length = glm::length(p);
    // Dividing by a length near zero would give a huge or undefined direction.
    return length > 0.00001f ? p / length : glm::vec2(0.0f);
}

}  // namespace

vk::RectTransform* UIDamageNum::Rect() { return CachedComponent(*this, rectTransform); }

void UIDamageNum::Set(int damage, const glm::vec3& worldPos, bool critical) {
    if (vk::Text* label = text.Get()) label->text = std::to_string(damage);
    uiPos = UIGame::instance ? UIGame::instance->WorldToCanvas(worldPos) : glm::vec2(0.0f);
    vk::Random& random = vk::Random::Global();
    // The offset and the speed draw separate directions, so a number need not fly straight away
    // from the hit point.
    uiPos += RandomDirection() * random.Range(radius.x, radius.y);
    curSpeedEmit = RandomDirection() * random.Range(emitSpeed.x, emitSpeed.y);
    if (vk::RectTransform* rect = Rect()) rect->anchoredPosition = uiPos;
    if (vk::Text* label = text.Get()) label->color = critical ? colorCritical : colorNormal;
    if (vk::PoolManager* pool = vk::PoolManager::Instance()) pool->Return(&gameObject(), kLifeTime);
}

void UIDamageNum::Update() {
    const float dt = vk::Time::DeltaTime();
    // With drag 5 and a 0.02 s frame, t is 0.1 and a speed of 100 drops to 90. The upper limit
    // makes a long frame stop the number instead of reversing it.
    const float t = std::clamp(drag * dt, 0.0f, 1.0f);
    curSpeedEmit += (glm::vec2(0.0f) - curSpeedEmit) * t;
    uiPos += curSpeedEmit * dt;
    if (vk::RectTransform* rect = Rect()) rect->anchoredPosition = uiPos;
}

}  // namespace game
