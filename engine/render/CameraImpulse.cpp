/*
 * Keeps one global list of running shakes and turns it into a single displacement for a given
 * position. GenerateImpulse appends an entry stamped with the game time; OffsetAt, which
 * CameraView::Of calls, drops the entries that have run out and sums the rest. Expiry happens only
 * there, so ActiveCount can still include finished shakes until the next query.
 */
#include "engine/render/CameraImpulse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace vk {
namespace {

struct Impulse {
    glm::vec3 origin;
    float amplitude, frequency, duration, radius;
    double start;
    glm::vec3 phase;   // per-axis phase so the shake is not along one line
};

std::vector<Impulse>& Impulses() {
    static std::vector<Impulse> list;
    return list;
}

}  // namespace

void CameraImpulseSource::GenerateImpulse(float force) {
    if (duration <= 0.0f || amplitude * force == 0.0f) return;
    static unsigned counter = 0;
    float k = float(++counter);
    Impulses().push_back({transform().Position(), amplitude * force, frequency, duration, radius, Time::Elapsed(),
                          {k * 1.3f, k * 2.9f + 1.0f, k * 0.7f + 2.0f}});
}

namespace impulse {

glm::vec3 OffsetAt(const glm::vec3& listener) {
    double now = Time::Elapsed();
    auto& list = Impulses();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Impulse& i) { return now - i.start > i.duration; }),
               list.end());
    glm::vec3 sum(0.0f);
    for (const Impulse& i : list) {
        float t = float(now - i.start);
        // Runs from 1 at the start to 0 at the end. It is squared below, so halfway through a
        // shake a quarter of the amplitude is left.
        float fade = 1.0f - t / i.duration;
        float falloff = 1.0f;
        if (i.radius > 0.0f) falloff = std::max(0.0f, 1.0f - glm::length(listener - i.origin) / i.radius);
        float w = 2.0f * 3.14159265f * i.frequency * t;
        glm::vec3 wave(std::sin(w + i.phase.x), std::sin(w * 1.1f + i.phase.y), std::sin(w * 0.9f + i.phase.z));
        sum += wave * (i.amplitude * fade * fade * falloff);
    }
    return sum;
}

void ClearAll() { Impulses().clear(); }
int ActiveCount() { return int(Impulses().size()); }

}  // namespace impulse
}  // namespace vk
