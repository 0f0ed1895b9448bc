#include "app/AutoPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Controls.h"
#include "game/ui/UIManager.h"

namespace app {
namespace {

constexpr double kStartDelaySeconds = 0.5;

// A press as the pointer would make it: only a button that is shown and interactable reacts.
bool Press(vk::Button* button) {
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    button->onClick.Invoke();
    return true;
}

bool Shown(const vk::Ref<vk::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

void AutoPlay::AfterFrame(double realSeconds) {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) return;
    if (Shown(ui->UpgradeMenu) && !ui->BtnsUpgrade.empty()) {
        if (Press(ui->BtnsUpgrade.front().Get())) vk::log::Info("Autoplay: took the first card");
        return;
    }
    if (!Shown(ui->PageStart)) {
        startPageSince_ = -1.0;
        startPressed_ = false;
        return;
    }
    if (startPressed_) return;   // once per showing of the start page, while it fades out
    if (startPageSince_ < 0.0) startPageSince_ = realSeconds;
    if (realSeconds - startPageSince_ < kStartDelaySeconds || !ui->sBtnStart) return;
    if (Press(ui->sBtnStart->gameObject().GetComponent<vk::Button>())) {
        vk::log::Info("Autoplay: pressed start");
        startPressed_ = true;
    }
}

}  // namespace app
