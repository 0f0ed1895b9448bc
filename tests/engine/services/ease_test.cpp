/*
 * Checks the easing curves as plain functions, without an engine: their end points, sample values
 * against the written-out equations, the curves that leave 0..1, and the numbers by which stored
 * data names them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/services/Ease.h"

using namespace vk;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Goes by number up to kEaseCount, so a curve added within that count is covered without a
    // change here.
    for (int n = 0; n < kEaseCount; ++n) {
        Ease e = Ease(n);
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_NEAR(EaseValue(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EaseValue(e, 1.0f), 1.0f, 1e-5f);
        // Outside 0..1 the fraction is clamped.
        EXPECT_NEAR(EaseValue(e, -0.5f), 0.0f, 1e-5f);
        EXPECT_NEAR(EaseValue(e, 2.0f), 1.0f, 1e-5f);
    }
}

TEST(Ease, CurvesFollowTheirEquations) {
    const float pi = 3.14159265f;
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The expected values are worked out apart from the code under test. OutBounce at 0.5 lies in
    // its second arc, 7.5625 * 0.04545² + 0.75, about 0.7656. InBack gives 0.125 * -0.70158, about
    // -0.088. For the flash curves a stroke lasts a third, so 1/6 is halfway up the first: 0.5² =
    // 0.25 for InFlash.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.5f * pi / 2.0f)},
        {Ease::OutSine, 0.5f, std::sin(0.5f * pi / 2.0f)},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 4.0f * 0.25f * 0.25f * 0.25f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutExpo, 0.5f, 1.0f - std::pow(2.0f, -5.0f)},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, 0.125f * (2.70158f - 2.0f * 1.70158f)},
        {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / 2.75f) * (0.5f - 1.5f / 2.75f) + 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        // The flash curves: three strokes, end -> start -> end.
        {Ease::Flash, 1.0f / 3.0f, 1.0f},
        {Ease::Flash, 0.5f, 0.5f},
        {Ease::Flash, 2.0f / 3.0f - 1e-4f, 0.0f},
        {Ease::InFlash, 1.0f / 6.0f, 0.25f},
        {Ease::OutFlash, 1.0f / 6.0f, 0.75f},
        {Ease::InOutFlash, 1.0f / 6.0f, 0.5f},
        {Ease::Unset, 0.5f, 0.75f},   // the default, OutQuad
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        // The tolerance also covers the Flash sample taken just before 2/3, whose true value is
        // about 0.0003 and not 0.
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-3f);
    }
}

TEST(Ease, OvershootingCurvesLeaveTheRange) {
    // Only the input fraction is clamped, not the result: InBack at 0.2 is about -0.046. Code that
    // uses these curves must cope with values beyond both ends.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

TEST(Ease, StoredNumbersNameTheCurves) {
    // Saved data holds these numbers, so reordering the curves would silently change what it
    // means.
    EXPECT_EQ(EaseFromNumber(9), Ease::OutCubic);
    EXPECT_EQ(EaseName(EaseFromNumber(2)), "InSine");
    EXPECT_EQ(EaseName(EaseFromNumber(24)), "OutElastic");
    EXPECT_EQ(EaseName(EaseFromNumber(31)), "InOutBounce");
    EXPECT_EQ(EaseName(EaseFromNumber(35)), "InOutFlash");

    LogCapture log;
    // 36 is the first number past the last curve, 35. A bad number gives the default and one log
    // line instead of failing.
    EXPECT_EQ(EaseFromNumber(36), kDefaultEase);
    EXPECT_EQ(EaseFromNumber(-1), kDefaultEase);
    EXPECT_EQ(log.Count("Unknown ease number"), 2);
}
