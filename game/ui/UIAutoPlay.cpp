#include "game/ui/UIAutoPlay.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Controls.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

constexpr double kStartDelaySeconds = 0.5;
constexpr double kTurnRate = 0.3;      // radians of stick direction per second of play
constexpr float kCloseEnough = 7.0f;   // ground distance at which the mecha stops and fights

// The living enemy nearest to the mecha, or nullptr.
const EnemyState* NearestEnemy() {
    const EnemySpawnManager* spawner = EnemySpawnManager::Instance();
    if (!spawner) return nullptr;
    const EnemyState* nearest = nullptr;
    for (const auto& e : spawner->enemies)
        if (e && !e->EnemyIsDead() && (!nearest || e->distanceToPlayer < nearest->distanceToPlayer)) nearest = e.get();
    return nearest;
}

// A press as the pointer would make it: only a button that is shown and interactable reacts.
bool Press(vk::Button* button) {
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
    button->onClick.Invoke();
    return true;
}

bool Shown(const vk::Ref<vk::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

void UIAutoPlay::AfterFrame() {
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        Steer(false);
        return;
    }
    Steer(steer_ && Shown(ui->PageGame) && vk::Time::TimeScale() > 0.0f);
    const bool won = Shown(ui->PageWin), lost = Shown(ui->PageFail);
    if ((won || lost) && !endReported_)
        vk::log::Info(std::string("Autoplay: the run ended in ") + (won ? "victory" : "defeat") + " at level " +
                      std::to_string(ModelGamePlay::PlayerLevel.Value()) + ", " +
                      std::to_string(ModelGamePlay::CoinNum.Value()) + " coins");
    endReported_ = won || lost;
    if (Shown(ui->UpgradeMenu)) {
        if (TakeFirstCard()) vk::log::Info("Autoplay: took the first card");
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
    if (now - startPageSince_ < kStartDelaySeconds) return;
    if (PressStart()) {
        vk::log::Info("Autoplay: pressed start");
        startPressed_ = true;
    }
}

bool UIAutoPlay::PressStart() {
    UIManager* ui = UIManager::Instance();
    return ui && Shown(ui->PageStart) && ui->sBtnStart && Press(ui->sBtnStart->gameObject().GetComponent<vk::Button>());
}

bool UIAutoPlay::TakeFirstCard() {
    UIManager* ui = UIManager::Instance();
    return ui && Shown(ui->UpgradeMenu) && !ui->BtnsUpgrade.empty() && Press(ui->BtnsUpgrade.front().Get());
}

void UIAutoPlay::Steer(bool playing) {
    if (playing) {
        glm::vec2 stick(0.0f);
        if (const EnemyState* enemy = NearestEnemy()) {
            const glm::vec3 to = enemy->enemyPivotPos - ModelGamePlay::PlayerPosition();
            const glm::vec2 ground(to.x, to.z);   // the stick's up is the field's +z
            if (glm::length(ground) > kCloseEnough) stick = glm::normalize(ground);
        } else {
            const double angle = vk::Time::Elapsed() * kTurnRate;
            stick = {float(std::cos(angle)), float(std::sin(angle))};
        }
        vk::Input::InjectStick(stick.x, stick.y);
        steering_ = true;
    } else if (steering_) {
        vk::Input::InjectStick(0.0f, 0.0f);
        steering_ = false;
    }
}

}  // namespace game
