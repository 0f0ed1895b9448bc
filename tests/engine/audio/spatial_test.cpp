/*
 * Checks where a sound is heard from and how loud it is, relative to the listener. A table of
 * cases tests the Spatialize calculation alone. The listener tests then run whole frames on the
 * null device and read the resulting voice, once with a listener on a moving camera and once with
 * none in the scene.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace vk;

namespace {

TEST(SpatializeTest, BlendDistanceAndListenerTurnDecideLoudnessAndDirection) {
    // The arguments are w, x, y, z, so this is the identity rotation, which looks along +Z with +X
    // to the right.
    const glm::quat facingZ(1, 0, 0, 0);
    const glm::quat facingX = LookRotation({1, 0, 0});
    const float r = glm::one_over_root_two<float>();
    struct Case {
        const char* what;
        glm::vec3 source;
        glm::quat listener;
        float blend, min, max;
        float attenuation;
        glm::vec3 heard;   // OpenAL axes: x right, -z ahead
    };
    // Full attenuation is min / distance, with the distance held between min and max: 1 / 10 is
    // 0.1, and at 100 away with a maximum of 20 it stays at 1 / 20. The blend moves it from 1
    // towards that value, so half of the way to 0.1 is 0.55. Direction blends from straight ahead
    // in the same way and is brought back to unit length, which gives r on both axes.
    const Case cases[] = {
        {"flat sound ignores place", {10, 0, 0}, facingZ, 0.0f, 1, 500, 1.0f, {0, 0, -1}},
        {"spatial sound to the right", {10, 0, 0}, facingZ, 1.0f, 1, 500, 0.1f, {1, 0, 0}},
        {"inside the minimum distance", {0, 0, 0.5f}, facingZ, 1.0f, 1, 500, 1.0f, {0, 0, -1}},
        {"fade stops at the maximum distance", {0, 0, 100}, facingZ, 1.0f, 1, 20, 0.05f, {0, 0, -1}},
        {"half blend", {10, 0, 0}, facingZ, 0.5f, 1, 500, 0.55f, {r, 0, -r}},
        {"behind", {0, 0, -5}, facingZ, 1.0f, 5, 500, 1.0f, {0, 0, 1}},
        {"ahead of a turned listener", {10, 0, 0}, facingX, 1.0f, 1, 500, 0.1f, {0, 0, -1}},
        {"left of a turned listener", {0, 0, 4}, facingX, 1.0f, 2, 500, 0.5f, {-1, 0, 0}},
        {"on the listener", {0, 0, 0}, facingZ, 1.0f, 1, 500, 1.0f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The position is a direction of length 1, not the real offset. Distance is already in the
        // attenuation and must not be applied a second time by the output.
        const SpatialMix mix = Spatialize(c.source, {0, 0, 0}, c.listener, c.blend, c.min, c.max);
        EXPECT_NEAR(mix.attenuation, c.attenuation, 1e-5f);
        EXPECT_NEAR(mix.position.x, c.heard.x, 1e-5f);
        EXPECT_NEAR(mix.position.y, c.heard.y, 1e-5f);
        EXPECT_NEAR(mix.position.z, c.heard.z, 1e-5f);
    }
}

TEST(AudioListenerTest, SoundIsPlacedFromTheListenersObject) {
    test::UseNullAudioDriver();
    Engine engine;
    AudioSystem& audio = InstallAudio(engine, {.output = AudioOutput::Device});
    ASSERT_TRUE(audio.HasOutput());
    GameObject& camera = GameObject::Create("Camera");
    camera.AddComponent<AudioListener>();
    // Looking along +X, the camera has +Z on its left.
    camera.transform().SetPositionAndRotation({5, 0, 0}, LookRotation({1, 0, 0}));

    auto& speaker = GameObject::Create("Speaker").AddComponent<AudioSource>();
    speaker.transform().SetPosition({5, 0, 10});   // on the camera's left, 10 away
    speaker.SetClip(test::ToneClip(2.0f));
    speaker.SetSpatialBlend(1.0f);
    speaker.SetMinDistance(2.0f);
    speaker.Play();

    // Runs a frame so that moved objects take effect, then packs the voice's position into xyz and
    // its gain into w.
    auto heard = [&] {
        engine.Frame(0.02f);
        const HeardVoice voice = audio.Heard(speaker);
        return glm::vec4(voice.position, voice.gain);
    };
    glm::vec4 h = heard();
    EXPECT_NEAR(h.x, -1.0f, 1e-5f);
    // The minimum distance of 2 over the distance of 10 gives 0.2.
    EXPECT_NEAR(h.w, 0.2f, 1e-5f);

    // From z = 20 the speaker at z = 10 is still 10 away but now on the right, so the side flips
    // while the gain stays the same.
    camera.transform().SetPosition({5, 0, 20});   // the listener follows its object every frame
    h = heard();
    EXPECT_NEAR(h.x, 1.0f, 1e-5f);
    EXPECT_NEAR(h.w, 0.2f, 1e-5f);
}

TEST(AudioListenerTest, WithoutAListenerSoundIsHeardFromTheOriginAndThatIsLogged) {
    test::UseNullAudioDriver();
    Engine engine;
    AudioSystem& audio = InstallAudio(engine, {.output = AudioOutput::Device});
    auto& speaker = GameObject::Create("Speaker").AddComponent<AudioSource>();
    speaker.transform().SetPosition({3, 0, 0});
    speaker.SetClip(test::ToneClip(2.0f));
    speaker.SetSpatialBlend(1.0f);
    LogCapture log;
    speaker.Play();
    // Two frames but one expected message: the warning must not repeat each frame.
    engine.Frame(0.02f);
    engine.Frame(0.02f);
    EXPECT_EQ(log.Count("No audio listener"), 1);
    // From the origin, looking along +Z, a speaker at x = 3 is directly to the right.
    EXPECT_NEAR(audio.Heard(speaker).position.x, 1.0f, 1e-5f);
}

}  // namespace
