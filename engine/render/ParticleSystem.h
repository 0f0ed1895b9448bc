#pragma once
// Particles simulated on the CPU (also headless, so game code can ask what is playing) and drawn
// as camera-facing billboards. Time runs with the game's scaled frame time.
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace vk {

struct MinMax {
    float min = 1.0f;
    float max = 1.0f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};

struct ParticleBurst {
    float time = 0.0f;   // seconds into each cycle of the system
    int count = 10;
};

struct Particle {
    glm::vec3 position{0.0f};   // world space, or local when the system simulates locally
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float size = 1.0f;          // now, after size over lifetime
    glm::vec4 color{1.0f};
};

class ParticleSystem : public Component {
public:
    // Main settings.
    float duration = 5.0f;       // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0.0f;   // times 9.81 downward
    int maxParticles = 1000;
    bool worldSpace = true;         // false: particles move with the object

    struct Emission {
        bool enabled = true;
        float rateOverTime = 10.0f;             // particles per second
        float rateOverTimeMultiplier = 1.0f;    // effects fade emission with it
        std::vector<ParticleBurst> bursts;
    } emission;

    struct Shape {
        enum class Type { Point, Sphere, Hemisphere, Cone };
        Type type = Type::Cone;
        float radius = 1.0f;
        float angle = 25.0f;   // cone half angle, degrees; the cone opens along the object's forward
    } shape;

    // Linear from start to end over each particle's life.
    struct SizeOverLifetime {
        bool enabled = false;
        float start = 1.0f;
        float end = 0.0f;
    } sizeOverLifetime;
    struct ColorOverLifetime {
        bool enabled = false;
        glm::vec4 start{1.0f};
        glm::vec4 end{1.0f, 1.0f, 1.0f, 0.0f};
    } colorOverLifetime;

    // Billboard texture and blending; none: a soft round dot, alpha blended.
    std::shared_ptr<Material> material;

    void Play(bool withChildren = true);
    // Stops emitting; the particles already out live their lives unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return playing_ && emission.enabled; }
    bool IsStopped() const { return !playing_ && particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }
    float PlaybackTime() const { return time_; }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Particle positions in world space (render system use).
    glm::vec3 WorldPosition(const Particle& p) const;

    // Moves the system by dt seconds; Update calls it with the scaled frame time.
    void Simulate(float dt);
    void SetSeed(unsigned seed) { rng_.seed(seed); }

    ~ParticleSystem() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static const std::vector<ParticleSystem*>& All();

private:
    void Spawn(int count);
    int Scaled(int count) const;   // the quality level's share of a count
    float Random(const MinMax& r);

    std::vector<Particle> particles_;
    std::mt19937 rng_{12345u};
    float time_ = 0.0f;          // seconds into the current cycle
    float emitCarry_ = 0.0f;     // fraction of a particle owed by the rate
    bool playing_ = false;
    bool startedOnce_ = false;
};

}  // namespace vk
