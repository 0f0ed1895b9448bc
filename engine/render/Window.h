#pragma once
// The game's window with an OpenGL 3.3 core context: resizable, high-DPI aware, vsync.
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace vk::render {

struct WindowOptions {
    std::string title = "Varkoth";
    int width = 540;    // the game is a portrait phone game
    int height = 960;
    bool vsync = true;
    bool fullscreen = false;
};

class Window {
public:
    // Null (logged) when no window or no 3.3 core context can be made.
    static std::unique_ptr<Window> Create(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    glm::ivec2 DrawableSize() const;   // pixels
    glm::ivec2 Size() const;           // window units (differs from pixels on high-DPI screens)
    // Window units out of full screen: the size now, or while full screen the size it had before.
    glm::ivec2 WindowedSize() const { return fullscreen_ ? windowed_ : Size(); }
    void Swap();
    void SetFullscreen(bool on);
    bool Fullscreen() const { return fullscreen_; }
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    bool VsyncOn() const { return vsync_; }
    SDL_Window* Handle() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    glm::ivec2 windowed_{0, 0};   // the size before full screen
    bool vsync_ = false;
};

}  // namespace vk::render
