/*
 * Simulates particles on the CPU. Play and Simulate decide how many particles are due, Spawn
 * creates them within the emitter's shape, and Simulate ages, moves, removes and restyles them.
 * Positions are kept in world or object space according to worldSpace, and WorldPosition hides the
 * difference from readers. Simulate moves the existing particles before it spawns, so those born
 * in a step keep age 0 until the next one. The quality level's share scales the rate, the bursts
 * and the cap.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Quality.h"
#include "engine/render/Registry.h"

namespace vk {

using render::Registry;

// Registry::Remove ignores an object that is not listed, so removal here after OnDisable does no
// harm.
ParticleSystem::~ParticleSystem() { Registry<ParticleSystem>::Remove(this); }
// An effect switched off loses its particles; switched on again it starts over when it plays on
// awake.
void ParticleSystem::OnEnable() {
    Registry<ParticleSystem>::Add(this);
    // Until Start or Play has run, startedOnce_ is false and the first play is left to Start.
    if (startedOnce_ && playOnAwake) Play(false);
}
void ParticleSystem::OnDisable() {
    Registry<ParticleSystem>::Remove(this);
    Stop(false, true);
}
const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry<ParticleSystem>::Items(); }

void ParticleSystem::Start() {
    // A Play call made before Start has already set startedOnce_, so a system played by hand is
    // not played a second time here.
    if (playOnAwake && !startedOnce_) Play(false);
    startedOnce_ = true;
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Play(bool withChildren) {
    startedOnce_ = true;
    // Calling Play on a playing system keeps its clock and repeats no bursts, but the children are
    // still asked.
    if (!playing_) {
        playing_ = true;
        time_ = 0.0f;
        emitCarry_ = 0.0f;
        // Bursts at time 0 go out at once.
        for (const ParticleBurst& b : emission.bursts)
            if (b.time <= 0.0f && emission.enabled) Spawn(Scaled(b.count));
    }
    if (withChildren)
        for (ParticleSystem* c : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (c != this) c->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
    if (withChildren)
        for (ParticleSystem* c : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (c != this) c->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (ParticleSystem* c : gameObject().GetComponentsInChildren<ParticleSystem>(true))
            if (c != this) c->Clear(false);
}

void ParticleSystem::Emit(int count) { Spawn(count); }

// Rounds up and gives at least 1 for a positive count, so small bursts survive low quality: at a
// share of 0.25, 10 becomes 3 and 1 stays 1.
int ParticleSystem::Scaled(int count) const {
    if (count <= 0) return 0;
    float share = QualitySettings::Current().particleShare;
    return std::max(1, int(std::ceil(float(count) * share)));
}

float ParticleSystem::Random(const MinMax& r) {
    // An equal or reversed range gives min and draws nothing from rng_; the distribution requires
    // min not to exceed max.
    if (r.max <= r.min) return r.min;
    return std::uniform_real_distribution<float>(r.min, r.max)(rng_);
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return worldSpace ? p.position : transform().TransformPoint(p.position);
}

void ParticleSystem::Spawn(int count) {
    // The cap shrinks with the share: 1000 at 0.25 allows 250. If quality drops while more are
    // out, the room left is negative and nothing spawns until enough have died.
    int cap = std::max(1, int(std::ceil(float(maxParticles) * QualitySettings::Current().particleShare)));
    count = std::min(count, cap - int(particles_.size()));
    if (count <= 0) return;
    std::uniform_real_distribution<float> u01(0.0f, 1.0f);
    const Transform& t = transform();
    glm::quat rot = t.Rotation();
    glm::vec3 origin = t.Position();
    for (int i = 0; i < count; ++i) {
        glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
        float phi = u01(rng_) * 6.2831853f;
        switch (shape.type) {
            case Shape::Type::Point: {
                // A uniform z with a uniform angle spreads directions evenly over the sphere;
                // picking two uniform angles would crowd the poles.
                float z = u01(rng_) * 2 - 1, r = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = {r * std::cos(phi), r * std::sin(phi), z};
                break;
            }
            case Shape::Type::Sphere:
            case Shape::Type::Hemisphere: {
                float z = u01(rng_) * 2 - 1, r = std::sqrt(std::max(0.0f, 1 - z * z));
                dir = {r * std::cos(phi), r * std::sin(phi), z};
                if (shape.type == Shape::Type::Hemisphere) dir.z = std::abs(dir.z);
                // The cube root fills the volume evenly, where a plain uniform radius would crowd
                // the centre.
                pos = dir * (shape.radius * std::cbrt(u01(rng_)));
                break;
            }
            case Shape::Type::Cone: {
                float spread = glm::radians(std::clamp(shape.angle, 0.0f, 89.0f));
                // One value sets both the tilt and the distance from the axis, so particles at the
                // rim lean out furthest. With a = 0.5, radius 1 and angle 25, a particle starts
                // 0.5 from the axis and tilts 12.5 degrees.
                float a = std::sqrt(u01(rng_));
                float theta = spread * a;
                dir = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
                pos = glm::vec3(std::cos(phi), std::sin(phi), 0.0f) * (shape.radius * a);
                break;
            }
        }
        Particle p;
        glm::vec3 velocity = dir * Random(startSpeed);
        // World-space particles take the object's pose only at birth and are left behind when it
        // moves; local ones follow it through WorldPosition.
        if (worldSpace) {
            p.position = origin + rot * pos;
            p.velocity = rot * velocity;
        } else {
            p.position = pos;
            p.velocity = velocity;
        }
        // Must stay above zero because Simulate divides age by it.
        p.lifetime = std::max(0.001f, Random(startLifetime));
        p.startSize = p.size = Random(startSize);
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) dt = 0.0f;
    // Age and move what is out.
    glm::vec3 g(0.0f, -9.81f * gravityModifier, 0.0f);
    // Local velocities turn with the object, so world down is first brought into its frame.
    if (!worldSpace) g = glm::inverse(transform().Rotation()) * g;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (playing_) {
        float before = time_;
        float after = time_ + dt;
        bool wrapped = false;
        // With a looping 5 s cycle, a step of 0.2 from 4.9 lands at 0.1 and counts as wrapped.
        if (after >= duration) {
            if (loop && duration > 0.0f) {
                after = std::fmod(after, duration);
                wrapped = true;
            } else {
                after = duration;
            }
        }
        if (emission.enabled) {
            float rate = emission.rateOverTime * emission.rateOverTimeMultiplier *
                         QualitySettings::Current().particleShare;
            // A one-shot system whose clock had already reached duration emits no more by rate.
            float span = (before < duration || loop) ? dt : 0.0f;
            // Carrying the fraction keeps low rates exact: at 10 per second and a full share,
            // steps of 0.016 s add 0.16 each, and the seventh reaches 1.12, emits one and keeps
            // 0.12.
            emitCarry_ += std::max(0.0f, rate) * span;
            int n = int(emitCarry_);
            emitCarry_ -= float(n);
            Spawn(n);
            for (const ParticleBurst& b : emission.bursts) {
                if (b.time <= 0.0f && !wrapped) continue;   // time-0 bursts go out at Play and at each wrap
                // After a wrap the step covers two pieces, the end of the old cycle and the start
                // of the new: from 4.9 to 0.1, bursts at 4.95 and 0.05 are both due.
                bool due = wrapped ? (b.time > before || b.time <= after) : (b.time > before && b.time <= after);
                if (due) Spawn(Scaled(b.count));
            }
        }
        time_ = after;
        // A one-shot system counts as playing until its last particle is gone.
        if (!loop && time_ >= duration && particles_.empty()) playing_ = false;
    }
    for (Particle& p : particles_) {
        float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Size and colour are worked out afresh from the start values, so the curves do not
        // compound from step to step. Particles spawned above get their first look here too.
        p.color = startColor;
        p.size = p.startSize;
        if (sizeOverLifetime.enabled) p.size *= sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * u;
        if (colorOverLifetime.enabled) p.color *= glm::mix(colorOverLifetime.start, colorOverLifetime.end, u);
    }
}

}  // namespace vk
