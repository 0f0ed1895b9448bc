// varkoth: the game. Headless runs the same frame loop without a window or audio device, for
// tests and benchmarks.
#include <filesystem>
#include <optional>

#include "app/DataFolder.h"
#include "app/FrameLoop.h"
#include "app/Options.h"
#include "app/WindowPlacement.h"
#include "content/Content.h"
#include "engine/boot/Boot.h"
#include "engine/core/ContentDir.h"
#include "engine/core/Engine.h"
#include "engine/core/LeakCheck.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/services/Settings.h"
#include "engine/services/StoredFile.h"
#include "game/run/GameProcessManager.h"
#include "game/run/RunStatsFile.h"

int main(int argc, char** argv) {
    app::Options options;
    if (std::optional<int> exit = app::ParseOptions(argc, argv, options)) return *exit;
    game::GameProcessManager::DeveloperKeys = options.developer;

    if (!options.logFile.empty() && !vk::log::SetFile(options.logFile)) {
        vk::log::Error("Cannot open the log file " + options.logFile);
        return 2;
    }
    std::optional<game::RunStatsFile> stats;
    if (!options.statsFile.empty() && !stats.emplace(options.statsFile).IsOpen()) {
        vk::log::Error("Cannot open the stats file " + options.statsFile);
        return 2;
    }
    if (options.headless && (!options.screenshot.empty() || options.window)) {
        vk::log::Error(std::string(options.window ? "--window" : "--screenshot") +
                       " needs a window; leave out --headless");
        return 2;
    }
    vk::log::Info("Content from " + vk::ContentDir());
    vk::stored::FolderLock dataLock;
    if (std::optional<int> exit = app::TakeDataFolder(options.dataDir, dataLock)) return *exit;
    // The settings are read before the window, which opens as they kept it (Boot opens them again
    // on the same file).
    vk::Settings::Instance().Open(options.dataDir);
    if (!options.quality.empty())
        vk::QualitySettings::SetQualityLevel(vk::QualitySettings::FindLevel(options.quality));

    // The window outlives the engine, whose renderer uses its context until the end.
    std::unique_ptr<vk::render::Window> window;
    if (!options.headless) {
        vk::render::WindowOptions windowOptions = app::StartWindow(options.window);
        windowOptions.vsync = !options.MeasureFps();
        window = vk::render::Window::Create(windowOptions);
        if (!window) {
            vk::log::Error("No window could be opened; --headless runs without one");
            return 1;
        }
    }

    int exitCode = 0;
    {
        vk::Engine engine;
        vk::BootOptions boot;
        boot.headless = options.headless;
        boot.window = window.get();
        boot.dataDir = options.dataDir;
        boot.language = options.language;
        boot.seed = options.seed;
        vk::Boot(engine, boot);
        auto& renderer = *engine.GetSystem<vk::render::RenderSystem>();
        content::RegisterAll(engine);
        if (!engine.HasScene(options.scene)) {
            vk::log::Error("There is no scene \"" + options.scene + "\"");
            return 2;
        }
        engine.LoadSceneNow(options.scene);
        if (!options.screenshot.empty()) {
            if (options.frames <= 0) options.frames = 1;
            const auto folder = std::filesystem::path(options.screenshot).parent_path();
            std::error_code ec;
            if (!folder.empty()) std::filesystem::create_directories(folder, ec);
            renderer.RequestScreenshot(options.screenshot, int(options.frames));
        }

        app::RunFrames(engine, window.get(), options);
        if (window) app::KeepWindow(*window);   // written with the settings at quit

        if (!options.screenshot.empty() && !renderer.ScreenshotWritten()) {
            vk::log::Error("The screenshot was not written");
            exitCode = 1;
        }
        engine.Shutdown();
    }
    // The game is gone; the window goes last (a sanitizer build looks for leaks before it does).
    vk::CheckForLeaksNow();
    window.reset();
    return exitCode;
}
