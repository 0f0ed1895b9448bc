#pragma once
// Engine log: info, warning and error lines, UTF-8, to stderr and an optional log file, headed by frame and game time (the file adds the wall clock);
// a line repeated within a frame is written once, then a count. Extra sinks (tests: LogCapture) get every line bare.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

enum class LogLevel { Info, Warning, Error };

namespace log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Also write every line to this file (appends); an empty path closes it. False if it cannot be opened.
bool SetFile(const std::string& path);
// stderr output can be silenced (tests that expect many errors keep the console readable).
void SetStderr(bool on);

using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);
}  // namespace log

// Collects every line written while it lives.
class LogCapture {
public:
    struct Line { LogLevel level; std::string text; };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    bool Contains(std::string_view part) const;
    int Count(std::string_view part) const;
    int CountLevel(LogLevel level) const;
    void Clear();

private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace vk
