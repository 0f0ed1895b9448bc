/*
 * Copies the saved settings into the option controls once, skipping a control that is not wired;
 * the quality level is passed as its name.
 */
#include "game/ui/UIOptions.h"

#include "game/core/DataManager.h"
#include "game/ui/UIButtonSelector.h"
#include "game/ui/UIButtonSwitch.h"

namespace game {

void UIOptions::Start() {
    const PlayerData& player = DataManager::PlayerData();
    if (UIButtonSwitch* s = buttonSound.Get()) s->SetState(player.enableSound);
    if (UIButtonSwitch* h = buttonHaptic.Get()) h->SetState(player.enableHaptic);
    if (UIButtonSelector* q = buttonQuality.Get()) q->SetValue(QualityData::LevelName(player.qualityLevel));
}

}  // namespace game
