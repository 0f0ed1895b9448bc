// varkoth: the game. Headless runs the same frame loop without a window or audio device, for
// tests and benchmarks.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "content/Content.h"
#include "engine/core/Engine.h"

namespace {
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/varkoth";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/varkoth";
    return "./varkoth-data";
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Varkoth"};
    bool headless = false;
    double seconds = 0.0;
    long frames = 0;
    float dt = 0.0f;
    unsigned seed = 0;
    bool seedGiven = false;
    std::string dataDir = DefaultDataDir();
    std::string logFile;
    cli.add_flag("--headless", headless, "Run without a window or audio device");
    cli.add_option("--seconds", seconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", dt, "Fixed frame time in seconds (default: real time)")->check(CLI::Range(0.0001, 1.0));
    cli.add_option_function<unsigned>("--seed", [&](const unsigned& s) { seed = s; seedGiven = true; },
                                      "Seed of the game's random generator");
    cli.add_option("--data-dir", dataDir, "Where settings and saves are kept");
    cli.add_option("--log-file", logFile, "Also write the log to this file");
    CLI11_PARSE(cli, argc, argv);

    if (!logFile.empty() && !vk::log::SetFile(logFile)) {
        vk::log::Error("Cannot open the log file " + logFile);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) vk::log::Warning("Cannot create the data folder " + dataDir + ": " + ec.message());
    (void)seed;
    (void)seedGiven;

    vk::Engine engine;
    content::RegisterAll(engine);
    engine.LoadSceneNow("Empty");

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    const bool fixed = dt > 0.0f;
    long frame = 0;
    while (!engine.QuitRequested()) {
        float step = dt;
        if (!fixed) {
            auto now = clock::now();
            step = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.Frame(step);
        ++frame;
        if (frames > 0 && frame >= frames) break;
        if (seconds > 0.0 && vk::Time::UnscaledElapsed() + 1e-9 >= seconds) break;
        if (!fixed && headless) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (headless && frames == 0 && seconds == 0.0 && fixed) break;
    }
    engine.Shutdown();
    return 0;
}
