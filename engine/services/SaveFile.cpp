/*
 * Keeps the records in one JSON object in memory and rewrites the complete file from it at each
 * save. Open chooses the file and loads it; reads afterwards come from memory.
 */
#include "engine/services/SaveFile.h"

#include "engine/services/StoredFile.h"

namespace vk {

namespace fs = std::filesystem;

SaveFile& SaveFile::Instance() {
    static SaveFile s;
    return s;
}

void SaveFile::Open(const fs::path& dir) {
    // Reset first, so records from memory or from an earlier folder do not leak into this file.
    records_ = nlohmann::json::object();
    writable_ = true;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) log::Error("Cannot make the data folder " + dir.string() + ": " + ec.message());
    file_ = dir / kFileName;

    // The check returns an empty string to accept the content, or the problem as text.
    auto result = stored::Load(file_, [](const nlohmann::json& j) -> std::string {
        return j.is_object() ? std::string() : std::string("does not hold an object of records");
    }, "save");
    if (result.status == stored::LoadStatus::Loaded) records_ = std::move(result.value);
    if (result.status == stored::LoadStatus::Stuck) writable_ = false;
}

void SaveFile::Close() {
    records_ = nlohmann::json::object();
    file_.clear();
    writable_ = true;
}

bool SaveFile::SaveJson(const std::string& key, nlohmann::json record) {
    records_[key] = std::move(record);
    // With no file open, keeping the record in memory counts as success.
    if (!IsOpen()) return true;
    if (!writable_) {
        log::Error("Save record \"" + key + "\" not written: the unreadable save file " + file_.string() +
                   " is left as it is");
        return false;
    }
    std::string error;
    if (!stored::WriteAtomically(file_, records_.dump(2) + "\n", error)) {
        log::Error("Save record \"" + key + "\" not written: " + error);
        return false;
    }
    return true;
}

// The pointer leads into records_: saving the same key changes what it points to, and Open or
// Close invalidates it.
const nlohmann::json* SaveFile::LoadJson(const std::string& key) const {
    auto it = records_.find(key);
    return it == records_.end() ? nullptr : &*it;
}

}  // namespace vk
