/*
 * Checks three small services: vibration patterns sent to a replaceable output, seeded random
 * draws, and conversion of doubles to ints or text. The haptics object and the global generator
 * are shared across the process, so the haptics tests set their output first and clear or replace
 * it around each case. The random tests use fixed seeds, which keeps even the checks over
 * thousands of draws repeatable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/services/Haptics.h"
#include "engine/services/Random.h"
#include "engine/services/Rounding.h"

using namespace vk;

namespace {

// The output lambda holds this fixture's address while the haptics object outlives it, so the
// destructor has to clear the output before played is gone.
class HapticsTest : public ::testing::Test {
protected:
    HapticsTest() {
        haptics.SetEnabled(true);
        haptics.SetOutput([this](const Rumble& r) {
            played.push_back(r);
            return true;
        });
    }
    ~HapticsTest() override {
        haptics.SetOutput({});
        haptics.SetEnabled(true);
    }
    Haptics& haptics = Haptics::Instance();
    std::vector<Rumble> played;
};

TEST_F(HapticsTest, PlaysOnlyWhenEnabledAndNoneIsSilent) {
    EXPECT_TRUE(haptics.Play(HapticPattern::HeavyImpact));
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.Play(HapticPattern::HeavyImpact));
    haptics.SetEnabled(true);
    EXPECT_FALSE(haptics.Play(HapticPattern::None));
    // Of the three calls above, just the first reached the output; the disabled one and None were
    // refused before it.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_GT(played[0].milliseconds, 0);
    EXPECT_GT(played[0].lowFrequency, Haptics::RumbleOf(HapticPattern::LightImpact).lowFrequency);
}

TEST_F(HapticsTest, PatternsByTheirAuthoredNames) {
    EXPECT_EQ(Haptics::PatternFromName("LightImpact"), HapticPattern::LightImpact);
    EXPECT_EQ(Haptics::PatternFromName("none"), HapticPattern::None);
    EXPECT_EQ(Haptics::PatternFromName("Rumbly"), std::nullopt);
}

TEST(HapticsHeadless, WithoutSdlNothingPlaysAndNothingBreaks) {
    Haptics& h = Haptics::Instance();
    h.SetOutput({});
    EXPECT_FALSE(h.Play(HapticPattern::Success));
}

TEST(Random, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    std::vector<int> da, db, dc;
    for (int i = 0; i < 20; ++i) {
        da.push_back(a.Range(0, 1000));
        db.push_back(b.Range(0, 1000));
        dc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    Random::Global().Seed(7);
    float first = Random::Global().Value();
    Random::Global().Seed(7);
    EXPECT_EQ(Random::Global().Value(), first);
}

TEST(Random, RangesAndPoints) {
    Random r(1);
    std::set<int> ints;
    // With 200 possible values and 2000 draws, a given end value has a chance of about 1 in 20000
    // of not turning up, and the fixed seed makes the outcome the same on each run.
    for (int i = 0; i < 2000; ++i) ints.insert(r.Range(-100, 100));
    EXPECT_EQ(*ints.begin(), -100);
    EXPECT_EQ(*ints.rbegin(), 99);          // the upper end is excluded
    EXPECT_EQ(r.Range(5, 5), 5);             // empty range
    // The span from INT_MIN to INT_MAX does not fit in an int, so a width computed in int would
    // overflow here.
    EXPECT_EQ(r.Range(INT_MIN, INT_MAX) < INT_MAX, true);

    for (int i = 0; i < 2000; ++i) {
        float f = r.Range(-60.0f, 60.0f);
        EXPECT_GE(f, -60.0f);
        EXPECT_LE(f, 60.0f);
        EXPECT_LE(glm::length(r.InsideUnitSphere()), 1.0f);
        EXPECT_LE(glm::length(r.InsideUnitCircle()), 1.0f);
    }
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);

    std::vector<int> empty;
    EXPECT_EQ(r.Pick(empty), nullptr);
    std::vector<int> list{3, 4, 5};
    std::set<int> picked;
    for (int i = 0; i < 200; ++i) picked.insert(*r.Pick(list));
    EXPECT_EQ(picked, (std::set<int>{3, 4, 5}));
}

TEST(Rounding, EvenTruncateAndAwayFromZero) {
    // Halves tell the three rules apart: 2.5 gives 2, 2 and "3", while 3.5 gives 4, 3 and "4". At
    // 1e12 the ints stop at INT_MAX but the text keeps all its digits.
    struct Case {
        double v;
        int even;
        int truncated;
        const char* f0;
    };
    const Case cases[] = {
        {2.5, 2, 2, "3"},   {3.5, 4, 3, "4"},    {-2.5, -2, -2, "-3"}, {-3.5, -4, -3, "-4"},
        {1.4, 1, 1, "1"},   {1.6, 2, 1, "2"},    {-1.6, -2, -1, "-2"}, {0.5, 0, 0, "1"},
        {-0.4, 0, 0, "0"},  {49.5, 50, 49, "50"}, {1e12, INT_MAX, INT_MAX, "1000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(RoundToEven(c.v), c.even);
        EXPECT_EQ(TruncateToInt(c.v), c.truncated);
        EXPECT_EQ(FormatF0(c.v), c.f0);
    }
    EXPECT_EQ(RoundToEven(std::nan("")), 0);
}

}  // namespace
