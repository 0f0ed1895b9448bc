/*
 * Drives the engine one frame at a time, with a fixed step or the measured time since the previous
 * frame, and tests the stop conditions after each frame. Pacing comes last, so a run that is
 * ending never sleeps first. The same loop serves windowed and headless runs, with a null window
 * skipping the key and vsync checks.
 */
#include "app/FrameLoop.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "content/scenes/opening.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/ui/UIAutoPlay.h"

namespace app {

void RunFrames(vk::Engine& engine, vk::render::Window* window, const Options& o) {
    auto& renderer = *engine.GetSystem<vk::render::RenderSystem>();
    const bool headless = o.headless;
    const bool measureFps = o.MeasureFps();
    const float dt = o.dt;
    const long frames = o.frames;
    const double seconds = o.seconds;
    const long fpsFrom = o.fpsFrom;

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    auto deadline = last;
    const bool fixed = dt > 0.0f;
    long frame = 0;
    game::UIAutoPlay autoPlay({content::opening::kAcceptButton, content::opening::kLoginButton}, o.quitAfter);
    autoPlay.SetSteering(!o.standStill);
    clock::time_point fpsStart;
    while (!engine.QuitRequested()) {
        float step = dt;
        if (!fixed) {
            auto now = clock::now();
            step = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        // Taken just before the frame with index fpsFrom runs: with fpsFrom 100 and a stop after
        // 400 frames, 300 frames are divided by the time they took.
        if (measureFps && frame == fpsFrom) fpsStart = clock::now();
        renderer.SetDrawing(frame >= o.drawFrom);
        engine.Frame(step);
        ++frame;
        if (o.autoplay) autoPlay.AfterFrame();
        if (frames > 0 && frame >= frames) break;
        // The 1e-9 absorbs rounding, so a clock a hair short of the limit does not cost an extra
        // frame.
        if (seconds > 0.0 && vk::Time::UnscaledElapsed() + 1e-9 >= seconds) break;
        if (headless && frames == 0 && seconds == 0.0 && fixed) break;
        if (window && vk::Input::GetKeyDown(vk::Key::F11)) window->ToggleFullscreen();

        // Hold the frame rate the game asks for (60 when it asks for none) by the clock, unless
        // vsync already holds the window to the display's (or nothing is drawn).
        int target = vk::Time::TargetFrameRate();
        if (window && window->VsyncOn()) target = 0;
        else if (target <= 0 && window) target = 60;
        if (target > 0 && !(headless && fixed) && !measureFps && renderer.Drawing()) {
            // Counted from the previous deadline, not from now, so a slightly late wake-up
            // shortens the next wait instead of lowering the rate.
            deadline += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / target));
            auto now = clock::now();
            // Without this, a long stall would be followed by a burst of frames with no wait.
            if (deadline < now - std::chrono::milliseconds(100)) deadline = now;   // fell behind: start over
            std::this_thread::sleep_until(deadline);
        } else if (!fixed && headless) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Also guarantees that fpsStart was set and that at least one frame was timed.
    if (measureFps && frame > fpsFrom) {
        const double wall = std::chrono::duration<double>(clock::now() - fpsStart).count();
        const vk::render::FrameStats& last = renderer.LastFrame();
        std::printf("%.1f fps (%ld frames from frame %ld in %.2f s; last frame: %d draw calls, %d instances, "
                    "%d shadow casters, %d particles)\n",
                    double(frame - fpsFrom) / wall, frame - fpsFrom, fpsFrom, wall, last.drawCalls, last.instances,
                    last.shadowCasters, last.particles);
    }
}

}  // namespace app
