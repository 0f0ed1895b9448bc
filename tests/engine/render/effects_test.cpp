/*
 * Checks the effect classes without opening a window: particle emission and lifetime, quality
 * levels, post-process blending, line points, material properties and camera impulses. Most tests
 * build an Engine, create objects with components and move time on with Frame or, for particles,
 * with Simulate, then read the result back from the component or a static function. The quality
 * level is static and outlives a test, so the tests that change it put the default back, which
 * QualityTest relies on in its first check.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/CameraImpulse.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Quality.h"

using namespace vk;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    // Ultra leaves the counts unscaled, so a burst of 20 gives 20 particles; at Low the same burst
    // gives 5.
    ParticleTest() { QualitySettings::SetQualityLevel(QualityLevel::Ultra); }
    ~ParticleTest() override { QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel); }
    // The only emission is a burst of 20 at time zero, with a particle life of 0.5 s inside a 1 s
    // cycle. A field that shapes the first burst has to be changed before the first Frame or Play,
    // because that is when it goes off.
    ParticleSystem& Make() {
        ParticleSystem& ps = GameObject::Create("FX").AddComponent<ParticleSystem>();
        ps.loop = false;
        ps.duration = 1.0f;
        ps.startLifetime = 0.5f;
        ps.emission.rateOverTime = 0.0f;
        ps.emission.bursts = {{0.0f, 20}};
        return ps;
    }
    Engine engine;
};

TEST_F(ParticleTest, BurstPlaysOutAndTheSystemStopsByItself) {
    ParticleSystem& ps = Make();
    engine.Frame(0.02f);   // plays on awake
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 20);
    ps.Simulate(0.6f);   // every particle is past its life
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying());   // the cycle is not over yet
    // 0.6 + 0.5 = 1.1 s passes the 1 s duration, and with loop off the system ends without a call
    // to Stop.
    ps.Simulate(0.5f);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsStopped());
    // Play begins a new cycle and fires the time-zero burst itself, so the count is 20 before any
    // more time passes.
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST_F(ParticleTest, EffectSwitchedOffAndOnStartsOver) {
    ParticleSystem& ps = Make();
    ps.startLifetime = 10.0f;
    engine.Frame(0.02f);
    ps.Emit(5);
    EXPECT_EQ(ps.ParticleCount(), 25);
    // Deactivating stops the system and drops all 25 particles at once, with no frame in between.
    ps.gameObject().SetActive(false);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 20);   // the opening burst again
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutUnlessCleared) {
    ParticleSystem& ps = Make();
    // Must be set before the first Frame, which would otherwise start the system.
    ps.playOnAwake = false;
    engine.Frame(0.02f);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Play();
    ps.Stop();
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 20);
    // 0.1 s is well inside the 0.5 s life, so the stopped system still holds all 20.
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 20);
    ps.Stop(true, true);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST_F(ParticleTest, RateMultiplierAndQualityScaleWhatIsEmitted) {
    struct Case {
        QualityLevel level;
        float multiplier;
        int expectRate;    // particles after 1 s at 100 per second
        int expectBurst;   // of a burst of 20
    };
    // The rate scales with both factors, the burst with quality alone: a multiplier of 0.5 halves
    // 100 to 50 but leaves 20, while Low takes a quarter of each, 25 and 5.
    const Case cases[] = {
        {QualityLevel::Ultra, 1.0f, 100, 20},
        {QualityLevel::Ultra, 0.5f, 50, 20},
        {QualityLevel::Ultra, 0.0f, 0, 20},
        {QualityLevel::Low, 1.0f, 25, 5},
    };
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.level);
        ParticleSystem& ps = Make();
        ps.playOnAwake = false;
        ps.loop = true;
        // A cycle of 10 s and a life of 100 s mean that nothing wraps round or dies during the
        // measured second, so the count equals what was emitted.
        ps.duration = 10.0f;
        ps.startLifetime = 100.0f;
        ps.emission.rateOverTime = 100.0f;
        ps.emission.rateOverTimeMultiplier = c.multiplier;
        ps.emission.bursts.clear();
        ps.Play();
        // 50 steps of 0.02 s make 1 s. At Low that is half a particle per step, so the system has
        // to carry fractions from step to step to reach 25.
        for (int i = 0; i < 50; ++i) ps.Simulate(0.02f);
        EXPECT_NEAR(ps.ParticleCount(), c.expectRate, 1) << int(c.level) << " x" << c.multiplier;
        ps.Stop(true, true);
        ps.emission.bursts = {{0.0f, 20}};
        ps.Stop();
        ps.Play();
        EXPECT_EQ(ps.ParticleCount(), c.expectBurst);
        Destroy(&ps.gameObject());
    }
}

TEST_F(ParticleTest, EmissionSwitchedOffEmitsNothingAndCapHolds) {
    ParticleSystem& ps = Make();
    ps.playOnAwake = false;
    ps.emission.enabled = false;
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsEmitting());
    ps.emission.enabled = true;
    // The cap cuts the burst of 20 down to 8.
    ps.maxParticles = 8;
    ps.Stop();
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 8);
}

TEST_F(ParticleTest, GravitySizeAndColourOverLifetime) {
    ParticleSystem& ps = Make();
    ps.playOnAwake = false;
    ps.startSpeed = 0.0f;
    ps.startLifetime = 1.0f;
    ps.gravityModifier = 1.0f;
    ps.startSize = 2.0f;
    // The values run from 1 at birth to 0 at death, so half way through the 1 s life the size is 2
    // * 0.5 = 1. The colour below does the same for green and alpha, giving 0.5.
    ps.sizeOverLifetime = {true, 1.0f, 0.0f};
    ps.colorOverLifetime = {true, {1, 1, 1, 1}, {1, 0, 0, 0}};
    ps.emission.bursts = {{0.0f, 1}};
    ps.Play();
    ps.Simulate(0.5f);
    ASSERT_EQ(ps.ParticleCount(), 1);
    const Particle& p = ps.Particles()[0];
    EXPECT_LT(p.position.y, -1.0f);   // fell about 9.81 * 0.5 * 0.5
    EXPECT_NEAR(p.size, 1.0f, 1e-4);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-4);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4);
}

TEST(QualityTest, LevelsSwitchAtRunTimeAndBadLevelsAreRefused) {
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
    QualitySettings::SetQualityLevel(QualityLevel::High);
    EXPECT_EQ(QualitySettings::Current().name, "High");
    EXPECT_GT(QualitySettings::Current().shadowResolution, QualitySettings::Levels()[0].shadowResolution);
    LogCapture log;
    // A level out of range logs one error and leaves the current level, High at index 2, in place.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_EQ(QualitySettings::FindLevel("Ultra"), 3);
    // Names match by exact case, and an unknown name gives -1.
    EXPECT_EQ(QualitySettings::FindLevel("ultra"), -1);
    // Each level asks for no more than the next one.
    const auto& L = QualitySettings::Levels();
    for (size_t i = 1; i < L.size(); ++i) {
        EXPECT_LE(L[i - 1].shadowResolution, L[i].shadowResolution);
        EXPECT_LE(L[i - 1].particleShare, L[i].particleShare);
        EXPECT_LE(L[i - 1].renderScale, L[i].renderScale);
    }
    QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
}

TEST(PostProcessTest, VolumesBlendByWeightAndPriority) {
    Engine engine;
    auto warm = std::make_shared<PostProcessProfile>();
    warm->colorGrading.enabled = true;
    warm->colorGrading.saturation = 40.0f;
    warm->vignette.enabled = true;
    warm->vignette.intensity = 0.6f;
    auto grey = std::make_shared<PostProcessProfile>();
    grey->colorGrading.enabled = true;
    grey->colorGrading.saturation = -100.0f;
    PostProcessVolume& a = GameObject::Create("A").AddComponent<PostProcessVolume>();
    a.profile = warm;
    a.weight = 0.5f;
    engine.Frame(0.02f);
    PostProcessSettings s = PostProcessVolume::Blend();
    // Half weight goes half way from neutral: 40 * 0.5 = 20, and the vignette 0.6 * 0.5 = 0.3.
    EXPECT_NEAR(s.saturation, 20.0f, 1e-4);
    EXPECT_NEAR(s.vignetteIntensity, 0.3f, 1e-4);

    PostProcessVolume& b = GameObject::Create("B").AddComponent<PostProcessVolume>();
    b.profile = grey;
    b.priority = 1.0f;
    engine.Frame(0.02f);
    s = PostProcessVolume::Blend();
    EXPECT_NEAR(s.saturation, -100.0f, 1e-4);     // the higher priority wins at full weight
    EXPECT_NEAR(s.vignetteIntensity, 0.3f, 1e-4);  // it leaves the vignette alone
    // Zero weight silences one volume and deactivation removes the other; both count in the very
    // next Blend, without a frame.
    a.weight = 0.0f;
    b.gameObject().SetActive(false);
    EXPECT_TRUE(PostProcessVolume::Blend().IsNeutral());
}

TEST(LineRendererTest, LocalPointsFollowTheObject) {
    Engine engine;
    GameObject& o = GameObject::Create("Circle");
    o.transform().SetPosition({5, 0, 0});
    o.transform().SetLocalScale({2, 2, 2});
    LineRenderer& line = o.AddComponent<LineRenderer>();
    line.SetPositions({{1, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(line.WorldPositions()[0], glm::vec3(1, 0, 0));
    line.useWorldSpace = false;
    // Scale comes before position: 1 * 2 + 5 = 7. In world space, above, the transform is ignored.
    EXPECT_EQ(line.WorldPositions()[0], glm::vec3(7, 0, 0));
    EXPECT_EQ(line.WorldPositions()[1], glm::vec3(5, 0, 2));
    line.SetPositionCount(3);
    EXPECT_EQ(line.GetPosition(2), glm::vec3(0));
    line.SetPosition(9, {1, 1, 1});   // out of range: ignored
    EXPECT_EQ(line.PositionCount(), 3);
}

TEST(MaterialTest, NamedPropertiesReachTheFieldsAndBlocksOverride) {
    Material m({1, 0, 0, 1});
    m.SetColor("_EmissionColor", {0, 1, 0, 1});
    // The four values are split: x and y become the texture scale, z and w the offset.
    m.SetColor("_MainTex_ST", {2, 2, 0.5f, 0});
    m.SetFloat("_Glow", 3.0f);
    EXPECT_EQ(m.emission, glm::vec3(0, 1, 0));
    EXPECT_EQ(m.mainTextureScale, glm::vec2(2, 2));
    EXPECT_EQ(m.mainTextureOffset, glm::vec2(0.5f, 0));
    EXPECT_EQ(m.GetFloat("_Glow"), 3.0f);
    EXPECT_TRUE(m.HasProperty("_BaseColor"));
    EXPECT_FALSE(m.HasProperty("_Nothing"));
    MaterialPropertyBlock b;
    EXPECT_TRUE(b.IsEmpty());
    b.SetVector("_Color", {0, 0, 1, 1});
    EXPECT_EQ(b.GetColor("_Color"), glm::vec4(0, 0, 1, 1));
    // A name that was not set reads as zero.
    EXPECT_EQ(b.GetColor("_Other"), glm::vec4(0));
}

TEST(CameraImpulseTest, ImpulseFadesOutAndFallsOffWithDistance) {
    Engine engine;
    CameraImpulseSource& src = GameObject::Create("Blast").AddComponent<CameraImpulseSource>();
    src.radius = 10.0f;
    src.duration = 0.5f;
    src.GenerateImpulse();
    engine.Frame(0.05f);
    EXPECT_GT(glm::length(impulse::OffsetAt({0, 0, 0})), 0.0f);
    EXPECT_EQ(glm::length(impulse::OffsetAt({20, 0, 0})), 0.0f);
    // With the frame above this makes 13 * 0.05 = 0.65 s, past the 0.5 s duration, so the impulse
    // is dropped from the active list as well as silent.
    for (int i = 0; i < 12; ++i) engine.Frame(0.05f);
    EXPECT_EQ(glm::length(impulse::OffsetAt({0, 0, 0})), 0.0f);
    EXPECT_EQ(impulse::ActiveCount(), 0);
}

}  // namespace
