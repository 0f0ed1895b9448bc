/*
 * Builds the path of a data file under the content folder and reads a file whole into a string. A
 * failed read gives an empty optional, so an empty file can be told from an unreadable one.
 */
#include "game/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/ContentDir.h"
#include "engine/core/Log.h"

namespace game::resources {

std::string Path(std::string_view name, std::string_view extension) {
    std::string path = vk::ContentDir();
    path += '/';
    path += name;
    path += extension;
    return path;
}

std::optional<std::string> ReadText(const std::string& path) {
    // A folder opens as a stream and reads as empty: name it for what it is.
    std::error_code ec;
    // The error_code form does not throw. A missing path counts as not existing and goes on to the
    // open below, which fails without a log entry.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        vk::log::Error(path + (std::filesystem::is_directory(status) ? " is a folder, not a file"
                                                                      : " is not a plain file"));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace game::resources
