/*
 * Answers the options events by swapping two pages and projects world points onto the canvas.
 * Awake sets the shared instance that UIDamageNum and UIHudArea use for their positions; without
 * it they fall back to (0, 0).
 */
#include "game/ui/UIGame.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/services/EventBus.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Constants.h"
#include "game/core/SceneManagers.h"
#include "game/ui/UIPage.h"

namespace game {

void UIGame::Awake() {
    instance = this;
    // The bus drops these once this root is destroyed, so they never reach a root of an earlier
    // scene.
    vk::EventBus::Listen(Events::UI_OPTIONS_OPEN, "", this, [this] { OnUIOptionsOpen(); });
    vk::EventBus::Listen(Events::UI_OPTIONS_CLOSE, "", this, [this] { OnUIOptionsClose(); });
}

void UIGame::OnUIOptionsOpen() {
    if (UIPage* p = pageGame.Get()) p->Out();
    if (UIPage* p = pageOptions.Get()) p->In();
}

void UIGame::OnUIOptionsClose() {
    if (UIPage* p = pageGame.Get()) p->In();
    if (UIPage* p = pageOptions.Get()) p->Out();
}

glm::vec2 UIGame::WorldToCanvas(const glm::vec3& worldPos) const {
    // The camera manager's camera is preferred; the engine's main camera serves when there is no
    // manager or it holds none.
    vk::Camera* camera = nullptr;
    if (CameraManager* manager = CameraManager::instance.Get()) camera = manager->main.Get();
    if (!camera) camera = vk::Camera::Main();
    if (!camera) return glm::vec2(0.0f);
    const glm::vec3 v = camera->WorldToViewportPoint(worldPos);
    const glm::vec2 s = vk::ui::ElementRect(gameObject()).Size();
    // Viewport 0.5 becomes 0: on a rectangle 1000 wide, x = 0.75 gives 750 - 500 = 250.
    return {v.x * s.x - s.x * 0.5f, v.y * s.y - s.y * 0.5f};
}

vk::Rect UIGame::WorldToCanvas(const WorldBounds& bounds) const {
    glm::vec2 lo(0.0f), hi(0.0f);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks the side on one axis: i = 5 is +x, -y, +z.
        const glm::vec3 sign{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        const glm::vec2 p = WorldToCanvas(bounds.center + sign * bounds.extents);
        // The first corner seeds both limits; starting from (0, 0) would always draw the canvas
        // centre into the rectangle.
        lo = i == 0 ? p : glm::min(lo, p);
        hi = i == 0 ? p : glm::max(hi, p);
    }
    return vk::Rect::FromMinMax(lo, hi);
}

}  // namespace game
