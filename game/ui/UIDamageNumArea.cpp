/*
 * Takes a number from the pool and sets it up; the overload with jitter only changes the damage
 * and passes it on.
 */
#include "game/ui/UIDamageNumArea.h"

#include "engine/core/Log.h"
#include "engine/services/Pool.h"
#include "engine/services/Random.h"
#include "engine/services/Rounding.h"
#include "game/ui/UIDamageNum.h"

namespace game {

UIDamageNum* UIDamageNumArea::Add(int damage, const glm::vec3& worldPos, bool critical) {
    vk::PoolManager* pool = vk::PoolManager::Instance();
    if (!pool) return nullptr;
    vk::GameObject* made = pool->Take(damageNumPrefab, &transform());
    if (!made) return nullptr;
    UIDamageNum* number = made->GetComponent<UIDamageNum>();
    if (!number) {
        vk::log::Error("UIDamageNumArea: the template \"" + damageNumPrefab + "\" carries no UIDamageNum");
        // Handed back at once, since only Set would have scheduled its return.
        pool->Return(made);
        return nullptr;
    }
    number->Set(damage, worldPos, critical);
    return number;
}

UIDamageNum* UIDamageNumArea::Add(int damage, float jitter, const glm::vec3& worldPos, bool critical) {
    const double r = vk::Random::Global().Value();
    // The draw is centred on zero: damage 100, jitter 0.1 and r 0.75 give 100 × 0.1 × 2 × 0.25 =
    // 5, so 105 is shown.
    const double j = double(damage) * jitter * 2.0 * (r - 0.5);
    return Add(vk::RoundToEven(double(damage) + j), worldPos, critical);
}

}  // namespace game
