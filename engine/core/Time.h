#pragma once
// Frame time of the current engine.
namespace vk {

struct Time {
    static float DeltaTime();            // scaled; the fixed step inside physics-step callbacks
    static float UnscaledDeltaTime();
    static double Elapsed();             // game time since start (scaled)
    static double UnscaledElapsed();     // real time since start
    static float TimeScale();
    static void SetTimeScale(float scale);   // clamped at 0
    static float FixedDeltaTime();
    static unsigned long long FrameCount();
    static float MaximumDeltaTime();
    static int TargetFrameRate();        // -1: as fast as the display allows
    static void SetTargetFrameRate(int fps);
    static bool InFixedStep();
};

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

}  // namespace vk
