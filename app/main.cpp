// varkoth: the game. Headless runs the same frame loop without a window or audio device, for
// tests and benchmarks.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "content/Content.h"
#include "content/scenes/opening.h"
#include "engine/boot/Boot.h"
#include "engine/core/Engine.h"
#include "engine/core/LeakCheck.h"
#include "engine/input/Input.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/services/StoredFile.h"
#include "game/run/GameProcessManager.h"
#include "game/run/RunStatsFile.h"
#include "game/ui/UIAutoPlay.h"

namespace {
// The first variable that is set and not empty wins; an empty one counts as unset. With only
// HOME=/home/u the result is /home/u/.local/share/varkoth. With neither, the folder is relative to
// the working directory. Nothing is created here.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/varkoth";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/varkoth";
    return "./varkoth-data";
}
}  // namespace

// Exit codes: 0 for a normal end, 1 when no window opens or the screenshot was not written, 2 for
// a log file, stats file, scene or mix of options that cannot be used, 3 when another game holds
// the data folder. Parse errors return CLI11's own code.
int main(int argc, char** argv) {
    CLI::App cli{"Varkoth"};
    bool headless = false;
    double seconds = 0.0;
    long frames = 0;
    // Zero stands for real time. The option's range starts at 0.0001, so zero can only mean that
    // --dt was not given.
    float dt = 0.0f;
    unsigned seed = 0;
    // Kept apart from the value so that --seed 0 still counts as a seed.
    bool seedGiven = false;
    std::string dataDir = DefaultDataDir();
    std::string logFile;
    std::string screenshot;
    std::string scene = "Opening";
    std::string quality;
    std::string language;
    bool developer = false;
    bool autoplay = false;
    double quitAfter = 0.0;
    bool standStill = false;
    std::string statsFile;
    // Frame 0 is a valid choice, so "off" has to be negative; the option itself refuses negative
    // numbers.
    long fpsFrom = -1;
    cli.add_flag("--headless", headless, "Run without a window or audio device");
    cli.add_option("--seconds", seconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", dt, "Fixed frame time in seconds (default: real time)")->check(CLI::Range(0.0001, 1.0));
    cli.add_option_function<unsigned>("--seed", [&](const unsigned& s) { seed = s; seedGiven = true; },
                                      "Seed of the game's random generator");
    cli.add_option("--data-dir", dataDir, "Where settings and saves are kept");
    cli.add_option("--log-file", logFile, "Also write the log to this file");
    cli.add_option("--screenshot", screenshot, "Write the last frame (see --frames, default 1) to this PNG and exit");
    cli.add_option("--scene", scene, "Scene to start in");
    cli.add_option("--quality", quality, "Graphics quality at start")
        ->check(CLI::IsMember({"Low", "Medium", "High", "Ultra"}));
    cli.add_option("--language", language,
                   "Language of every text (default: from LANGUAGE, LC_ALL, LC_MESSAGES or LANG, else zh-Hans)")
        ->check(CLI::IsMember({"zh-Hans", "en"}));
    cli.add_flag("--developer", developer,
                 "Turn on the developer keys of the battle, with Ctrl held (Ctrl+F, S, D, G, O, Space)");
    cli.add_flag("--autoplay", autoplay,
                 "Play by itself: accept the terms and log in, tap start, take the first card of every menu, steer");
    cli.add_option("--quit-after", quitAfter, "With --autoplay: after this many seconds of a run, quit from the pause page")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--stand-still", standStill, "With --autoplay: never steer, only tap start and take cards");
    cli.add_option("--stats-file", statsFile, "Write the run's state once a second of play to this CSV file");
    cli.add_option("--fps-from", fpsFrom,
                   "Draw as fast as possible (no vsync, no pacing) and print the frame rate from this frame to the last")
        ->check(CLI::NonNegativeNumber);
    // Returns from main on --help or a refused option, before any file, lock or window is opened.
    // The code below can rely on the checks above.
    CLI11_PARSE(cli, argc, argv);
    const bool measureFps = fpsFrom >= 0;
    game::GameProcessManager::DeveloperKeys = developer;

    // Done before the other set-up so that the messages from there on reach the file too.
    if (!logFile.empty() && !vk::log::SetFile(logFile)) {
        vk::log::Error("Cannot open the log file " + logFile);
        return 2;
    }
    // Lives outside the engine's block, so it is destroyed only after the engine.
    std::optional<game::RunStatsFile> stats;
    if (!statsFile.empty() && !stats.emplace(statsFile).IsOpen()) {
        vk::log::Error("Cannot open the stats file " + statsFile);
        return 2;
    }
    if (!screenshot.empty() && headless) {
        vk::log::Error("--screenshot needs a window; leave out --headless");
        return 2;
    }
    std::error_code ec;
    // With an error code this call does not throw, and a folder that already exists is no error. A
    // failure only warns, and the game still starts.
    std::filesystem::create_directories(dataDir, ec);
    if (ec) vk::log::Warning("Cannot create the data folder " + dataDir + ": " + ec.message());
    // One game per data folder: two would write over each other's settings and save.
    vk::stored::FolderLock dataLock;
    std::string why;
    switch (dataLock.Acquire(dataDir, why)) {
        case vk::stored::FolderLock::Result::Taken: break;
        case vk::stored::FolderLock::Result::InUse:
            vk::log::Error("Cannot start: " + why + "; close it or give another --data-dir");
            return 3;
        case vk::stored::FolderLock::Result::Failed:
            // Nothing can be saved there either; the stores will say so.
            vk::log::Warning("The data folder is not locked: " + why);
            break;
    }
    if (!quality.empty()) vk::QualitySettings::SetQualityLevel(vk::QualitySettings::FindLevel(quality));

    // The window outlives the engine, whose renderer uses its context until the end.
    std::unique_ptr<vk::render::Window> window;
    if (!headless) {
        vk::render::WindowOptions options;
        // Vsync would cap the measured rate at the display's.
        options.vsync = !measureFps;
        window = vk::render::Window::Create(options);
        if (!window) {
            vk::log::Error("No window could be opened; --headless runs without one");
            return 1;
        }
    }

    int exitCode = 0;
    {
        vk::Engine engine;
        vk::BootOptions boot;
        boot.headless = headless;
        // Null when headless. The engine only borrows the window; main keeps ownership.
        boot.window = window.get();
        boot.dataDir = dataDir;
        boot.language = language;
        if (seedGiven) boot.seed = seed;
        vk::Boot(engine, boot);
        auto& renderer = *engine.GetSystem<vk::render::RenderSystem>();
        content::RegisterAll(engine);
        if (!engine.HasScene(scene)) {
            vk::log::Error("There is no scene \"" + scene + "\"");
            return 2;
        }
        engine.LoadSceneNow(scene);
        if (!screenshot.empty()) {
            // This limit also ends the loop below: with --frames 120 the shot is asked of frame
            // 120 and the loop stops right after it.
            if (frames <= 0) frames = 1;
            const auto folder = std::filesystem::path(screenshot).parent_path();
            if (!folder.empty()) std::filesystem::create_directories(folder, ec);
            renderer.RequestScreenshot(screenshot, int(frames));
        }

        using clock = std::chrono::steady_clock;
        auto last = clock::now();
        auto deadline = last;
        // A fixed step ignores how long a frame really took: 500 frames at --dt 0.02 advance the
        // engine by 10 s, however fast they run.
        const bool fixed = dt > 0.0f;
        long frame = 0;
        game::UIAutoPlay autoPlay({content::opening::kAcceptButton, content::opening::kLoginButton}, quitAfter);
        autoPlay.SetSteering(!standStill);
        clock::time_point fpsStart;
        while (!engine.QuitRequested()) {
            float step = dt;
            if (!fixed) {
                auto now = clock::now();
                // Measured from the same point of the previous pass, so the sleep at the end of
                // the loop is part of the step. The first step is close to zero.
                step = std::chrono::duration<float>(now - last).count();
                last = now;
            }
            // Taken before the frame runs, so that this frame is counted: from frame 100 until 400
            // frames are done makes 300.
            if (measureFps && frame == fpsFrom) fpsStart = clock::now();
            engine.Frame(step);
            ++frame;
            if (autoplay) autoPlay.AfterFrame();
            if (frames > 0 && frame >= frames) break;
            // Unscaled time keeps counting while the game's time scale is zero. The tiny margin
            // keeps a rounding error in the sum from costing one more frame.
            if (seconds > 0.0 && vk::Time::UnscaledElapsed() + 1e-9 >= seconds) break;
            // A headless run with a fixed step and no limit would spin without a pause until
            // something asked to quit, so it does a single frame.
            if (headless && frames == 0 && seconds == 0.0 && fixed) break;
            if (window && vk::Input::GetKeyDown(vk::Key::F11)) window->ToggleFullscreen();

            // Hold the frame rate the game asks for (60 when it asks for none) by the clock, unless
            // vsync already holds the window to the display's.
            int target = vk::Time::TargetFrameRate();
            if (window && window->VsyncOn()) target = 0;
            else if (target <= 0 && window) target = 60;
            // Headless runs with a fixed step go flat out. A window with a fixed step is still
            // paced.
            if (target > 0 && !(headless && fixed) && !measureFps) {
                // The deadline moves on by whole periods, not from the present, so one late frame
                // is made up by the next. At 60 a period is 16.7 ms; after a 20 ms frame the next
                // wait is about 3.3 ms shorter.
                deadline += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / target));
                auto now = clock::now();
                // Without this, a 2 s stall at 60 would be followed by some 120 frames' worth of
                // catching up with no sleep.
                if (deadline < now - std::chrono::milliseconds(100)) deadline = now;   // fell behind: start over
                std::this_thread::sleep_until(deadline);
            } else if (!fixed && headless) {
                // Keeps a real-time headless loop from using a whole core on steps of almost no
                // length.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        // False when the run ended before the chosen frame, in which case fpsStart was never set.
        if (measureFps && frame > fpsFrom) {
            const double wall = std::chrono::duration<double>(clock::now() - fpsStart).count();
            // A reference into the renderer, so it has to be read before the shutdown. The counts
            // are those of one frame, not averages.
            const vk::render::FrameStats& last = renderer.LastFrame();
            std::printf("%.1f fps (%ld frames from frame %ld in %.2f s; last frame: %d draw calls, %d instances, "
                        "%d shadow casters, %d particles)\n",
                        double(frame - fpsFrom) / wall, frame - fpsFrom, fpsFrom, wall, last.drawCalls, last.instances,
                        last.shadowCasters, last.particles);
        }
        if (!screenshot.empty() && !renderer.ScreenshotWritten()) {
            vk::log::Error("The screenshot was not written");
            // Sets the code and does not return, so the shutdown and the leak check still run.
            exitCode = 1;
        }
        engine.Shutdown();
    }
    // The game is gone; the window goes last (a sanitizer build looks for leaks before it does).
    vk::CheckForLeaksNow();
    window.reset();
    // The folder lock and the stats file are destroyed on return, after the engine and the window.
    return exitCode;
}
