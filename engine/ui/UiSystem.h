#pragma once
// The interface as a frame system. Each frame, in BeginFrame (add it after the input system):
// screen size, layout groups, pointer events, then the joysticks' axes into the input. The
// overlay it draws (scene labels, then the canvases in order) is handed to the renderer as an
// overlay source.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Overlay.h"
#include "engine/ui/EventSystem.h"

namespace vk {

// Where the interface meets the platform; Install wires these to the window's input, tests to
// their own feeds.
struct UiHooks {
    std::function<std::vector<Pointer>()> pointers;      // this frame's pointers
    std::function<glm::ivec2()> screenSize;              // pixels
    std::function<void(float, float)> joystickAxes;      // horizontal, vertical
};

class UiSystem : public EngineSystem {
public:
    explicit UiSystem(UiHooks hooks);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void BeginFrame() override;
    void BeforeSceneUnload() override { events_.Reset(); }

    EventSystem& Events() { return events_; }
    // Lays out every active layout group of every root canvas, parents first.
    static void LayoutAll();
    // What the interface draws now, in window pixels.
    static void BuildOverlay(render::OverlayFrame& frame);

private:
    UiHooks hooks_;
    EventSystem events_;
    int overlaySource_ = 0;
};

namespace ui {
// Adds the interface system to the engine (once; later calls return the same one), wired to
// the input and the main camera, and builds the sprite atlas from `spriteFolder`.
UiSystem& Install(Engine& engine, const std::string& spriteFolder);
}  // namespace ui

}  // namespace vk
