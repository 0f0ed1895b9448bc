// Playback state of audio sources. Every test runs twice: on OpenAL's null output and with no
// device at all (headless), and the game must see the same thing in both.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/core/Log.h"

using namespace vk;

namespace {

// Holds an engine, its audio system and one speaker with a one-second clip that isn't playing yet.
// The parameter picks the output. Checks on the source itself run for both outputs, while checks
// on the device's voice are guarded by Device().
class AudioSourceTest : public ::testing::TestWithParam<AudioOutput> {
protected:
    void SetUp() override {
        test::UseNullAudioDriver();
        audio = &InstallAudio(engine, {.output = GetParam()});
        // Without this check a device that failed to open would make Device() false, and the voice
        // checks would be skipped without a failure.
        if (GetParam() == AudioOutput::Device) {
            ASSERT_TRUE(audio->HasOutput());
        }
        speaker = &GameObject::Create("Speaker").AddComponent<AudioSource>();
        speaker->SetClip(test::ToneClip(1.0f));
    }

    // Advances the engine in whole frames of dt. Adding 0.5 rounds to the nearest count: 0.95 /
    // 0.05 may come out just below 19, and plain truncation would then lose a frame.
    void Run(float seconds, float dt = 0.05f) {
        for (int i = 0; i < int(seconds / dt + 0.5f); ++i) engine.Frame(dt);
    }

    bool Device() const { return audio->HasOutput(); }

    // The device's own state of the speaker's voice (Stopped when it has none).
    HeardVoice::State VoiceState() const { return audio->Heard(*speaker).state; }

