// Real output through OpenAL's wave-file writer. OpenAL settles its output once per process, so
// each case runs in a fresh copy of this test program that writes one file; the test then reads
// the file back.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "AudioTestSupport.h"
#include "support/TempDir.h"

extern char** environ;

using namespace vk;

namespace {

constexpr const char* kScenarioVar = "VARKOTH_WAVE_SCENARIO";
constexpr const char* kFileVar = "VARKOTH_WAVE_FILE";

// Frames in real time, so the writer (which keeps pace with the clock) records them.
void RunRealTime(Engine& engine, float seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    auto last = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto now = std::chrono::steady_clock::now();
        engine.Frame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
}

// The child's part: play (or play and stop) a tone into the wave file.
void RecordScenario(const std::string& scenario, const std::string& file) {
    Engine engine;
    AudioSystem& audio = InstallAudio(engine, {.output = AudioOutput::WaveFile, .waveFile = file});
    ASSERT_TRUE(audio.HasOutput());
    auto& speaker = GameObject::Create("Speaker").AddComponent<AudioSource>();
    speaker.SetClip(test::ToneClip(0.3f));
    if (scenario == "played") {
        speaker.Play();
        RunRealTime(engine, 0.5f);
    } else {
        speaker.PlayDelayed(0.2f);
        RunRealTime(engine, 0.1f);
        speaker.Stop();
        RunRealTime(engine, 0.4f);
    }
    EXPECT_FALSE(speaker.IsPlaying());
}   // the device closes here and the writer completes the file

int RunChild(const std::string& scenario, const std::string& file) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back(std::string(kScenarioVar) + "=" + scenario);
    env.push_back(std::string(kFileVar) + "=" + file);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string exe = "/proc/self/exe";
    std::string filter = "--gtest_filter=AudioWaveOutputTest.*";
    char* argv[] = {exe.data(), filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AudioWaveOutputTest, APlayedClipWritesSoundAndAStoppedOneDoesNot) {
    if (const char* scenario = std::getenv(kScenarioVar)) {
        RecordScenario(scenario, std::getenv(kFileVar));
        return;
    }
    test::TempDir dir;
    for (const auto& [scenario, audible] : {std::pair{"played", true}, std::pair{"stopped", false}}) {
        SCOPED_TRACE(scenario);
        const std::string file = dir.File(std::string(scenario) + ".wav");
        ASSERT_EQ(RunChild(scenario, file), 0);
        auto written = AudioClip::Load(file);
        ASSERT_TRUE(written);
        EXPECT_GT(written->Length(), 0.3f);
        if (audible) {
            EXPECT_GT(test::Loudest(*written), 2000);
        } else {
            EXPECT_EQ(test::Loudest(*written), 0);
        }
    }
}

}  // namespace
