#pragma once
// Counts the attempts to write a file atomically in a folder, from outside: every attempt makes
// a temporary file "<name>.tmp-..." beside it (see engine/services/StoredFile.h), which the folder
// reports through inotify whether or not the write then succeeds. Used where a write is made to
// fail (a folder in the file's place), which as root no file mode can do.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace vk::test {

class WriteAttempts {
public:
    WriteAttempts(const std::filesystem::path& folder, std::string fileName)
        : prefix_(std::move(fileName) + ".tmp") {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~WriteAttempts() {
        if (fd_ >= 0) ::close(fd_);
    }
    WriteAttempts(const WriteAttempts&) = delete;
    WriteAttempts& operator=(const WriteAttempts&) = delete;

    bool Watching() const { return fd_ >= 0; }
    // Attempts since the watch began.
    int Count() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && std::string(e->name).rfind(prefix_, 0) == 0) ++count_;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return count_;
    }

private:
    std::string prefix_;
    int fd_ = -1;
    int count_ = 0;
};

}  // namespace vk::test
