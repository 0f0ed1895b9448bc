// The interface wired to the platform: the window's pointers and screen size, the input's
// joystick axes and the main camera for scene labels.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace vk::ui {

UiSystem& Install(Engine& engine, const std::string& spriteFolder) {
    if (auto* existing = engine.GetSystem<UiSystem>()) return *existing;
    SetSpriteFolder(spriteFolder);
    Font::Default();
    SetWorldProjector([](const glm::vec3& world) -> std::optional<ScreenProjection> {
        Camera* camera = Camera::Main();
        if (!camera) return std::nullopt;
        glm::vec3 s = camera->WorldToScreenPoint(world);
        if (s.z <= camera->nearClipPlane) return std::nullopt;
        float viewHeight = 2.0f * std::tan(glm::radians(camera->VerticalFieldOfView()) * 0.5f) * s.z;
        return ScreenProjection{{s.x, s.y}, float(camera->PixelSize().y) / viewHeight, s.z};
    });
    UiHooks hooks;
    hooks.pointers = [] { return Input::Pointers(); };
    hooks.screenSize = [] { return Input::ScreenSize(); };
    hooks.joystickAxes = [](float h, float v) { Input::SetJoystickAxes(h, v); };
    return engine.AddSystem<UiSystem>(std::move(hooks));
}

}  // namespace vk::ui
