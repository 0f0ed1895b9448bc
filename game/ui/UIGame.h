#pragma once
// The root of the in-game interface: it swaps the game and options pages when the options are
// opened or closed on the named-event bus, and converts world points into canvas positions for
// the displays that follow scene objects.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace game {

class UIPage;
class UIPopTip;
class UINotification;
class UIHudArea;
class UIHealthBarArea;

// An axis-aligned box in the world: its centre and half its size on each axis.
struct WorldBounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
};

class UIGame : public vk::Component {
public:
    // The live root; reads as none once it is destroyed.
    static inline vk::Ref<UIGame> instance;

    vk::Ref<UIPage> pageMenu;
    vk::Ref<UIPage> pageOptions;
    vk::Ref<UIPage> pageShop;
    vk::Ref<UIPage> pageGame;
    vk::Ref<UIPage> pagePause;
    vk::Ref<UIPage> pageFailed;
    vk::Ref<UIPage> pageSucceeded;
    vk::Ref<UIPage> pageAdFailed;
    vk::Ref<UIPopTip> popTip;
    vk::Ref<UINotification> notification;
    vk::Ref<UIHudArea> areaHud;
    vk::Ref<UIHealthBarArea> areaHealthBar;

    // A world point as a position relative to the centre of this component's rectangle, in its
    // units, through the main camera's viewport. (0, 0) when there is no camera.
    glm::vec2 WorldToCanvas(const glm::vec3& worldPos) const;
    // The rectangle around the eight corners of the box.
    vk::Rect WorldToCanvas(const WorldBounds& bounds) const;

    void Awake() override;

private:
    void OnUIOptionsOpen();
    void OnUIOptionsClose();
};

}  // namespace game
