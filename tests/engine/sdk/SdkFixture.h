#pragma once
// An engine for the SDK stand-ins' tests, frames that run until a condition holds (the stand-ins
// answer from their own thread, in wall-clock time), and listeners that write down what they
// hear and on which thread.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"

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
    void Frame(float dt = 0.02f) { engine.Frame(dt); }

    // Runs frames until `done` holds; fails after a few seconds of wall-clock time.
    bool RunUntil(const std::function<bool()>& done, float dt = 0.02f) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "timed out";
                return false;
            }
            Frame(dt);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // A few frames, with a pause for the SDK thread, for what must not happen.
    void Settle(int frames = 5) {
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
    }

    Engine engine;
};

}  // namespace vk::sdk::test
