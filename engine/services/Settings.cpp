/*
 * Keeps int and float settings in a map and mirrors them in one JSON file. Open fills the map, the
 * setters and DeleteKey mark it dirty only when something changes, and Flush writes the whole map
 * back if it is dirty. SettingsSystem calls Flush as frames end and on quit, waiting a while after
 * a failed write.
 */
#include "engine/services/Settings.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/JsonNumber.h"
#include "engine/services/StoredFile.h"

namespace vk {

namespace fs = std::filesystem;

namespace {
// What is wrong with a stored value, or nothing when it is a float in the float range or an
// integer in the int range.
std::string ProblemOf(const nlohmann::json& v) {
    if (v.is_number_float()) return json_number::Float(v) ? std::string() : "is beyond the range of a float";
    if (v.is_number_integer()) return json_number::Int(v) ? std::string() : "is beyond the range of an integer";
    return std::string("is not a number (") + v.type_name() + ")";
}
}  // namespace

Settings& Settings::Instance() {
    static Settings s;
    return s;
}

void Settings::Open(const fs::path& dir) {
    // Pending changes belong to the file open until now, so they go out before values_ and file_
    // are replaced.
    if (IsOpen()) Flush();
    values_.clear();
    dirty_ = false;
    failing_ = false;
    writable_ = true;

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log::Error("Cannot make the data folder " + dir.string() + ": " + ec.message());
    file_ = dir / kFileName;

    auto result = stored::Load(file_, [](const nlohmann::json& j) -> std::string {
        return j.is_object() ? std::string() : std::string("does not hold an object of settings");
    }, "settings");

    switch (result.status) {
        case stored::LoadStatus::Loaded:
            for (auto& [key, value] : result.value.items()) {
                // One bad value costs that setting alone; the next write leaves it out.
                if (std::string problem = ProblemOf(value); !problem.empty()) {
                    log::Error("Setting \"" + key + "\" in " + file_.string() + " " + problem +
                               ": it starts from its default");
                    continue;
                }
                Value v;
                if (value.is_number_float()) {
                    v.isFloat = true;
                    v.f = *json_number::Float(value);
                } else {
                    v.i = *json_number::Int(value);
                }
                values_[key] = v;
            }
            break;
        // The values start empty here and can still be set, but Flush will refuse to write, so the
        // file on disk stays as it is.
        case stored::LoadStatus::Stuck: writable_ = false; break;
        case stored::LoadStatus::Missing:
        case stored::LoadStatus::KeptAside: break;
    }
}

void Settings::Close() {
    // Must come before file_ is cleared: without a file, Flush only drops the dirty flag.
    Flush();
    values_.clear();
    file_.clear();
    dirty_ = false;
    failing_ = false;
    writable_ = true;
}

int Settings::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // Kinds are not converted into each other: a key stored as 3.0 gives the fallback here, not 3.
    if (it->second.isFloat) {
        log::Warning("Setting \"" + key + "\" holds a float and is read as an integer");
        return fallback;
    }
    return it->second.i;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (!it->second.isFloat) {
        log::Warning("Setting \"" + key + "\" holds an integer and is read as a float");
        return fallback;
    }
    return it->second.f;
}

void Settings::SetInt(const std::string& key, int value) {
    auto [it, added] = values_.try_emplace(key);
    // A new entry already holds 0, so `added` is what gets a first SetInt(key, 0) saved. A change
    // of kind counts too, as from 1.0 to 1.
    if (added || it->second.isFloat || it->second.i != value) {
        it->second = Value{false, value, 0.0f};
        MarkDirty();
    }
}

void Settings::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity: the library would write null, which the next Open would reject
    // as not a number.
    if (!std::isfinite(value)) {
        log::Error("Setting \"" + key + "\" refused " + std::to_string(value) + ": not a finite number; it keeps " +
                   (HasKey(key) ? "its value" : "no value"));
        return;
    }
    auto [it, added] = values_.try_emplace(key);
    if (added || !it->second.isFloat || !(it->second.f == value)) {
        it->second = Value{true, 0, value};
        MarkDirty();
    }
}

void Settings::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) MarkDirty();
}

bool Settings::Flush() {
    if (!dirty_) return true;
    if (!IsOpen()) {
        dirty_ = false;   // in-memory store: nothing to write
        return true;
    }
    if (!writable_) return false;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [key, v] : values_) {
        // The JSON kind carries the type: 2.0f is written as 2.0 and comes back as a float, 2 as
        // an integer.
        if (v.isFloat) j[key] = v.f;
        else j[key] = v.i;
    }
    std::string error;
    if (!stored::WriteAtomically(file_, j.dump(2) + "\n", error)) {
        // Only the first of a run of failures is logged. dirty_ stays set, so a later Flush tries
        // again with whatever the map holds by then.
        if (!failing_) log::Error("Settings not saved: " + error);
        failing_ = true;
        return false;
    }
    if (failing_) log::Info("Settings saved again to " + file_.string());
    failing_ = false;
    dirty_ = false;
    return true;
}

void SettingsSystem::EndFrame() {
    // A disk that refuses one write usually refuses the next: trying every frame would only
    // spend the frame on it.
    const double now = Time::UnscaledElapsed();
    if (now < retryAt_) return;
    if (!Settings::Instance().Flush()) retryAt_ = now + kRetrySeconds;
}
// Ignores retryAt_, so changes still waiting after a failed write get one more try.
void SettingsSystem::OnQuit() { Settings::Instance().Flush(); }

}  // namespace vk
