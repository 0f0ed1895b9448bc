/*
 * Checks how mixer settings in decibels become linear gains, and what gain and pitch then arrive
 * at the output. The first tests ask a bare AudioMixer for its values. The fixture tests instead
 * start a speaker on the null device, change a setting and read the speaker's voice back through
 * Out(), which runs a frame first.
 */
#include <gtest/gtest.h>


#include <cmath>
#include <limits>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"

using namespace vk;

namespace {

const float kHalfDb = 20.0f * std::log10(0.5f);   // about -6.02 dB

TEST(AudioMixerTest, ExposedParametersAreSetAndReadByName) {
    AudioMixer mixer;
    for (const char* name :
         {"Music Volume", "Overlay Music Volume", "Sound FX Volume", "UI Volume", "Env Volume"}) {
        SCOPED_TRACE(name);
        float db = 1.0f;
        EXPECT_TRUE(mixer.GetFloat(name, db));
        EXPECT_FLOAT_EQ(db, 0.0f);
        EXPECT_TRUE(mixer.SetFloat(name, -35.0f));
        EXPECT_TRUE(mixer.GetFloat(name, db));
        EXPECT_FLOAT_EQ(db, -35.0f);
    }
    // Names must match exactly: "music volume" differs from a known parameter in case alone, and
    // "Music" is a group, not a parameter. A failed GetFloat must leave the caller's value as it
    // was, so db starts at 7, a number the mixer has no reason to return.
    for (const char* name : {"Master Volume", "music volume", "Music", ""}) {
        SCOPED_TRACE(name);
        float db = 7.0f;
        EXPECT_FALSE(mixer.SetFloat(name, -10.0f));
        EXPECT_FALSE(mixer.GetFloat(name, db));
        EXPECT_FLOAT_EQ(db, 7.0f);
    }
}

TEST(AudioMixerTest, DecibelsBecomeLinearGainsWithinTheMixersRange) {
    struct Case { float set; float stored; float linear; };
    // The gain is 10^(dB/20), so -20 dB gives 0.1. Values are stored clamped to -80..20: -200 is
    // kept as -80, and 40 as 20, which is a gain of 10. The bottom of the range is true silence,
    // where the formula alone would still give 0.0001.
    for (const Case& c : {Case{0.0f, 0.0f, 1.0f}, Case{kHalfDb, kHalfDb, 0.5f}, Case{-20.0f, -20.0f, 0.1f},
                          Case{-70.0f, -70.0f, 0.000316228f}, Case{-80.0f, -80.0f, 0.0f},
                          Case{-200.0f, -80.0f, 0.0f}, Case{6.0206f, 6.0206f, 2.0f}, Case{40.0f, 20.0f, 10.0f}}) {
        SCOPED_TRACE(c.set);
        AudioMixer mixer;
        ASSERT_TRUE(mixer.SetFloat("Env Volume", c.set));
        float db = 0.0f;
        mixer.GetFloat("Env Volume", db);
        EXPECT_FLOAT_EQ(db, c.stored);
        // The tolerance is relative plus a tiny floor. For the silent cases just 1e-7 is left,
        // tight enough to reject the formula's 0.0001.
        EXPECT_NEAR(mixer.ChainGain("Env"), c.linear, c.linear * 1e-4f + 1e-7f);
    }
    AudioMixer mixer;
    LogCapture log;
    // NaN is refused, not clamped, and the parameter keeps its earlier 0 dB, hence the gain of 1
    // below.
    EXPECT_FALSE(mixer.SetFloat("Env Volume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(log.Contains("not a number"));
    EXPECT_FLOAT_EQ(mixer.ChainGain("Env"), 1.0f);
}

TEST(AudioMixerTest, AParameterReachesOnlyItsOwnGroup) {
    AudioMixer mixer;
    mixer.SetFloat("Sound FX Volume", -20.0f);
    EXPECT_NEAR(mixer.ChainGain("Sound FX"), 0.1f, 1e-6f);
    // A group name the mixer doesn't know also yields 1, so a wrong name leaves the sound
    // unchanged and does not mute it.
    for (const char* other : {"Master", "Music", "Overlay Music", "UI", "Env", "No Such Group"})
        EXPECT_FLOAT_EQ(mixer.ChainGain(other), 1.0f) << other;
}

// What reaches OpenAL: the source's gain and pitch after clamping and mixing.
class AudioMixToOutputTest : public ::testing::Test {
protected:
    // The driver is chosen before InstallAudio, since OpenAL reads the variable when it starts up.
    // A failed assertion here keeps the test body from running with a null speaker.
    void SetUp() override {
        test::UseNullAudioDriver();
        audio = &InstallAudio(engine, {.output = AudioOutput::Device});
        ASSERT_TRUE(audio->HasOutput());
        speaker = &GameObject::Create("Speaker").AddComponent<AudioSource>();
        speaker->SetClip(test::ToneClip(2.0f));
        speaker->Play();
    }
    // What the device plays after one more frame.
    HeardVoice Out() {
        engine.Frame(0.02f);
        EXPECT_NE(speaker->VoiceHandle(), 0u) << "the speaker has a voice on the device";
        return audio->Heard(*speaker);
    }
    Engine engine;
    AudioSystem* audio = nullptr;
    AudioSource* speaker = nullptr;
};

TEST_F(AudioMixToOutputTest, GainIsTheVolumeTimesTheGroupChain) {
    speaker->SetOutputGroup(AudioMixer::kSoundFx);
    speaker->SetVolume(0.5f);
    audio->Mixer().SetFloat("Sound FX Volume", kHalfDb);
    // 0.5 volume times 0.5 from the fader is 0.25. MixedGain() already has the new value before a
    // frame has run; the device is read after one.
    EXPECT_NEAR(speaker->MixedGain(), 0.25f, 1e-5f);
    EXPECT_NEAR(Out().gain, 0.25f, 1e-5f);

    audio->Mixer().SetFloat("UI Volume", -80.0f);   // another group's fader changes nothing here
    EXPECT_NEAR(Out().gain, 0.25f, 1e-5f);
    audio->Mixer().SetFloat("Sound FX Volume", -80.0f);
    EXPECT_FLOAT_EQ(Out().gain, 0.0f);
}

TEST_F(AudioMixToOutputTest, VolumeAndPitchAreClampedBeforeTheyReachTheOutput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float set; float kept; };
    // Volume is held to 0..1 and NaN becomes 0. The last case leaves the speaker at volume 0, so
    // the pitch cases below also rely on a silent source keeping its voice.
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.3f, 0.3f}, Case{2.0f, 1.0f}, Case{nan, 0.0f}}) {
        SCOPED_TRACE("volume " + std::to_string(c.set));
        speaker->SetVolume(c.set);
        EXPECT_FLOAT_EQ(speaker->Volume(), c.kept);
        EXPECT_FLOAT_EQ(Out().gain, c.kept);
    }
    // Zero, negative and NaN pitches end up at kMinPitch, so playback neither stands still nor
    // runs backwards.
    for (const Case& c : {Case{-1.0f, AudioSource::kMinPitch}, Case{0.0f, AudioSource::kMinPitch},
                          Case{1.5f, 1.5f}, Case{nan, AudioSource::kMinPitch}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.set));
        speaker->SetPitch(c.set);
        EXPECT_FLOAT_EQ(speaker->Pitch(), c.kept);
        EXPECT_FLOAT_EQ(Out().pitch, c.kept);
    }
}

TEST_F(AudioMixToOutputTest, AnUnknownGroupIsLoggedAndPlaysThroughMaster) {
    LogCapture log;
    speaker->SetOutputGroup("Voices");
    EXPECT_EQ(speaker->OutputGroup(), "Master");
    EXPECT_TRUE(log.Contains("Unknown mixer group \"Voices\""));
}

}  // namespace
