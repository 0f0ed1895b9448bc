#pragma once
// Where the game's data files (tables, texts, recipes, sprites) are found, in this order:
//  1. $VARKOTH_CONTENT_DIR when set (whether or not it exists);
//  2. the content installed beside the game, <folder of the executable>/../share/varkoth/content
//     (`cmake --install`, and any copy of the installed tree moved elsewhere);
//  3. the source tree's content folder the build was configured with (runs from a build tree).
// $VARKOTH_NO_SOURCE_CONTENT (set by the tests of an installed game) leaves out the third, so such
// a test cannot pass on the source tree's content by accident.
#include <filesystem>
#include <string>

namespace vk {

std::string ContentDir();

// The first existing folder of 2 and 3 for an executable at `executable` (`sourceTree` empty: no
// third candidate). When neither exists this is logged, naming both, and the installed one is
// returned, so that every file read then fails under the name where it belongs.
std::filesystem::path FindContentDir(const std::filesystem::path& executable, const std::filesystem::path& sourceTree);

}  // namespace vk
