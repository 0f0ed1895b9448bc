#pragma once
// The save file: records stored as JSON under a key in "save.json" in the data folder, each
// written through nlohmann-json's to_json / from_json of its type. Saving writes the whole file at
// once, atomically; a corrupt or unreadable file is logged and renamed aside, and loading then
// finds nothing. Until Open is called the records live in memory only.
//
// What is read back is checked by the record's owner (an enum out of range falls back to its
// default in the owner's from_json).
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace vk {

class SaveFile {
public:
    static constexpr const char* kFileName = "save.json";

    static SaveFile& Instance();

    // Uses <dir>/save.json from now on (the folder is made when missing) and reads it.
    void Open(const std::filesystem::path& dir);
    // Back to an empty in-memory store.
    void Close();
    bool IsOpen() const { return !file_.empty(); }
    const std::filesystem::path& FilePath() const { return file_; }

    bool HasKey(const std::string& key) const { return records_.contains(key); }
    // Stores the record and writes the file. False (logged) when the write failed; the record
    // is kept in memory and goes out with the next successful save.
    bool SaveJson(const std::string& key, nlohmann::json record);
    // The stored record, or nullptr.
    const nlohmann::json* LoadJson(const std::string& key) const;

    template <class T>
    bool Save(const std::string& key, const T& value) {
        return SaveJson(key, nlohmann::json(value));
    }
    // Reads the record into `value`. False when the key is missing; false (logged) and `value`
    // untouched when the stored record does not fit the type.
    template <class T>
    bool Load(const std::string& key, T& value) const {
        const nlohmann::json* record = LoadJson(key);
        if (!record) return false;
        try {
            T read = value;
            record->get_to(read);
            value = std::move(read);
            return true;
        } catch (const std::exception& e) {
            log::Error("Save record \"" + key + "\" cannot be read: " + e.what());
            return false;
        }
    }

private:
    nlohmann::json records_ = nlohmann::json::object();
    std::filesystem::path file_;
    bool writable_ = true;
};

}  // namespace vk
