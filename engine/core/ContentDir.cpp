/*
 * Picks the folder the data files are read from, testing the environment first and then the disk,
 * and keeps the disk's answer for the rest of the run.
 */
#include "engine/core/ContentDir.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace vk {

std::filesystem::path FindContentDir(const std::filesystem::path& executable, const std::filesystem::path& sourceTree) {
    // The ".." is folded as text: /opt/v/bin/game with ../share/varkoth/content gives
    // /opt/v/share/varkoth/content.
    const std::filesystem::path installed =
        (executable.parent_path() / VARKOTH_INSTALLED_CONTENT).lexically_normal();
    std::error_code ec;
    // With an error code passed, a path that cannot be examined counts as no folder instead of
    // throwing.
    if (std::filesystem::is_directory(installed, ec)) return installed;
    if (!sourceTree.empty() && std::filesystem::is_directory(sourceTree, ec)) return sourceTree;
    log::Error("No content folder: neither " + installed.string() +
               (sourceTree.empty() ? std::string() : " nor " + sourceTree.string()) +
               " exists (VARKOTH_CONTENT_DIR names another)");
    return installed;
}

std::string ContentDir() {
    // Read on each call, ahead of the kept answer; a variable set to nothing counts as unset.
    if (const char* dir = std::getenv("VARKOTH_CONTENT_DIR"); dir && *dir) return dir;
    // Looked up once: where the executable is does not change while it runs.
    static const std::string found = [] {
        std::error_code ec;
        const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", ec);
        const char* noSource = std::getenv("VARKOTH_NO_SOURCE_CONTENT");
        return FindContentDir(executable, noSource && *noSource ? "" : VARKOTH_CONTENT_DIR).string();
    }();
    return found;
}

}  // namespace vk
