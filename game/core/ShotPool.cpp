#include "game/core/ShotPool.h"

#include "engine/core/Engine.h"
#include "game/core/Constants.h"
#include "game/core/TransformUtils.h"

namespace game {

namespace {
constexpr const char* kEffects[] = {ModelName::PBulletFX_Hit, ModelName::PBulletFX_Explosion,
                                    ModelName::PBulletFX_UltraExplosion, ModelName::PBulletFX_Flame};

vk::PoolLoan Ready(vk::PoolLoan shot) {
    if (vk::GameObject* o = shot.Get()) ShotPool::ResetLook(*o);
    return shot;
}
}  // namespace

vk::PoolLoan ShotPool::Take(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                            vk::Transform* parent) {
    vk::PoolManager* pool = vk::PoolManager::Instance();
    return pool ? Ready(pool->Lend(templateName, position, rotation, parent)) : vk::PoolLoan{};
}

vk::PoolLoan ShotPool::Take(const std::string& templateName, vk::Transform* parent) {
    vk::PoolManager* pool = vk::PoolManager::Instance();
    return pool ? Ready(pool->Lend(templateName, parent)) : vk::PoolLoan{};
}

void ShotPool::Return(const vk::PoolLoan& shot) {
    vk::GameObject* o = shot.Get();
    if (!o) return;
    vk::PoolManager* pool = vk::PoolManager::Existing();
    if (!pool || !o->transform().Find(ModelName::PBulletSelf)) {
        vk::Destroy(o);
        return;
    }
    pool->Return(shot);
}

void ShotPool::ResetLook(vk::GameObject& shot) {
    TransformUtils::SetChildActive(shot, ModelName::PBulletSelf, true);
    for (const char* effect : kEffects) TransformUtils::SetChildActive(shot, effect, false);
}

}  // namespace game
