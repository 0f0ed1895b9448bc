#pragma once
// Saved key-value settings: integers and floats under string keys, kept in "settings.json" in
// the data folder across runs and restarts. The store lives for the process.
//
// Changes are written at the end of every frame in which something changed (SettingsSystem) and
// at quit, so a crash loses at most one frame's changes; every write is atomic. A write that
// fails (a read-only or full disk) is tried again at most once a second of real time, and at quit. A missing file
// means an empty store. A file that does not parse, or holds no object, is logged and renamed
// aside, and the game starts from an empty store; a single value of the wrong kind or beyond the
// range of its type is logged by its key and that setting alone starts from its default.
//
// Until Open is called the store lives in memory only.
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Engine.h"

namespace vk {

class Settings {
public:
    static constexpr const char* kFileName = "settings.json";

    static Settings& Instance();

    // Keeps the store in <dir>/settings.json from now on (the folder is made when missing). The
    // store in use before is flushed and replaced by the file's contents.
    void Open(const std::filesystem::path& dir);
    // Flushes, then goes back to an empty in-memory store.
    void Close();
    bool IsOpen() const { return !file_.empty(); }
    const std::filesystem::path& FilePath() const { return file_; }

    bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
    // The stored value, or `fallback` when the key is missing or holds the other type (logged).
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    void SetInt(const std::string& key, int value);
    // An infinite or NaN value is refused (logged); the setting keeps what it held.
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);

    bool Dirty() const { return dirty_; }
    // Writes the file now if something changed since the last write. False (logged once per run
    // of failures) when the write failed; the changes stay pending and the next flush tries again.
    bool Flush();

private:
    struct Value {
        bool isFloat = false;
        int i = 0;
        float f = 0.0f;
    };
    void MarkDirty() { dirty_ = true; }

    std::map<std::string, Value> values_;
    std::filesystem::path file_;
    bool dirty_ = false;
    bool writable_ = true;     // false while an unreadable file could not be moved aside
    bool failing_ = false;     // the last write failed (log once until one succeeds)
};

// Writes changed settings at the end of each frame and at quit; after a failed write, the next
// try waits kRetrySeconds of unscaled time.
class SettingsSystem : public EngineSystem {
public:
    static constexpr double kRetrySeconds = 1.0;

    void EndFrame() override;
    void OnQuit() override;

private:
    double retryAt_ = 0.0;   // unscaled time before which a failed write is not tried again
};

}  // namespace vk
