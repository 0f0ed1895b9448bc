/*
 * Finds a named child of the live game manager's object and keeps it in a field of that manager.
 * Both accessors share Area, which takes the field as a pointer to member; without a live manager
 * they return null.
 */
#include "game/core/SceneManagers.h"

#include "engine/core/GameObject.h"

namespace game {

// The first living child with that name is taken, and a found reference skips the search.
vk::Transform* GameManager::Area(TransformRef GameManager::*area, const char* name) {
    GameManager* manager = instance.Get();
    if (!manager) return nullptr;
    TransformRef& found = manager->*area;
    if (!found)
        for (vk::Transform* child : manager->transform().Children())
            if (child->gameObject().IsAlive() && child->gameObject().Name() == name) {
                found = child;
                break;
            }
    return found.Get();
}

vk::Transform* GameManager::DebrisArea() { return Area(&GameManager::debrisArea, "Debris Area"); }
vk::Transform* GameManager::FxArea() { return Area(&GameManager::fxArea, "FX Area"); }

}  // namespace game
