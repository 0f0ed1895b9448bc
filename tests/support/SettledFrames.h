#pragma once
// Frames for the tests of the platform SDKs, whose answers come from threads of their own: after
// each frame the threads finish what it gave them, so their answers come the next frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/sdk/SdkThread.h"

namespace vk::sdk::test {

inline void SettledFrame(Engine& engine, float dt) {
    engine.Frame(dt);
    SdkThread::WaitAllIdle();
}

// Settled frames until `done` holds (checked before each); a failure of the test, and false,
// when `maxFrames` were not enough.
inline bool SettledRunUntil(Engine& engine, const std::function<bool()>& done, float dt, int maxFrames = 2000) {
    for (int frames = 0; !done(); ++frames) {
        if (frames == maxFrames) {
            ADD_FAILURE() << "not reached in " << maxFrames << " frames";
            return false;
        }
        SettledFrame(engine, dt);
    }
    return true;
}

}  // namespace vk::sdk::test
