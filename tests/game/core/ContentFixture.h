#pragma once
// Points the game's content folder at a fresh temporary folder for one test, so tables and
// records can be written exactly as a case needs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "content/Content.h"
#include "support/TempDir.h"

namespace game::test {

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("VARKOTH_CONTENT_DIR")) previous_ = old;
        setenv("VARKOTH_CONTENT_DIR", dir_.Path().c_str(), 1);
        ASSERT_EQ(content::DataDir(), dir_.Path().string());
    }
    void TearDown() override {
        if (previous_) setenv("VARKOTH_CONTENT_DIR", previous_->c_str(), 1);
        else unsetenv("VARKOTH_CONTENT_DIR");
    }
    // Writes bytes exactly as given to <content>/<relative>.
    void Write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path path = dir_.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    vk::test::TempDir dir_;

private:
    std::optional<std::string> previous_;
};

}  // namespace game::test
