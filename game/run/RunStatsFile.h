#pragma once
// Records how a run goes, for balancing the authored tables (the executable's --stats-file): one
// CSV row at the start, one at every tick of the countdown and one when the run ends. Columns:
//   time     seconds of play since the start button, in game time (card menus and the pause page
//            stop it) and without the time between a defeat and its revive
//   enemies  living enemies, tanks included
//   allies   living allied units
//   tanks    tanks that have come so far in the run
//   level, health, coins  as the run state holds them
//   event    "start", "victory", "defeat", "revive", or empty for a tick
// It listens on the run's channels from construction to destruction.
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_set>

namespace game {

class RunStatsFile {
public:
    // Opens (and empties) the file and writes the header; IsOpen() tells whether that worked.
    explicit RunStatsFile(const std::string& path);
    ~RunStatsFile();
    RunStatsFile(const RunStatsFile&) = delete;
    RunStatsFile& operator=(const RunStatsFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }

private:
    void OnStart();
    void OnTick(int secondsLeft);
    void OnWin();
    void OnFail();
    void OnRevive();
    void Write(const char* event);
    double PlayTime() const;

    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    bool running_ = false;
    double playedBefore_ = 0.0;   // play time up to the last end of the run
    double resumedAt_ = 0.0;      // game time at the start or the last revive
    std::unordered_set<int> tankIds_;
};

}  // namespace game
