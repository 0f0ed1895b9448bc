/*
 * Opens an SDL window with its OpenGL context and ties the lifetime of both, and of the SDL
 * subsystems they need, to one Window object. Create goes through subsystems, context attributes,
 * window, context and version check in that order, since each step needs the one before. The
 * drawable size is handed to Input after creation and after each successful full-screen switch, so
 * input and rendering agree on the pixels.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace vk::render {

std::unique_ptr<Window> Window::Create(const WindowOptions& o) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Error(std::string("Cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    // A missing controller subsystem is only a warning; the window opens all the same.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::Warning(std::string("No game controller support: ") + SDL_GetError());

    // SDL reads these attributes when the window and context are made, so they must be set before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                     flags);
    if (!w) {
        log::Error(std::string("Cannot open the window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        log::Error(std::string("Cannot make an OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    // From here the Window owns both handles, so a plain return on failure cleans up through the
    // destructor; the exits above had to undo their steps by hand.
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->context_ = ctx;
    // The version is ten times the major number plus the minor one, so 3.3 is 33 and a driver
    // reporting 21 is logged as "2.1". The query needs the context made current above.
    if (epoxy_gl_version() < 33) {
        log::Error("OpenGL 3.3 is needed; the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                   std::to_string(epoxy_gl_version() % 10));
        return nullptr;
    }
    if (o.vsync) {
        // Adaptive sync first, then plain vsync.
        win->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        if (!win->vsync_) log::Info("Vsync is not available; the frame rate is paced by the clock");
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    log::Info(std::string("OpenGL ") + (version ? version : "?") + " on " + (renderer ? renderer : "?"));
    if (o.fullscreen) win->SetFullscreen(true);
    Input::SetScreenSize(win->DrawableSize());
    return win;
}

Window::~Window() {
    // The context goes before its window, and both before the video subsystem shuts down.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::SetFullscreen(bool on) {
    // The size is saved only when leaving windowed mode; a second call with true would otherwise
    // store the full-screen size.
    if (on && !fullscreen_) windowed_ = Size();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warning(std::string("Cannot switch full screen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    Input::SetScreenSize(DrawableSize());
}

}  // namespace vk::render
