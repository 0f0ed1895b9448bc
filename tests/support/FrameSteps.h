#pragma once
// The frame steps a timing-sensitive test runs at: a steady 1/60 s, a steady 0.03 s, and a step
// jittered around 1/60 s (0.6 to 1.4 times it, from a generator of its own, so a jittered run
// repeats itself and draws nothing from the game's generator).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/services/Random.h"

namespace vk::test {

struct FrameStep {
    const char* name;
    float dt;
    bool jitter;
};

inline constexpr FrameStep kStep60{"Step60", 1.0f / 60.0f, false};
inline constexpr FrameStep kStep30ms{"Step30ms", 0.03f, false};
inline constexpr FrameStep kJittered{"Jittered", 1.0f / 60.0f, true};
// For INSTANTIATE_TEST_SUITE_P(..., ::testing::ValuesIn(vk::test::kFrameSteps), vk::test::FrameStepName).
inline constexpr FrameStep kFrameSteps[] = {kStep60, kStep30ms, kJittered};

inline std::string FrameStepName(const ::testing::TestParamInfo<FrameStep>& info) { return info.param.name; }
inline void PrintTo(const FrameStep& step, std::ostream* os) { *os << step.name; }

// The steps of one run, frame after frame.
class StepSequence {
public:
    explicit StepSequence(FrameStep step = kStep60, std::uint32_t seed = 1) : step_(step), jitter_(seed) {}
    float Next() { return step_.jitter ? step_.dt * jitter_.Range(0.6f, 1.4f) : step_.dt; }
    // The longest step it gives.
    float Longest() const { return step_.jitter ? step_.dt * 1.4f : step_.dt; }
    const FrameStep& Step() const { return step_; }

private:
    FrameStep step_;
    Random jitter_;
};

}  // namespace vk::test
