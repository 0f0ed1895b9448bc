/*
 * Turns the command line into an Options struct by means of CLI11. Most options are bound straight
 * to a field, so a field keeps its default when its option is left out, and later code reads that
 * default as "not given". Checks attached to the options refuse bad values during parsing, before
 * anything else has started.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "app/WindowPlacement.h"

namespace app {

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset and falls through to the next choice.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/varkoth";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/varkoth";
    return "./varkoth-data";
}

std::optional<int> ParseOptions(int argc, const char* const* argv, Options& o) {
    CLI::App cli{"Varkoth"};
    // Must come before the parse, which overwrites it only when --data-dir is given.
    o.dataDir = DefaultDataDir();
    cli.add_flag("--headless", o.headless, "Run without a window or audio device");
    cli.add_option_function<std::string>(
           "--window",
           [&](const std::string& text) {
               // The error can be dropped here: the check below has refused a bad size before this
               // callback runs.
               std::string error;
               o.window = ParseWindowSize(text, error);
           },
           "Size of the window at start, WIDTHxHEIGHT (default: its size at the last quit, else 540x960)")
        ->check([](const std::string& text) {
            // CLI11 takes an empty string as valid and any other as the message to print, so this
            // relies on ParseWindowSize leaving the error untouched on success.
            std::string error;
            ParseWindowSize(text, error);
            return error;
        });
    cli.add_option("--seconds", o.seconds, "Stop after this much game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    // The range leaves out 0, so a dt of 0 can only mean that the option was not given, which the
    // frame loop reads as real time.
    cli.add_option("--dt", o.dt, "Fixed frame time in seconds (default: real time)")->check(CLI::Range(0.0001, 1.0));
    // Set through a callback so that the optional stays empty without the option; a seed of 0 is
    // thus distinct from no seed.
    cli.add_option_function<unsigned>("--seed", [&](const unsigned& s) { o.seed = s; },
                                      "Seed of the game's random generator");
    cli.add_option("--data-dir", o.dataDir, "Where settings and saves are kept");
    cli.add_option("--log-file", o.logFile, "Also write the log to this file");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame (see --frames, default 1) to this PNG and exit");
    cli.add_option("--scene", o.scene, "Scene to start in");
    cli.add_option("--quality", o.quality, "Graphics quality at start")
        ->check(CLI::IsMember({"Low", "Medium", "High", "Ultra"}));
    cli.add_option("--language", o.language,
                   "Language of every text (default: from LANGUAGE, LC_ALL, LC_MESSAGES or LANG, else zh-Hans)")
        ->check(CLI::IsMember({"zh-Hans", "en"}));
    cli.add_flag("--developer", o.developer,
                 "Turn on the developer keys of the battle, with Ctrl held (Ctrl+F, S, D, G, O, Space)");
    cli.add_flag("--autoplay", o.autoplay,
                 "Play by itself: accept the terms and log in, tap start, take the first card of every menu, steer");
    cli.add_option("--quit-after", o.quitAfter,
                   "With --autoplay: after this many seconds of a run, quit from the pause page")
        ->check(CLI::NonNegativeNumber);
    cli.add_flag("--stand-still", o.standStill, "With --autoplay: never steer, only tap start and take cards");
    cli.add_option("--stats-file", o.statsFile, "Write the run's state once a second of play to this CSV file");
    cli.add_option("--fps-from", o.fpsFrom,
                   "Draw as fast as possible (no vsync, no pacing) and print the frame rate from this frame to the last")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--draw-from", o.drawFrom,
                   "Draw nothing before this frame; the game runs those frames all the same (reaches a late moment "
                   "quickly)")
        ->check(CLI::NonNegativeNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives here as a ParseError; exit prints the help or the error
        // and returns the matching code.
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace app
