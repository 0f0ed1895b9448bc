#include "app/AutoPlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Controls.h"
#include "game/ui/UIManager.h"

namespace app {
namespace {

constexpr double kStartDelaySeconds = 0.5;
constexpr double kTurnRate = 0.3;   // radians of stick direction per second of play

// A press as the pointer would make it: only a button that is shown and interactable reacts.
bool Press(vk::Button* button) {
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    button->onClick.Invoke();
    return true;
}

bool Shown(const vk::Ref<vk::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

void AutoPlay::AfterFrame() {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui) {
        Steer(false);
        return;
    }
    Steer(Shown(ui->PageGame) && vk::Time::TimeScale() > 0.0f);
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
    const double now = vk::Time::UnscaledElapsed();
    if (startPageSince_ < 0.0) startPageSince_ = now;
    if (now - startPageSince_ < kStartDelaySeconds || !ui->sBtnStart) return;
    if (Press(ui->sBtnStart->gameObject().GetComponent<vk::Button>())) {
        vk::log::Info("Autoplay: pressed start");
        startPressed_ = true;
    }
}

void AutoPlay::Steer(bool playing) {
    if (playing) {
        const double angle = vk::Time::Elapsed() * kTurnRate;
        vk::Input::InjectStick(float(std::cos(angle)), float(std::sin(angle)));
        steering_ = true;
    } else if (steering_) {
        vk::Input::InjectStick(0.0f, 0.0f);
        steering_ = false;
    }
}

}  // namespace app
