/*
 * Loads JSON files, replaces files on disk without exposing a half-written version, and locks a
 * data folder against other processes. A load clears abandoned temporary files, then reads, parses
 * and validates; whatever goes wrong becomes one problem text, and the file is then renamed aside.
 * A write fills a temporary file in the target's folder and ends with a rename. Loading and
 * writing share no record of failures, so a caller that gets Stuck must itself remember not to
 * write.
 */
#include "engine/services/StoredFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace vk::stored {

namespace fs = std::filesystem;

namespace {

// "<file>.tmp-<pid>-<n>": a name of this process's own, so that two processes writing the same
// file never write into one temporary file.
fs::path TempPathOf(const fs::path& file) {
    static std::atomic<unsigned> counter{0};
    // The atomic increment gives two threads of this process different names as well. Staying in
    // the target's folder lets the final rename work within one file system.
    return fs::path(file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

// Removes the temporary files of `file` that no running process is writing: those of processes
// that have ended (an interrupted write), and the plain "<file>.tmp" of earlier versions.
void RemoveLeftoverTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    fs::directory_iterator it(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(prefix.size());
        bool stale = rest.empty();
        if (rest.size() > 1 && rest[0] == '-') {
            // For settings.json.tmp-4121-7 the rest is -4121-7, and strtol stops at the second
            // dash, giving 4121.
            const long pid = std::strtol(rest.c_str() + 1, nullptr, 10);
            // Signal 0 only tests whether the process exists. ESRCH alone proves it has ended; a
            // refusal for lack of rights means it is running, so its file stays. Our own id is
            // skipped because another thread may be writing.
            stale = pid > 0 && pid != long(::getpid()) && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        }
        std::error_code removeError;
        if (stale) fs::remove(it->path(), removeError);
    }
}

// "<file>.corrupt-YYYYMMDD-HHMMSS", with a counter when that name is taken.
fs::path AsidePathOf(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    fs::path base = file.string() + ".corrupt-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    // A second bad file within the same second gets -2, the next -3, so an earlier kept copy is
    // not overwritten.
    for (int n = 2; fs::exists(candidate, ec); ++n) candidate = base.string() + "-" + std::to_string(n);
    return candidate;
}

// write may accept only part of the text, so the loop advances by what was taken. On failure errno
// is left for the caller's message.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// A rename changes the folder, so the folder too must be flushed for the new name to survive a
// power loss. This is best effort: a failure is ignored.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

LoadResult Load(const fs::path& file, const Validator& validate, const char* what) {
    LoadResult result;
    std::error_code ec;
    // A temporary file is only ever complete once renamed: one still lying there is the rest of
    // an interrupted write.
    RemoveLeftoverTemporaries(file);

    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, because a missing file can set an error code too and must not be reported
    // as unreachable.
    if (status.type() == fs::file_type::not_found) {
        result.status = LoadStatus::Missing;
        return result;
    }

    std::string problem;
    if (!ec && fs::is_directory(status)) {
        problem = "is a folder, not a file";
    } else if (!ec && !fs::is_regular_file(status)) {
        problem = "is not a plain file";
    } else if (!ec) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            problem = std::string("cannot be read: ") + std::strerror(errno);
        } else {
            std::stringstream buffer;
            buffer << in.rdbuf();
            if (in.bad()) {
                problem = "cannot be read";
            } else {
                try {
                    result.value = nlohmann::json::parse(buffer.str());
                    problem = validate ? validate(result.value) : std::string();
                } catch (const std::exception& e) {
                    problem = std::string("is not valid JSON (") + e.what() + ")";
                }
            }
        }
    } else {
        problem = "cannot be reached (" + ec.message() + ")";
    }
    if (problem.empty()) {
        result.status = LoadStatus::Loaded;
        return result;
    }

    // A value that parsed but failed validation is already stored here; it is cleared so that the
    // caller sees no rejected contents.
    result.value = nlohmann::json();
    fs::path aside = AsidePathOf(file);
    fs::rename(file, aside, ec);
    if (ec) {
        result.status = LoadStatus::Stuck;
        log::Error(std::string("The ") + what + " file " + file.string() + " " + problem +
                   ", and it cannot be moved aside (" + ec.message() + "): starting from defaults, and nothing "
                   "will be written over it");
        return result;
    }
    result.status = LoadStatus::KeptAside;
    result.asidePath = aside;
    log::Error(std::string("The ") + what + " file " + file.string() + " " + problem + ": kept as " +
               aside.string() + ", starting from defaults");
    return result;
}

bool WriteAtomically(const fs::path& file, const std::string& text, std::string& error) {
    const fs::path tmp = TempPathOf(file);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, text);
    if (!ok) error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an empty or partial file.
    if (ok && ::fsync(fd) != 0) {
        error = "cannot flush " + tmp.string() + ": " + std::strerror(errno);
        ok = false;
    }
    // The descriptor is closed even after a failure, but the error text keeps the first cause.
    if (::close(fd) != 0 && ok) {
        error = "cannot close " + tmp.string() + ": " + std::strerror(errno);
        ok = false;
    }
    if (ok && std::rename(tmp.c_str(), file.c_str()) != 0) {
        error = "cannot rename " + tmp.string() + " to " + file.string() + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const fs::path& folder, std::string& error) {
    // An flock belongs to the opened file, so taking the same folder again would collide with our
    // own lock. The earlier lock is therefore gone even when this attempt fails.
    Release();
    const fs::path file = folder / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, since close may change errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            error = "the data folder " + folder.string() + " is in use by another instance of the game";
            return Result::InUse;
        }
        error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Taken;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);   // closing the only descriptor drops the lock
    // Makes a second Release harmless: the old number may by then belong to another open file.
    fd_ = -1;
}

}  // namespace vk::stored
