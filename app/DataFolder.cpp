/*
 * Creates the data folder and then tries to lock it, turning the outcome into an exit code or
 * leave to go on. Only a lock already in use stops the start.
 */
#include "app/DataFolder.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace app {

std::optional<int> TakeDataFolder(const std::string& dir, vk::stored::FolderLock& lock) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Not final: the lock attempt below still runs, and its result alone decides what is returned.
    if (ec) vk::log::Warning("Cannot create the data folder " + dir + ": " + ec.message());
    std::string why;
    switch (lock.Acquire(dir, why)) {
        case vk::stored::FolderLock::Result::Taken: break;
        case vk::stored::FolderLock::Result::InUse:
            vk::log::Error("Cannot start: " + why + "; close it or give another --data-dir");
            return 3;
        case vk::stored::FolderLock::Result::Failed:
            // Nothing can be saved there either; the stores will say so.
            vk::log::Warning("The data folder is not locked: " + why);
            break;
    }
    return std::nullopt;
}

}  // namespace app
