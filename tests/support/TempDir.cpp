/*
 * Claims a randomly named folder and later deletes it, ignoring removal errors.
 */
#include "support/TempDir.h"

#include <random>

namespace vk::test {

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        path_ = std::filesystem::temp_directory_path() / ("varkoth-test-" + std::to_string(rd()));
        // False means the name is taken, so another is drawn.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace vk::test
