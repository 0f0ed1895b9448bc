/*
 * Writes log lines to stderr and an optional file, and passes them on to registered sinks. The
 * state is shared by the whole process and guarded by one mutex. Identical lines in a row within a
 * frame are folded into a count, which is written out before a different line, a new frame clock
 * or a change of output. LogCapture is a sink that keeps the lines in memory so they can be
 * searched.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

#include "engine/core/LogClock.h"

namespace vk {
namespace {
struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool toStderr = true;
    int nextId = 1;
    std::map<int, log::Sink> sinks;
    unsigned long long frame = 0;
    double gameTime = 0.0;
    // The last line written to the console and the file, and how often it came again in its frame.
    LogLevel lastLevel = LogLevel::Info;
    std::string lastText;
    unsigned long long lastFrame = 0;
    int repeats = 0;
};
// A function-local static is built on first use, so logging also works from other static
// initialisers.
LogState& State() {
    static LogState state;
    return state;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}

// "[info] [#120 1.983s] text": the level, the frame and the game time; the file also gets the wall
// clock in front.
void Emit(LogState& s, LogLevel level, std::string_view text) {
    // Callers hold the state's mutex. The text is printed with an explicit length because a
    // string_view need not end in a null character.
    char head[96];
    std::snprintf(head, sizeof head, "[%s] [#%llu %.3fs] ", LevelName(level), s.frame, s.gameTime);
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", head, int(text.size()), text.data());
    if (s.file) {
        using namespace std::chrono;
        const auto now = system_clock::now();
        const std::time_t seconds = system_clock::to_time_t(now);
        // Keeps the part below a second: 1700000000123 ms since the epoch gives 123.
        const int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
        std::tm local{};
        localtime_r(&seconds, &local);
        char clock[32];
        std::strftime(clock, sizeof clock, "%Y-%m-%d %H:%M:%S", &local);
        std::fprintf(s.file, "%s.%03d %s%.*s\n", clock, millis, head, int(text.size()), text.data());
        // Flushed per line so that the file is complete up to the last line if the process
        // crashes.
        std::fflush(s.file);
    }
}

// Writes how often the last line came again, once nothing more repeats it.
void EndRepeats(LogState& s) {
    if (s.repeats == 0) return;
    const std::string note = "(the line above " + std::to_string(s.repeats) + " more time" + (s.repeats == 1 ? "" : "s") +
                             " in frame " + std::to_string(s.lastFrame) + ")";
    s.repeats = 0;
    Emit(s, s.lastLevel, note);
}
}  // namespace

namespace log {
// Three equal lines in frame 120 print the first and leave repeats at 2; the next different line
// first writes "(the line above 2 more times in frame 120)".
void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level == s.lastLevel && s.frame == s.lastFrame && text == s.lastText) {
            ++s.repeats;
        } else {
            EndRepeats(s);
            Emit(s, level, text);
            s.lastLevel = level;
            s.lastText = std::string(text);
            s.lastFrame = s.frame;
        }
        // Sinks are called from a copy after the lock is released, so a sink may itself log or add
        // and remove sinks without deadlocking on this non-recursive mutex.
        sinks = s.sinks;
    }
    // Sinks get every line as it was written, without the head and unfolded.
    for (auto& [id, sink] : sinks) sink(level, text);
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void SetFrameClock(unsigned long long frame, double gameTime) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Must come before the frame changes, so the note's head carries the frame the repeats belong
    // to.
    EndRepeats(s);
    s.frame = frame;
    s.gameTime = gameTime;
}

bool SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The pending count goes to the old file, next to the line it refers to. An empty path just
    // closes the file; a failed open leaves file logging off and returns false.
    EndRepeats(s);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}
void SetStderr(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    EndRepeats(s);
    s.toStderr = on;
}
int AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    // Ids rise from 1 and are not reused after removal.
    int id = State().nextId++;
    State().sinks[id] = std::move(sink);
    return id;
}
void RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    State().sinks.erase(id);
}
}  // namespace log

LogCapture::LogCapture() {
    id_ = log::AddSink([this](LogLevel level, std::string_view text) {
        // Needs its own mutex, as sinks run outside the log's lock and on whichever thread wrote
        // the line.
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}
LogCapture::~LogCapture() { log::RemoveSink(id_); }
std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}
bool LogCapture::Contains(std::string_view part) const { return Count(part) > 0; }
// Counts matching lines, not occurrences: a line holding the part twice adds 1.
int LogCapture::Count(std::string_view part) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(part) != std::string::npos) ++n;
    return n;
}
int LogCapture::CountLevel(LogLevel level) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}
void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}
}  // namespace vk
