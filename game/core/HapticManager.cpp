/*
 * Creates the haptic manager on demand and passes patterns to the engine's haptics service while
 * the component is enabled.
 */
#include "game/core/HapticManager.h"

#include "engine/core/Engine.h"

namespace game {

HapticManager& HapticManager::Instance() {
    // The reference is weak, so if the manager has been destroyed the code below makes another.
    if (HapticManager* live = instance.Get()) return *live;
    HapticManager* made = nullptr;
    if (vk::GameObject* o = vk::Engine::Current().Instantiate(kTemplateName)) made = o->GetComponent<HapticManager>();
    // Reached both when no object came back and when the object lacks the component, so the caller
    // still gets a valid reference.
    if (!made) {
        vk::log::Error(std::string("Template \"") + kTemplateName + "\" gave no haptic manager; making a bare one");
        made = &vk::GameObject::Create(kTemplateName).AddComponent<HapticManager>();
    }
    made->gameObject().SetPersistent(true);
    instance = made;
    return *made;
}

void HapticManager::Trigger(vk::HapticPattern type) {
    if (Enabled()) vk::Haptics::Instance().Play(type);
}

void HapticManager::BuildTemplate(vk::GameObject& root) { root.AddComponent<HapticManager>(); }

}  // namespace game
