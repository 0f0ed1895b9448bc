#include "game/core/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/ContentDir.h"

namespace game::resources {

std::string Path(std::string_view name, std::string_view extension) {
    std::string path = vk::ContentDir();
    path += '/';
    path += name;
    path += extension;
    return path;
}

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace game::resources
