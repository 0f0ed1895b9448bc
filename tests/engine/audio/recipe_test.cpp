/*
 * Checks that JSON sound recipes render to usable clips and that bad ones are refused with a
 * reason. Two tests read the game's sound folder, one rendering its recipes and one looking up
 * names in a library loaded from it. The others pass small inline recipes to RenderSoundRecipe and
 * inspect the samples or the log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"

using namespace vk;
using nlohmann::json;

namespace {

// The source directory comes in as a macro from the build, so the tests find the folder whatever
// the working directory is.
const std::string kSoundFolder = std::string(VARKOTH_SOURCE_DIR) + "/content/sounds";

// Largest absolute sample between two times.
int LoudestBetween(const AudioClip& clip, float from, float to) {
    int loudest = 0;
    // Times are cut down to whole frames and the end is limited to the clip. Frames index the data
    // directly, which is right for mono clips; with more channels the window would land too early.
    const int first = int(from * float(clip.Frequency())), last = std::min(clip.Samples(), int(to * float(clip.Frequency())));
    // Widening to int before abs keeps -32768 correct, as its absolute value doesn't fit 16 bits.
    // An empty window returns 0.
    for (int i = first; i < last; ++i) loudest = std::max(loudest, std::abs(int(clip.Data()[size_t(i)])));
    return loudest;
}

TEST(SoundRecipeTest, EveryRecipeOfTheGameRendersToAnAudibleClip) {
    int recipes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSoundFolder)) {
        if (entry.path().extension() != ".json") continue;
        ++recipes;
        SCOPED_TRACE(entry.path().filename().string());
        LogCapture log;
        auto clip = LoadSoundRecipe(entry.path().string());
        // This must be an ASSERT because the checks below dereference the clip.
        ASSERT_TRUE(clip);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        EXPECT_EQ(clip->Channels(), 1);   // mono, so it can be placed in space
        EXPECT_GT(clip->Length(), 0.02f);
        EXPECT_LT(clip->Length(), 5.0f);
        // 16000 is a little under half of the 16-bit full scale of 32767.
        EXPECT_GT(test::Loudest(*clip), 16000);
    }
    // Without this count a folder holding no recipes would pass, as the loop would have checked
    // nothing.
    EXPECT_GT(recipes, 0);
}

TEST(SoundRecipeTest, TheGameHasEverySoundItAsksFor) {
    LogCapture log;
    AudioClipLibrary library;
    library.LoadFolder(kSoundFolder);
    // The test above can't notice a sound that is absent, since it goes by what lies in the
    // folder. This list has to be extended by hand when the game asks for a new name.
    for (const char* name : {"mecha_walk", "explosion", "building_explosion", "single_shot", "rapid_shots",
                             "grenade_launch", "missile_launch", "card_click", "victory", "defeat",
                             "ui_button_click", "ui_page_in", "ui_page_out"})
        EXPECT_TRUE(library.Contains(name)) << name;
}

TEST(SoundRecipeTest, LayersSoundWhereTheyAreAndTheMixIsScaledToItsPeak) {
    // The noise sounds three times in total, with starts 0.15 s apart: at 0.05, 0.2 and 0.35 s,
    // for 0.05 s each. The sine fills 0.5 to 0.75 s, so the two layers never overlap.
    const json recipe = json::parse(R"({
        "rate": 8000, "length": 1.0, "peak": 0.5,
        "layers": [
            {"wave": "sine", "freq": 300, "start": 0.5, "length": 0.25},
            {"wave": "noise", "start": 0.05, "length": 0.05, "repeat": 3, "every": 0.15,
             "filter": {"type": "lowpass", "cutoff": 2000}}
        ]})");
    auto clip = RenderSoundRecipe("test", recipe);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), 8000);
    EXPECT_EQ(clip->Frequency(), 8000);
    // The loudest sample of the finished mix is brought to the peak: 0.5 * 32767 is about 16383,
    // with 2 steps allowed for rounding.
    EXPECT_NEAR(test::Loudest(*clip), 0.5 * 32767, 2);

    struct Window { float from, to; bool sound; };
    // The silent windows that follow a sound begin 0.01 s after its end, which is 80 samples at 8
    // kHz. Past that gap the samples must be exactly 0, so a filter tail that rings on for longer
    // fails.
    for (const Window& w : {Window{0.0f, 0.05f, false}, Window{0.05f, 0.1f, true}, Window{0.11f, 0.2f, false},
                            Window{0.2f, 0.25f, true}, Window{0.26f, 0.35f, false}, Window{0.35f, 0.4f, true},
                            Window{0.41f, 0.5f, false}, Window{0.5f, 0.75f, true}, Window{0.76f, 1.0f, false}}) {
        SCOPED_TRACE(std::to_string(w.from) + " s to " + std::to_string(w.to) + " s");
        if (w.sound) {
            EXPECT_GT(LoudestBetween(*clip, w.from, w.to), 1000);
        } else {
            EXPECT_EQ(LoudestBetween(*clip, w.from, w.to), 0);
        }
    }
}

TEST(SoundRecipeTest, TheSameRecipeAlwaysRendersTheSameSamples) {
    const json recipe = json::parse(R"({"seed": 4, "layers": [{"wave": "noise", "color": "brown", "length": 0.2}]})");
    // The two renders get different names on purpose: the name must not influence the noise. The
    // four-iterator std::equal also fails when the lengths differ.
    auto a = RenderSoundRecipe("a", recipe), b = RenderSoundRecipe("b", recipe);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(std::equal(a->Data().begin(), a->Data().end(), b->Data().begin(), b->Data().end()));
}

TEST(SoundRecipeTest, MalformedRecipesAreRejectedWithTheReason) {
    // Each pair is a recipe and a part of the message it must log. Layers are counted from 1 in
    // messages, so a bad second entry is "layer 2". The misspelt "lenght" is deliberate: unknown
    // fields are errors, so a typo can't silently fall back to a default. With 40 repeats of 1 s,
    // one second apart, the last starts at 39 s and the sound would end at 40 s, which is too
    // long. The seed 4294967295 is refused although it would fit an unsigned 32-bit integer.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"([1, 2])", "the recipe is not an object"},
        {R"({})", "the recipe has no layers"},
        {R"({"layers": []})", "the recipe has no layers"},
        {R"({"layers": [3]})", "layer 1 is not an object"},
        {R"({"layers": [{"wave": "sine"}, {"wave": "kazoo"}]})", "layer 2: unknown wave \"kazoo\""},
        {R"({"layers": [{"wave": "sine", "lenght": 1}]})", "layer 1: unknown field \"lenght\""},
        {R"({"layers": [{"wave": "sine", "freq": "high"}]})", "\"freq\" is not a number"},
        {R"({"layers": [{"wave": "sine", "freq": 30000}]})", "\"freq\""},
        {R"({"layers": [{"wave": "sine", "length": -1}]})", "\"length\""},
        {R"({"layers": [{"wave": "noise", "color": "pink"}]})", "unknown noise color"},
        {R"({"layers": [{"wave": "noise", "filter": {"type": "comb"}}]})", "layer 1 filter: unknown type"},
        {R"({"layers": [{"wave": "sine", "length": 1, "repeat": 40, "every": 1}]})", "ends after"},
        {R"({"rate": 100, "layers": [{"wave": "sine"}]})", "\"rate\""},
        {R"({"layers": [{"wave": "sine", "gain": 0}]})", "renders silence"},
        // Numbers beyond the float range (or the seed's) are out of range, not converted.
        {R"({"layers": [{"wave": "sine", "freq": 1e39}]})", "layer 1: \"freq\" = 1e+39 is outside"},
        {R"({"layers": [{"wave": "sine", "gain": -1e39}]})", "layer 1: \"gain\" = -1e+39 is outside"},
        {R"({"layers": [{"wave": "sine", "filter": {"type": "lowpass", "q": 1.7e308}}]})", "layer 1 filter: \"q\""},
        {R"({"length": 1e39, "layers": [{"wave": "sine"}]})", "the recipe: \"length\" = 1e+39 is outside"},
        {R"({"seed": 4294967295, "layers": [{"wave": "sine"}]})", "the recipe: \"seed\""},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        // A new capture for each case keeps a message from an earlier recipe from satisfying this
        // one.
        LogCapture log;
        // The texts are all valid JSON, since json::parse would throw on bad syntax before the
        // renderer saw them. A bad recipe gives a null clip and a log entry, not an exception.
        EXPECT_EQ(RenderSoundRecipe("bad", json::parse(text)), nullptr);
        EXPECT_TRUE(log.Contains("Sound recipe \"bad\"")) << "no error logged";
        EXPECT_TRUE(log.Contains(reason)) << "reason missing: " << reason;
    }
}

}  // namespace
