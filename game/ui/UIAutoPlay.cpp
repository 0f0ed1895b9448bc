#include "game/ui/UIAutoPlay.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ModelGamePlay.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

constexpr double kTapDelaySeconds = 0.5;   // how long a button shows before it is tapped
constexpr double kTurnRate = 0.3;          // radians of stick direction per second of play
constexpr float kCloseEnough = 7.0f;       // ground distance at which the mecha stops and fights

// The living enemy nearest to the mecha, or nullptr.
const EnemyState* NearestEnemy() {
    const EnemySpawnManager* spawner = EnemySpawnManager::Instance();
    if (!spawner) return nullptr;
    const EnemyState* nearest = nullptr;
    for (const auto& e : spawner->enemies)
        if (e && !e->EnemyIsDead() && (!nearest || e->distanceToPlayer < nearest->distanceToPlayer)) nearest = e.get();
    return nearest;
}

bool Usable(const vk::Button* button) {
    return button && button->IsActiveAndEnabled() && button->IsInteractable();
}

// A press made at once, as the button's click: only a button that is shown and interactable reacts.
bool Press(vk::Button* button) {
    if (!Usable(button)) return false;
    button->onClick.Invoke();
    return true;
}

bool Shown(const vk::Ref<vk::GameObject>& object) { return object && object->ActiveInHierarchy(); }

vk::Button* ButtonOf(const vk::Ref<vk::Button>& ref) { return ref.Get(); }
vk::Button* ButtonOf(const TransformRef& ref) { return ref ? ref->gameObject().GetComponent<vk::Button>() : nullptr; }

}  // namespace

void UIAutoPlay::AfterFrame() {
    if (tapUp_) {   // the second half of a tap
        vk::Input::InjectMouseButton(0, false, *tapUp_);
        tapUp_.reset();
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        Steer(false);
        TapOpening();
        return;
    }
    const bool playing = Shown(ui->PageGame) && vk::Time::TimeScale() > 0.0f;
    Steer(steer_ && playing);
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
    QuitWhenDue(playing);
    if (!Shown(ui->PageStart)) {
        startTapped_ = false;
        return;
    }
    // Once per showing of the start page: it stays a while as it fades out.
    if (!startTapped_ && ShownLongEnough(ui->PageStart.Get()) && Tap(ButtonOf(ui->sBtnStart))) {
        vk::log::Info("Autoplay: tapped start");
        startTapped_ = true;
    }
}

void UIAutoPlay::QuitWhenDue(bool playing) {
    if (quitAfter_ <= 0.0) return;
    if (playing) playedSeconds_ += vk::Time::DeltaTime();
    UIManager& ui = *UIManager::Instance();
    if (playedSeconds_ < quitAfter_) {
        // Paused before its time (the window lost its focus): back to the run, as a player coming
        // back would, or the time to quit would never come.
        if (Shown(ui.PagePause) && ShownLongEnough(ui.PagePause.Get()) && Tap(ButtonOf(ui.BtnResume)))
            vk::log::Info("Autoplay: tapped resume, the run was paused before its time");
        return;
    }
    if (playing && Tap(ButtonOf(ui.BtnPause))) {
        vk::log::Info("Autoplay: tapped pause to quit");
    } else if (Shown(ui.PagePause) && ShownLongEnough(ui.PagePause.Get()) && Tap(ButtonOf(ui.BtnQuit))) {
        vk::log::Info("Autoplay: tapped quit");
    }
}

void UIAutoPlay::TapOpening() {
    for (const std::string& name : openingButtons_) {
        vk::GameObject* object = vk::GameObject::Find(name);
        vk::Button* button = object ? object->GetComponent<vk::Button>() : nullptr;
        if (!Usable(button)) continue;
        if (ShownLongEnough(button) && Tap(button)) vk::log::Info("Autoplay: tapped " + name);
        return;
    }
}

// True once `what` has been the thing waited for during kTapDelaySeconds of real time; each tap
// starts the wait again, so a button that stays is tapped again only after another delay.
bool UIAutoPlay::ShownLongEnough(const void* what) {
    const double now = vk::Time::UnscaledElapsed();
    if (waitingFor_ != what) {
        waitingFor_ = what;
        shownSince_ = now;
    }
    return now - shownSince_ >= kTapDelaySeconds;
}

bool UIAutoPlay::Tap(vk::Button* button) {
    if (!Usable(button)) return false;
    const auto* rt = button->gameObject().GetComponent<vk::RectTransform>();
    if (!rt) return false;
    glm::vec2 centre(0.0f);
    for (const glm::vec2& corner : rt->ScreenCorners()) centre += corner * 0.25f;
    // Only where the pointer would reach it: not while something in front still covers it.
    vk::GameObject* hit = vk::EventSystem::Raycast(centre);
    while (hit && hit != &button->gameObject()) hit = hit->transform().Parent() ? &hit->transform().Parent()->gameObject() : nullptr;
    if (!hit) return false;
    vk::Input::InjectMouseButton(0, true, centre);
    tapUp_ = centre;
    waitingFor_ = nullptr;
    return true;
}

bool UIAutoPlay::PressStart() {
    UIManager* ui = UIManager::Instance();
    return ui && Shown(ui->PageStart) && Press(ButtonOf(ui->sBtnStart));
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
