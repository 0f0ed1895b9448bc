#pragma once
// For the tests that look at what is drawn: a window to draw in, a PNG the renderer wrote read
// back as RGBA pixels, and the next frame of an engine captured that way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <stb/stb_image.h>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace vk::test {

// A window (vsync off) of the default size; null, with the reason in `whyNot`, when there is no
// display or no OpenGL 3.3 context.
inline std::unique_ptr<render::Window> OpenTestWindow(std::string& whyNot) {
    if (!std::getenv("DISPLAY")) {
        whyNot = "no display";
        return nullptr;
    }
    render::WindowOptions options;
    options.vsync = false;
    std::unique_ptr<render::Window> window = render::Window::Create(options);
    if (!window) whyNot = "no OpenGL 3.3 context";
    return window;
}

struct Shot {
    int w = 0, h = 0;
    std::vector<unsigned char> px;   // RGBA, rows from the top
    // The colour at a pixel (clamped to the picture), 0..1.
    glm::vec3 At(glm::vec2 p) const {
        int x = std::clamp(int(p.x), 0, w - 1), y = std::clamp(int(p.y), 0, h - 1);
        const unsigned char* c = &px[size_t((y * w + x) * 4)];
        return glm::vec3(c[0], c[1], c[2]) / 255.0f;
    }
};

// Empty (a failure of the test) when the file cannot be read.
inline Shot ReadShot(const std::string& file) {
    Shot shot;
    int n = 0;
    unsigned char* data = stbi_load(file.c_str(), &shot.w, &shot.h, &n, 4);
    if (!data) {
        ADD_FAILURE() << "cannot read " << file;
        return shot;
    }
    shot.px.assign(data, data + shot.w * shot.h * 4);
    stbi_image_free(data);
    return shot;
}

// The next frame of `engine` (a step of `dt`), written by `renderer` to `file` and read back.
inline Shot CaptureFrame(Engine& engine, render::RenderSystem& renderer, const std::string& file, float dt) {
    renderer.RequestScreenshot(file, 1);
    engine.Frame(dt);
    EXPECT_TRUE(renderer.ScreenshotWritten()) << file;
    return ReadShot(file);
}

}  // namespace vk::test
