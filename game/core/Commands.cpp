/*
 * Changes the shared run state in ModelGamePlay through its observable values, so a write also
 * notifies their listeners.
 */
#include "game/core/Commands.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/ModelGamePlay.h"

namespace game {

void DamageCommand::Execute(int value) {
    const int effective = value - ModelGamePlay::ConstantResitant;
    // With an armour of 3, a hit of 3 leaves 0 and is dropped, while a hit of 5 takes 2.
    if (effective >= 1) ModelGamePlay::PlayerHealth.SetValue(ModelGamePlay::PlayerHealth.Value() - effective);
}

void RestoreCommand::Execute(int value) {
    ModelGamePlay::PlayerHealth.SetValue(
        std::min(ModelGamePlay::PlayerHealth.Value() + value, ModelGamePlay::PlayerMaxHealht));
}

void ExpAddCommand::Execute(int value) {
    // Logged once for each stretch of time the table stays empty.
    static bool reportedEmptyTable = false;

    ModelGamePlay::ExpPlayer.SetValue(ModelGamePlay::ExpPlayer.Value() + value);
    const std::vector<int>& table = ModelGamePlay::ExpLevelUpRequire;
    if (table.empty()) {
        if (!reportedEmptyTable)
            vk::log::Error("Experience credited without a level table: no level-up until it is loaded");
        reportedEmptyTable = true;
        return;
    }
    reportedEmptyTable = false;
    const int last = int(table.size()) - 1;
    const int index = std::clamp(ModelGamePlay::PlayerLevel.Value(), 0, last);
    // With a first row of 10 at level 0, a total of 10 does nothing; 13 raises the level and the
    // surplus 3 is lost. Level listeners run while the old experience is still stored.
    if (ModelGamePlay::ExpPlayer.Value() > table[size_t(index)]) {
        ModelGamePlay::PlayerLevel.SetValue(ModelGamePlay::PlayerLevel.Value() + 1);
        ModelGamePlay::ExpPlayer.SetValue(0);
    }
}

}  // namespace game
