// Sound descriptions: the draws of every playing, their JSON form and the named catalogue.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "AudioWorld.h"
#include "engine/core/Log.h"
#include "game/audio/AudioData.h"

namespace audio_test {
namespace {

using game::AudioData;
using json = nlohmann::ordered_json;

// Takes the lowest and highest of 2000 draws for each case and compares them with the expected
// ends of the range, which catches both a draw outside the range and a range that is too narrow.
TEST(AudioDataDraws, VolumeStaysWithinItsRangeAndWithinZeroToOne) {
    vk::Random::Global().Seed(7);
    struct Case {
        float volume, variant, lo, hi;
    };
    // The first case spans 0.9 - 0.3 = 0.6 to 0.9 + 0.3 = 1.2, and the top is cut to 1.0. The
    // second spans -0.2 to 0.4, and the bottom is cut to 0. The third has no variation, so every
    // draw is 0.5.
    for (const Case& c : {Case{0.9f, 0.3f, 0.6f, 1.0f}, Case{0.1f, 0.3f, 0.0f, 0.4f}, Case{0.5f, 0.0f, 0.5f, 0.5f}}) {
        AudioData data;
        data.volume = c.volume;
        data.volumeVariant = c.variant;
        // Both start outside 0 to 1 on the wrong side, so the first draw replaces them.
        float lo = 2.0f, hi = -1.0f;
        for (int i = 0; i < 2000; ++i) {
            const float v = data.Volume();
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GE(lo, c.lo) << c.volume;
        EXPECT_LE(hi, c.hi) << c.volume;
        // Draws reach the clamped ends and come near the open ones.
        EXPECT_NEAR(lo, c.lo, 0.01f) << c.volume;
        EXPECT_NEAR(hi, c.hi, 0.01f) << c.volume;
    }
}

// With pitch 0.1 and variant 0.5 the draws run from -0.4 to 0.6. The two parts of delay are its
// lower and upper limits, not a centre and a spread.
TEST(AudioDataDraws, PitchIsNotClampedAndDelayStaysInItsRange) {
    vk::Random::Global().Seed(8);
    AudioData data;
    data.pitch = 0.1f;
    data.pitchVariant = 0.5f;
    data.delay = {0.2f, 0.5f};
    float lowestPitch = 1.0f;
    for (int i = 0; i < 1000; ++i) {
        const float p = data.Pitch();
        // The small margin absorbs float rounding at the ends of the range.
        EXPECT_GE(p, -0.4f - 1e-6f);
        EXPECT_LE(p, 0.6f + 1e-6f);
        lowestPitch = std::min(lowestPitch, p);
        const float d = data.Delay();
        EXPECT_GE(d, 0.2f);
        EXPECT_LE(d, 0.5f);
    }
    // At least one draw must be negative, which could not happen if pitch were cut at zero as
    // volume is.
    EXPECT_LT(lowestPitch, 0.0f);
}

TEST(AudioDataDraws, ClipIsPickedAmongAllCandidates) {
    vk::Random::Global().Seed(9);
    AudioData data;
    // With no candidates the draw gives null, so a caller has to handle a sound without clips.
    EXPECT_EQ(data.Clip(), nullptr);
    data.clips = {Clip("a", 0.1f), Clip("b", 0.1f), Clip("c", 0.1f)};
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(data.Clip()->Name());
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
}

// Adds two named clips to the library before each test, because the JSON refers to clips by name
// and a name that is not found is logged and dropped.
class AudioDataJson : public AudioWorld {
protected:
    void SetUp() override {
        // The base set-up must come first: audio is null until it has installed the audio system.
        AudioWorld::SetUp();
        audio->Clips().Add(Clip("boom", 0.5f));
        audio->Clips().Add(Clip("bang", 0.25f));
    }
};

// The values differ from the defaults that the broken-field test expects, such as volume 1, an
// empty mixer group and loop false, so a field that was skipped would show.
TEST_F(AudioDataJson, ReadsEveryField) {
    vk::LogCapture log;
    const auto data = game::AudioDataFromJson(json::parse(R"({
        "clips": ["boom", "bang"], "volume": 0.7, "volumeVariant": 0.2, "pitch": 1.5, "pitchVariant": 0.1,
        "mixerGroup": "UI", "loop": true, "randomStartPos": true, "delay": [0.1, 0.3], "fade": [0.5, 0.25],
        "spatialBlend": 0.0})"),
                                              "test");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->clips.size(), 2u);
    EXPECT_EQ(data->clips[0]->Name(), "boom");
    EXPECT_EQ(data->clips[1]->Name(), "bang");
    EXPECT_FLOAT_EQ(data->volume, 0.7f);
    EXPECT_FLOAT_EQ(data->volumeVariant, 0.2f);
    EXPECT_FLOAT_EQ(data->pitch, 1.5f);
    EXPECT_FLOAT_EQ(data->pitchVariant, 0.1f);
    EXPECT_EQ(data->mixerGroup, "UI");
    EXPECT_TRUE(data->loop);
    EXPECT_TRUE(data->randomStartPos);
    EXPECT_EQ(data->delay, glm::vec2(0.1f, 0.3f));
    EXPECT_EQ(data->fade, glm::vec2(0.5f, 0.25f));
    EXPECT_FLOAT_EQ(data->spatialBlend, 0.0f);
    // The capture starts after the set-up, so an empty log means the parser accepted every field.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AudioDataJson, BadFieldsAreLoggedAndTheRestLoads) {
    vk::LogCapture log;
    const auto data = game::AudioDataFromJson(json::parse(R"({
        "clips": ["boom", "nosuchclip", 3], "volume": "loud", "pitch": 0.8, "mixerGroup": "Drums",
        "delay": [0.1], "loop": 1, "volumne": 0.2})"),
                                              "broken");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->clips.size(), 1u);
    EXPECT_EQ(data->clips[0]->Name(), "boom");
    EXPECT_FLOAT_EQ(data->volume, 1.0f);
    EXPECT_FLOAT_EQ(data->pitch, 0.8f);
    EXPECT_EQ(data->mixerGroup, "");
    EXPECT_EQ(data->delay, glm::vec2(0.0f));
    EXPECT_FALSE(data->loop);
    for (const char* part : {"nosuchclip", "3", "\"volume\"", "\"mixerGroup\"", "\"delay\"", "\"loop\"", "volumne"})
        EXPECT_TRUE(log.Contains(part)) << part;
    EXPECT_TRUE(log.Contains("broken"));
}

