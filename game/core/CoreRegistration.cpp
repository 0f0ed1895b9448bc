#include "game/core/CoreRegistration.h"

#include "engine/core/Engine.h"
#include "game/core/AppManager.h"
#include "game/core/DataManager.h"
#include "game/core/HapticManager.h"
#include "game/core/ModelGamePlay.h"

namespace game {

void RegisterCore(vk::Engine& engine) {
    // Runs after the old scene's objects are gone and before the new scene's are made.
    engine.AddResetHook([] { ModelGamePlay::Reset(); });
    engine.RegisterTemplate(DataManager::kTemplateName, &DataManager::BuildTemplate);
    engine.RegisterTemplate(HapticManager::kTemplateName, &HapticManager::BuildTemplate);
    engine.RegisterTemplate(AppManager::kTemplateName, &AppManager::BuildTemplate);
}

}  // namespace game
