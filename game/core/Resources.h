#pragma once
// Where the game's data files are: resource names ("MechaData/PlayerExpRequire", "mecha/Mecha")
// map to files under the content folder.
#include <optional>
#include <string>
#include <string_view>

namespace game::resources {

// <content folder>/<name><extension>
std::string Path(std::string_view name, std::string_view extension);
// The whole file as it is stored, or none when it cannot be read (a folder or other non-file in
// its place is logged as such).
std::optional<std::string> ReadText(const std::string& path);

}  // namespace game::resources
