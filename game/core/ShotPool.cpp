/*
 * Lends shots from the scene's object pool and takes them back. Both Take overloads hand ResetLook
 * to the pool as the preparation of the copy, so the look is restored at lending and Return need
 * not touch it. Without a pool, Take gives an empty loan.
 */
#include "game/core/ShotPool.h"

#include "engine/core/Engine.h"
#include "game/core/Constants.h"
#include "game/core/TransformUtils.h"

namespace game {

namespace {
// An effect child added to a shot template must be listed here too, or ResetLook will not hide it.
constexpr const char* kEffects[] = {ModelName::PBulletFX_Hit, ModelName::PBulletFX_Explosion,
                                    ModelName::PBulletFX_UltraExplosion, ModelName::PBulletFX_Flame};
}  // namespace

vk::PoolLoan ShotPool::Take(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation,
                            vk::Transform* parent) {
    vk::PoolManager* pool = vk::PoolManager::Instance();
    return pool ? pool->Lend(templateName, position, rotation, parent, &ShotPool::ResetLook) : vk::PoolLoan{};
}

vk::PoolLoan ShotPool::Take(const std::string& templateName, vk::Transform* parent,
                            const std::function<void(vk::GameObject&)>& alsoPrepare) {
    vk::PoolManager* pool = vk::PoolManager::Instance();
    if (!pool) return {};
    // ResetLook runs first, so alsoPrepare can change the look it leaves. The callback refers to
    // the caller's alsoPrepare and must not be kept beyond this call.
    return pool->Lend(templateName, parent, [&alsoPrepare](vk::GameObject& shot) {
        ResetLook(shot);
        if (alsoPrepare) alsoPrepare(shot);
    });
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
