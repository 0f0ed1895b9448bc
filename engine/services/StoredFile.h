#pragma once
// Reading and writing the JSON files the game keeps in its data folder (settings, save).
// Writes are atomic: the text goes to a temporary file of the writing process's own
// ("<file>.tmp-<pid>-<n>"), is flushed to the disk and then renamed over
// the file, so the file on disk is always either the old or the new complete version. A file that
// cannot be read or parsed is never overwritten: it is renamed aside first, and if even that
// fails the caller must stop writing.
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace vk::stored {

enum class LoadStatus {
    Missing,     // no file: start from defaults
    Loaded,      // `value` holds the file's contents
    KeptAside,   // corrupt or unreadable: renamed to `asidePath`, start from defaults
    Stuck,       // corrupt or unreadable and could not be renamed: do not write over it
};

struct LoadResult {
    LoadStatus status = LoadStatus::Missing;
    nlohmann::json value;
    std::filesystem::path asidePath;
};

// Checks the parsed contents; returns an empty string when they are fine, else what is wrong.
using Validator = std::function<std::string(const nlohmann::json&)>;

// Loads `file`; `what` names it in the log ("settings", "save"). Temporary files left by an
// interrupted write of a process that has ended are removed. A folder or anything else that is
// not a plain file in the file's place counts as unreadable.
LoadResult Load(const std::filesystem::path& file, const Validator& validate, const char* what);

// Writes `text` atomically. On failure returns false with the reason in `error`; the old file stays.
bool WriteAtomically(const std::filesystem::path& file, const std::string& text, std::string& error);

// An exclusive lock on a data folder (flock on "<folder>/.lock"), held while the object lives, so
// that two processes never keep their stores in one folder. The lock goes with the process, so a
// crash leaves nothing to clean up.
class FolderLock {
public:
    static constexpr const char* kFileName = ".lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    enum class Result {
        Taken,    // held from now on
        InUse,    // another holder has the folder
        Failed,   // the lock file cannot be made or locked (a read-only folder, say)
    };
    // The reason is in `error` unless the lock was taken; the folder must exist.
    Result Acquire(const std::filesystem::path& folder, std::string& error);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace vk::stored
