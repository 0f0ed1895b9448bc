// Wire-frame shapes: segment counts, arc steps, frames and the saved gizmo matrix.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "game/core/Gizmos.h"

namespace game {
namespace {

// Checks wire-frame shapes through the line segments they record, not through anything on screen.
// While gizmos are enabled, each shape call appends its segments to one shared list, and the tests
// count them and measure their end points. The list, the enabled switch and the matrix are static,
// so the fixture resets all three before and after each test.
class GizmoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gizmos::SetEnabled(true);
        Gizmos::Clear();
        Gizmos::matrix = glm::mat4(1.0f);
    }
    void TearDown() override {
        Gizmos::Clear();
        Gizmos::SetEnabled(false);
        Gizmos::matrix = glm::mat4(1.0f);
    }
    static float AngleOf(const glm::vec3& p, const glm::vec3& center) {
        // Degrees around the vertical axis, from +z towards +x: a point at +z from the centre
        // gives 0, one at +x gives 90. The factor turns radians into degrees.
        return std::atan2(p.x - center.x, p.z - center.z) * 57.29578f;
    }
};

TEST_F(GizmoTest, CircleOfTwentySegmentsHasEighteenDegreeSteps) {
    const glm::vec3 c(1, 2, 3);
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    GizmosUtils::DrawWireCircle(c, 2.0f, 20, glm::quat(1, 0, 0, 0));
    const auto& lines = Gizmos::Lines();
    ASSERT_EQ(lines.size(), 20u);
    // A chord is twice the radius times the sine of half the step: 360 / 20 is 18 degrees, half of
    // it 9, so about 0.626 for radius 2.
    const float chord = 2.0f * 2.0f * std::sin(9.0f * 0.017453292f);
    for (const auto& l : lines) {
        EXPECT_NEAR(glm::distance(l.from, l.to), chord, 1e-4f);
        EXPECT_NEAR(l.from.y, 2.0f, 1e-5f);
    }
    EXPECT_NEAR(glm::distance(lines.back().to, c + glm::vec3(0, 0, 2)), 0.0f, 1e-4f);   // closes the circle
}

TEST_F(GizmoTest, ArcStepRoundsHalvesToEven) {
    GizmosUtils::DrawWireArc(glm::vec3(0), 1.0f, 90.0f, 20, glm::quat(1, 0, 0, 0));
    const auto& lines = Gizmos::Lines();
    ASSERT_EQ(lines.size(), 22u);   // 4.5 rounds to 4: points 0, 4, ..., 88
    EXPECT_NEAR(AngleOf(lines.front().from, glm::vec3(0)), 0.0f, 1e-3f);
    EXPECT_NEAR(AngleOf(lines.front().to, glm::vec3(0)), 4.0f, 1e-3f);
    // The arc ends short of 90 degrees, since a further step of 4 would reach 92.
    EXPECT_NEAR(AngleOf(lines.back().to, glm::vec3(0)), 88.0f, 1e-3f);
}

TEST_F(GizmoTest, ArcsThatCannotAdvanceDrawNothing) {
    GizmosUtils::DrawWireArc(glm::vec3(0), 1.0f, 10.0f, 40, glm::quat(1, 0, 0, 0));   // step 0.25 -> 0
    GizmosUtils::DrawWireArc(glm::vec3(0), 1.0f, -30.0f, 3, glm::quat(1, 0, 0, 0));
    GizmosUtils::DrawWireArc(glm::vec3(0), 1.0f, 30.0f, 0, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(Gizmos::Lines().empty());
}

TEST_F(GizmoTest, ZeroRotationDrawsUnrotated) {
    GizmosUtils::DrawWireCube({1, 0, 0}, {2, 2, 2}, glm::quat(0, 0, 0, 0));
    // Copied, not referenced, because the shared list is cleared before the second cube is drawn.
    const auto zero = Gizmos::Lines();
    Gizmos::Clear();
    GizmosUtils::DrawWireCube({1, 0, 0}, {2, 2, 2}, glm::quat(1, 0, 0, 0));
    const auto identity = Gizmos::Lines();
    ASSERT_EQ(zero.size(), 12u);
    ASSERT_EQ(identity.size(), 12u);
    for (size_t i = 0; i < zero.size(); ++i) {
        EXPECT_EQ(zero[i].from, identity[i].from);
        EXPECT_EQ(zero[i].to, identity[i].to);
    }
    for (const auto& l : identity) {
        EXPECT_NEAR(glm::distance(l.from, l.to), 2.0f, 1e-5f);
        // Centre 1 and size 2 put the faces at x = 0 and x = 2.
        EXPECT_TRUE(l.from.x == 0.0f || l.from.x == 2.0f);
    }
}

TEST_F(GizmoTest, EveryShapeLeavesTheMatrixAsItWas) {
    // A matrix other than the identity, so a shape that merely reset it to the identity would be
    // noticed.
    const glm::mat4 before = glm::translate(glm::mat4(1.0f), glm::vec3(5, 6, 7));
    Gizmos::matrix = before;
    const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
    GizmosUtils::DrawWireCube({1, 2, 3}, {1, 1, 1}, turn);
    GizmosUtils::DrawWireSphere({1, 2, 3}, 2.0f, turn);
    GizmosUtils::DrawWireArc({1, 2, 3}, 1.0f, 180.0f, 10, turn, {0, 0, 0});
    GizmosUtils::DrawWireArc(glm::mat4(2.0f), 1.0f, 180.0f, 10);
    GizmosUtils::DrawWireCylinder({1, 2, 3}, 1.0f, 3.0f, turn);
    GizmosUtils::DrawWireCapsule({1, 2, 3}, 1.0f, 4.0f, turn);
    GizmosUtils::DrawArrow({0, 0, 0}, {0, 0, 5});
    EXPECT_EQ(Gizmos::matrix, before);
    // Guards against shapes that keep the matrix only because they draw nothing.
    EXPECT_FALSE(Gizmos::Lines().empty());
}

TEST_F(GizmoTest, CapsuleEndsReachItsHeight) {
    GizmosUtils::DrawWireCapsule({0, 0, 0}, 1.0f, 4.0f, glm::quat(1, 0, 0, 0));
    float top = -1e9f, bottom = 1e9f;
    for (const auto& l : Gizmos::Lines())
        for (const glm::vec3& p : {l.from, l.to}) {
            top = std::max(top, p.y);
            bottom = std::min(bottom, p.y);
        }
    // The height of 4 includes the round ends, so they reach 2 above and below the centre; caps
    // added on top of it would reach 3.
    EXPECT_NEAR(top, 2.0f, 1e-4f);
    EXPECT_NEAR(bottom, -2.0f, 1e-4f);
}

TEST_F(GizmoTest, DisabledGizmosRecordNothing) {
    Gizmos::SetEnabled(false);
    GizmosUtils::DrawWireCube({0, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(Gizmos::Lines().empty());
}

}  // namespace
}  // namespace game
