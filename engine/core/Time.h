#pragma once
// Frame time of the current engine.
namespace vk {

struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    unsigned long long frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
    int maxFixedStepsPerFrame = 8;
};

namespace detail {
// The current engine's clock (a default one while no engine runs). The engine points it at its own
// when it becomes current and back when it goes; the game reads it many times a frame, so the
// read-outs below are inline.
extern TimeState* g_time;
}  // namespace detail

struct Time {
    // scaled; the fixed step inside physics-step callbacks
    static float DeltaTime() {
        const TimeState& t = *detail::g_time;
        return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
    }
    static float UnscaledDeltaTime() { return detail::g_time->unscaledDeltaTime; }
    static double Elapsed() { return detail::g_time->time; }   // game time since start (scaled)
    static double UnscaledElapsed() { return detail::g_time->unscaledTime; }   // real time since start
    static float TimeScale() { return detail::g_time->timeScale; }
    static void SetTimeScale(float scale);   // clamped at 0
    static float FixedDeltaTime() { return detail::g_time->fixedDeltaTime; }
    static unsigned long long FrameCount() { return detail::g_time->frameCount; }
    static float MaximumDeltaTime() { return detail::g_time->maximumDeltaTime; }
    static int TargetFrameRate() { return detail::g_time->targetFrameRate; }   // -1: as fast as the display allows
    static void SetTargetFrameRate(int fps) { detail::g_time->targetFrameRate = fps; }
    static bool InFixedStep() { return detail::g_time->inFixedStep; }
};

}  // namespace vk