// A number beyond the float range is not converted: the field keeps its default and the log names
// the sound and the field.
TEST_F(AudioDataJson, NumbersBeyondTheFloatRangeKeepTheDefault) {
    // The expected values come from a fresh description, so the test holds if a default is
    // changed.
    const game::AudioData defaults;
    // 3.5e38 lies just above the largest float, about 3.4e38, and 1.7e308 still fits a double. The
    // last entry keeps its quotes in the JSON, so it is text and must be refused even though it
    // spells a usable number.
    for (const char* value : {"1e39", "-1e39", "3.5e38", "1.7e308", "\"0.5\""}) {
        SCOPED_TRACE(value);
        vk::LogCapture log;
        // For 1e39 the delay reads [0, 1e39]. Its first number is valid, yet the pair is refused
        // as a whole and keeps its default.
        const auto data = game::AudioDataFromJson(
            json::parse(std::string(R"({"volume": )") + value + R"(, "pitch": )" + value + R"(, "delay": [0, )" +
                        value + "]}"),
            "data/audio/Loud");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->volume, defaults.volume);
        EXPECT_EQ(data->pitch, defaults.pitch);
        EXPECT_EQ(data->delay, defaults.delay);
        for (const char* key : {"\"volume\"", "\"pitch\"", "\"delay\""})
            EXPECT_TRUE(log.Contains(std::string("Sound data/audio/Loud: ") + key)) << key;
    }
}

// A wrong top-level type gives null, unlike a bad field, which still gives a usable description.
TEST_F(AudioDataJson, ANonObjectIsNoSound) {
    vk::LogCapture log;
    EXPECT_EQ(game::AudioDataFromJson(json::parse("[1, 2]"), "list"), nullptr);
    EXPECT_TRUE(log.Contains("list"));
}

// Zed is written before Alpha, so index 0 shows that the written order is kept and not an
// alphabetical one; the json alias is ordered_json for this reason. Broken is not an object and
// takes no slot, which leaves two entries, with indices -1 and 2 both out of range and answered
// with null.
TEST_F(AudioDataJson, CatalogueKeepsTheWrittenOrderAndAnswersNone) {
    const auto category = game::AudioCategoryFromJson(json::parse(R"({
        "sounds": {"Zed": {"clips": ["boom"]}, "Alpha": {"clips": ["bang"]}, "Broken": 5},
        "hitMarker": {"clips": ["bang"]}})"),
                                                      "cat");
    ASSERT_EQ(category->audioDataList.size(), 2u);
    EXPECT_EQ(category->audioDataList[0]->clips[0]->Name(), "boom");
    EXPECT_EQ((*category)[0], (*category)["Zed"]);
    EXPECT_EQ((*category)[1], (*category)["Alpha"]);
    EXPECT_EQ((*category)["Broken"], nullptr);
    EXPECT_EQ((*category)["Missing"], nullptr);
    EXPECT_EQ((*category)[-1], nullptr);
    EXPECT_EQ((*category)[2], nullptr);
    // The markers stand beside the sounds list and are optional: the one that is written loads,
    // and the absent one stays null.
    ASSERT_NE(category->hitMarker, nullptr);
    EXPECT_EQ(category->killMarker, nullptr);
}

// A file that cannot be found gives a null JSON value and a log line naming it, so callers can
// tell it from a real object.
TEST_F(AudioDataJson, AssetFilesAreReadFromTheContentFolder) {
    vk::LogCapture log;
    EXPECT_TRUE(game::ReadAudioAsset("GameSounds").is_object());
    EXPECT_TRUE(game::ReadAudioAsset("NoSuchFile").is_null());
    EXPECT_TRUE(log.Contains("NoSuchFile"));
}

// The description lives on the stack with no shared pointer owning it. Play must answer with null
// and exactly one error, and must not leave a unit handed out.
TEST_F(AudioDataJson, ADescriptionOutsideASharedPointerDoesNotPlay) {
    vk::LogCapture log;
    AudioData loose;
    loose.clips = {Clip("boom", 0.5f)};
    EXPECT_EQ(loose.Play(), nullptr);
    EXPECT_EQ(log.CountLevel(vk::LogLevel::Error), 1);
    EXPECT_TRUE(BusyUnits().empty());
}

}  // namespace
}  // namespace audio_test
