#pragma once
// The data folder (settings and saves): made when missing and held by one game at a time, since
// two would write over each other's settings and save.
#include <optional>
#include <string>

#include "engine/services/StoredFile.h"

namespace app {

// Makes `dir` when missing and takes its lock into `lock`. An exit code when the game must not
// start (3: another game holds the folder); a folder that cannot be locked is only logged.
std::optional<int> TakeDataFolder(const std::string& dir, vk::stored::FolderLock& lock);

}  // namespace app
