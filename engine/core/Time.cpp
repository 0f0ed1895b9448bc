/*
 * Each call looks up the current engine's TimeState afresh, so values follow whichever engine is
 * current; without one, reads and writes go to a shared fallback.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace vk {
namespace {
TimeState& T() {
    static TimeState fallback;
    Engine* e = Engine::CurrentOrNull();
    return e ? e->TimeData() : fallback;
}
}  // namespace

float Time::DeltaTime() { return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime; }
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
double Time::Elapsed() { return T().time; }
double Time::UnscaledElapsed() { return T().unscaledTime; }
float Time::TimeScale() { return T().timeScale; }
// With 0 as the first argument of max, NaN also ends up as 0, just as -2 does.
void Time::SetTimeScale(float scale) { T().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
unsigned long long Time::FrameCount() { return T().frameCount; }
float Time::MaximumDeltaTime() { return T().maximumDeltaTime; }
int Time::TargetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
bool Time::InFixedStep() { return T().inFixedStep; }

}  // namespace vk