    Engine engine;
    AudioSystem* audio = nullptr;
    AudioSource* speaker = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest, ::testing::Values(AudioOutput::Device, AudioOutput::None),
                         [](const auto& info) { return info.param == AudioOutput::Device ? "NullDevice" : "Headless"; });

TEST_P(AudioSourceTest, DelayedPlayCountsAsPlayingAndSoundsWhenTheDelayIsOver) {
    // Two frames of 0.1 s use up 0.2 of the 0.3 s delay, so 0.1 is left and the position hasn't
    // moved.
    speaker->PlayDelayed(0.3f);
    EXPECT_TRUE(speaker->IsPlaying());
    Run(0.2f, 0.1f);
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_NEAR(speaker->DelayLeft(), 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(speaker->Time(), 0.0f);
    EXPECT_EQ(speaker->VoiceHandle(), 0u) << "nothing is heard during the delay";

    // One frame spans the end of the delay: 0.1 s finishes it and the remaining 0.05 s must count
    // as playback. Dropping that rest would make each delayed sound late by up to a frame.
    Run(0.15f, 0.15f);   // 0.05 s past the delay
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_FLOAT_EQ(speaker->DelayLeft(), 0.0f);
    EXPECT_NEAR(speaker->Time(), 0.05f, 1e-4f);
    if (Device()) {
        EXPECT_EQ(VoiceState(), HeardVoice::State::Playing);
    }
}

TEST_P(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOnFromIt) {
    speaker->Play();
    Run(0.2f);
    speaker->Pause();
    EXPECT_FALSE(speaker->IsPlaying());
    EXPECT_TRUE(speaker->IsPaused());
    // Half a second passes while paused, yet the position stays at 0.2. The 0.1 s after UnPause
    // then brings it to 0.3.
    Run(0.5f);
    EXPECT_NEAR(speaker->Time(), 0.2f, 1e-4f);
    if (Device()) {
        EXPECT_EQ(VoiceState(), HeardVoice::State::Paused);
    }

    speaker->UnPause();
    Run(0.1f);
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_NEAR(speaker->Time(), 0.3f, 1e-4f);
    if (Device()) {
        EXPECT_EQ(VoiceState(), HeardVoice::State::Playing);
    }
}

TEST_P(AudioSourceTest, PauseDuringTheDelayKeepsWhatIsLeftOfIt) {
    speaker->PlayDelayed(0.3f);
    Run(0.1f, 0.1f);
    speaker->Pause();
    // The pause lasts longer than the whole delay, so a delay that kept counting would be over by
    // now. 0.3 - 0.1 leaves 0.2, and the frame after UnPause takes it to 0.1.
    Run(1.0f, 0.1f);
    EXPECT_NEAR(speaker->DelayLeft(), 0.2f, 1e-4f);
    speaker->UnPause();
    Run(0.1f, 0.1f);
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_NEAR(speaker->DelayLeft(), 0.1f, 1e-4f);
}

TEST_P(AudioSourceTest, AClipEndsUnlessItLoops) {
    struct Case { bool loop; float pitch; float after; bool playing; float time; };
    // The position moves by time times pitch: 0.25 s at pitch 2 reaches 0.5, and 0.55 s would
    // reach 1.1, past the end of the one-second clip. A clip that ends reports position 0 and
    // gives up its voice. A looping one wraps, so 1.25 s reads as 0.25.
    for (const Case& c : {Case{false, 1.0f, 0.95f, true, 0.95f}, Case{false, 1.0f, 1.05f, false, 0.0f},
                          Case{true, 1.0f, 1.25f, true, 0.25f}, Case{false, 2.0f, 0.25f, true, 0.5f},
                          Case{false, 2.0f, 0.55f, false, 0.0f}}) {
        SCOPED_TRACE("loop " + std::to_string(c.loop) + ", pitch " + std::to_string(c.pitch) + ", after " +
                     std::to_string(c.after) + " s");
        speaker->SetLoop(c.loop);
        speaker->SetPitch(c.pitch);
        speaker->Play();
        Run(c.after);
        EXPECT_EQ(speaker->IsPlaying(), c.playing);
        EXPECT_NEAR(speaker->Time(), c.time, 1e-3f);
        if (!c.playing) {
            EXPECT_EQ(speaker->VoiceHandle(), 0u);
        }
        // Rewinds the cases that are still playing, so that the next one starts from 0.
        speaker->Stop();
    }
}

TEST_P(AudioSourceTest, StopRewindsAndSilences) {
    speaker->Play();
    Run(0.3f);
    speaker->Stop();
    EXPECT_FALSE(speaker->IsPlaying());
    EXPECT_FALSE(speaker->IsPaused());
    EXPECT_FLOAT_EQ(speaker->Time(), 0.0f);
    engine.Frame(0.05f);
    EXPECT_EQ(speaker->VoiceHandle(), 0u);
    speaker->UnPause();   // nothing to resume
    EXPECT_FALSE(speaker->IsPlaying());
}

TEST_P(AudioSourceTest, SoundKeepsGoingWhileTheGameIsPaused) {
    // With the time scale at 0 game time stands still, so both the delay and the playback must run
    // on unscaled time: 0.3 s less the 0.2 s delay leaves 0.1.
    Time::SetTimeScale(0.0f);
    speaker->PlayDelayed(0.2f);
    Run(0.3f);
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_NEAR(speaker->Time(), 0.1f, 1e-4f);
}

TEST_P(AudioSourceTest, PlayStartsAtAPositionSetBeforehandAndStartsOverWhenPlayedAgain) {
    // 4000 samples at 8 kHz are 0.5 s, and the 0.1 s frame takes the position to 0.6.
    speaker->SetTimeSamples(4000);   // half of the 8 kHz clip, as a random start position would
    EXPECT_EQ(speaker->TimeSamples(), 4000);
    speaker->Play();
    engine.Frame(0.1f);
    EXPECT_NEAR(speaker->Time(), 0.6f, 1e-4f);
    if (Device()) {
        // The offset gets a lower bound, not an exact value, because the device moves through the
        // clip on its own clock.
        EXPECT_GE(audio->Heard(*speaker).offset, 0.49f) << "the voice starts where the source does";
    }
    // Play on a source that is already playing goes back to 0, whereas the Play above, on a
    // stopped source, kept the position set before it.
    speaker->Play();
    EXPECT_FLOAT_EQ(speaker->Time(), 0.0f);

    speaker->SetTime(0.4f);   // a jump while playing
    engine.Frame(0.1f);
    EXPECT_NEAR(speaker->Time(), 0.5f, 1e-4f);
}

TEST_P(AudioSourceTest, AnInactiveSourceStopsAndRefusesToPlay) {
    speaker->Play();
    engine.Frame(0.05f);
    // Deactivation takes effect at once: the voice is already gone in the checks below, with no
    // frame in between.
    speaker->gameObject().SetActive(false);
    EXPECT_FALSE(speaker->IsPlaying());
    EXPECT_EQ(speaker->VoiceHandle(), 0u);

    LogCapture log;
    speaker->Play();
    EXPECT_FALSE(speaker->IsPlaying());
    EXPECT_TRUE(log.Contains("Cannot play 'Speaker'"));

    speaker->gameObject().SetActive(true);
    speaker->Play();
    // Reading 0.1 after 0.1 s shows that the source began again at 0 and not at the 0.05 it had
    // reached before it was deactivated.
    Run(0.1f);
    EXPECT_TRUE(speaker->IsPlaying());
    EXPECT_NEAR(speaker->Time(), 0.1f, 1e-4f);
}

TEST_P(AudioSourceTest, ChangingOrClearingTheClipStopsTheSource) {
    speaker->Play();
    // Even a valid new clip stops playback, so callers have to call Play again after a change.
    // Without a clip, Play leaves the source stopped.
    speaker->SetClip(test::ToneClip(0.5f));
    EXPECT_FALSE(speaker->IsPlaying());
    speaker->SetClip(nullptr);
    speaker->Play();
    EXPECT_FALSE(speaker->IsPlaying());
}

TEST_P(AudioSourceTest, DestroyingAPlayingSourceFreesItsVoice) {
    speaker->Play();
    engine.Frame(0.05f);
    // The speaker pointer must not be used after this, which is why the test goes on with a second
    // source.
    Destroy(&speaker->gameObject());
    engine.Frame(0.05f);
    auto& other = GameObject::Create("Other").AddComponent<AudioSource>();
    other.SetClip(test::ToneClip(1.0f));
    other.Play();
    engine.Frame(0.05f);
    EXPECT_TRUE(other.IsPlaying());
    if (Device()) {
        EXPECT_NE(other.VoiceHandle(), 0u);
    }
}

}  // namespace
