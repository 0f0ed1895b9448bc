#pragma once
// The command line of the game (see the README or --help).
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace app {

struct Options {
    bool headless = false;
    std::optional<glm::ivec2> window;   // --window WxH
    double seconds = 0.0;
    long frames = 0;
    float dt = 0.0f;
    std::optional<std::uint32_t> seed;
    std::string dataDir;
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
    long fpsFrom = -1;
    long drawFrom = 0;

    bool MeasureFps() const { return fpsFrom >= 0; }
};

// Where settings and saves are kept when no --data-dir is given: $XDG_DATA_HOME/varkoth, else
// ~/.local/share/varkoth.
std::string DefaultDataDir();

// Reads the command line into `options`. An exit code when the game must not start: 0 after
// --help, non-zero (the error printed) for a bad command line.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options);

}  // namespace app
