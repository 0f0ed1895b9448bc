#pragma once
// An engine for the SDK stand-ins' tests, frames that run until a condition holds (the stand-ins
// answer from their own thread), and listeners that write down what they hear and on which
// thread.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/sdk/SdkThread.h"
#include "support/SettledFrames.h"

namespace vk::sdk::test {

class Journal {
public:
    void Add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        onMain_.push_back(std::this_thread::get_id() == main_);
    }
    std::vector<std::string> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    bool Has(const std::string& entry) const {
        for (auto& e : Entries())
            if (e == entry) return true;
        return false;
    }
    // Whether the entry (its first occurrence) was written on the main thread.
    bool OnMain(const std::string& entry) const {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i] == entry) return onMain_[i];
        ADD_FAILURE() << "no entry " << entry;
        return false;
    }
    size_t Size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

private:
    mutable std::mutex mutex_;
    std::thread::id main_ = std::this_thread::get_id();
    std::vector<std::string> entries_;
    std::vector<bool> onMain_;
};

class SdkTest : public ::testing::Test {
protected:
    // A frame, then the SDK threads finish what it gave them, so their answers come next frame.
    void Frame(float dt = 0.02f) { vk::sdk::test::SettledFrame(engine, dt); }
    // Runs frames until `done` holds (failing after 2000).
    bool RunUntil(const std::function<bool()>& done, float dt = 0.02f) { return vk::sdk::test::SettledRunUntil(engine, done, dt); }
    // A few frames, for what must not happen.
    void Settle(int frames = 5) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    Engine engine;
};

}  // namespace vk::sdk::test
