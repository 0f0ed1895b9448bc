// A single angle read off a rotation has the very bits of the full read-back: the weapons read
// one every frame, and the battle must play the same whichever they use.
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameAsFullReadBack(const glm::quat& q) {
    const glm::vec3 full = vk::QuatToEuler(q);
    const glm::vec2 yawRoll = vk::EulerYawRoll(q);
    EXPECT_TRUE(SameBits(vk::EulerPitch(q), full.x)) << vk::EulerPitch(q) << " against " << full.x;
    EXPECT_TRUE(SameBits(vk::EulerYaw(q), full.y)) << vk::EulerYaw(q) << " against " << full.y;
    EXPECT_TRUE(SameBits(yawRoll.x, full.y)) << yawRoll.x << " against " << full.y;
    EXPECT_TRUE(SameBits(yawRoll.y, full.z)) << yawRoll.y << " against " << full.z;
}

struct RotationCase {
    const char* name;
    glm::vec3 euler;   // degrees, as the engine builds them
    float scale;       // the quaternion is read unnormalised by this factor
};

class EulerReadTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(EulerReadTest, EveryAngleHasTheBitsOfTheFullReadBack) {
    const RotationCase& c = GetParam();
    const glm::quat q = vk::EulerToQuat(c.euler);
    ExpectSameAsFullReadBack(q * c.scale);
    ExpectSameAsFullReadBack(-q * c.scale);   // the same rotation the other way round the sphere
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EulerReadTest,
    ::testing::Values(RotationCase{"Identity", {0.0f, 0.0f, 0.0f}, 1.0f},
                      RotationCase{"YawOnly", {0.0f, 137.0f, 0.0f}, 1.0f},
                      RotationCase{"BarrelPitchedDown", {11.31f, 250.0f, 0.0f}, 1.0f},
                      RotationCase{"BarrelPitchedUp", {-25.0f, 30.0f, 0.0f}, 1.0f},
                      RotationCase{"AllThree", {40.0f, 300.0f, 75.0f}, 1.0f},
                      RotationCase{"NearlyAWholeTurn", {-0.00001f, -0.00002f, -0.00003f}, 1.0f},
                      // Pitched straight up or down the yaw and roll are one: roll reads 0.
                      RotationCase{"StraightDown", {90.0f, 45.0f, 20.0f}, 1.0f},
                      RotationCase{"StraightUp", {-90.0f, 200.0f, 10.0f}, 1.0f},
                      RotationCase{"JustShortOfStraightDown", {89.5f, 10.0f, 5.0f}, 1.0f},
                      RotationCase{"Unnormalised", {20.0f, 100.0f, 3.0f}, 1.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EulerRead, RandomRotationsReadTheSameBits) {
    std::mt19937 rng(25);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    for (int i = 0; i < 20000; ++i) {
        const glm::quat q(u(rng), u(rng), u(rng), u(rng));
        if (glm::dot(q, q) < 1e-6f) continue;
        ExpectSameAsFullReadBack(q);
        if (HasFailure()) break;
    }
}

}  // namespace
