// The grid pass alone: members in a plain table of their patch of ground or, when spread far
// apart, in a hashed one; both must push the same members apart the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/physics/Separation.h"

namespace vk::physics {
namespace {

// A jostling crowd: members on a lattice tighter than their size, each nudged a little, some
// on the very same spot, one that cannot move and one free along x only.
std::vector<SeparationMember> Crowd(glm::vec2 around) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> nudge(-0.15f, 0.15f);
    std::vector<SeparationMember> crowd;
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 9; ++z) {
            SeparationMember m;
            m.at = around + glm::vec2(float(x) * 0.55f + nudge(rng), float(z) * 0.55f + nudge(rng));
            m.radius = (x + z) % 3 ? 0.35f : 0.42f;
            m.low = 0.0f;
            m.high = 1.8f;
            m.mobility = 1.0f;
            crowd.push_back(m);
        }
    crowd[7].at = crowd[8].at;
    crowd[20].mobility = 0.0f;
    crowd[33].free = {1.0f, 0.0f};
    return crowd;
}

bool SameBits(const SeparationMember& a, const SeparationMember& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(SeparationGridTest, ACrowdWithAMemberFarAwaySeparatesExactlyAsTheCrowdAlone) {
    std::vector<SeparationMember> alone = Crowd({3.0f, -2.0f});
    std::vector<SeparationMember> withFar = alone;
    SeparationMember far = alone[0];
    far.at = {9000.0f, -7000.0f};   // the crowd's patch of ground now spans kilometres
    withFar.insert(withFar.begin() + 40, far);

    SeparationGrid grid;
    grid.Separate(alone);
    grid.Separate(withFar);
    EXPECT_EQ(withFar[40].moved, glm::vec2(0.0f));
    withFar.erase(withFar.begin() + 40);
    for (size_t i = 0; i < alone.size(); ++i) EXPECT_TRUE(SameBits(alone[i], withFar[i])) << "member " << i;
}

TEST(SeparationGridTest, OverlapsShrinkAndEveryMoveKeepsToItsCapAndAxes) {
    std::vector<SeparationMember> crowd = Crowd({-40.0f, 15.0f});
    auto worst = [](const std::vector<SeparationMember>& c) {
        float most = 0.0f;
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = i + 1; j < c.size(); ++j)
                most = std::max(most, c[i].radius + c[j].radius - glm::distance(c[i].at, c[j].at));
        return most;
    };
    const float before = worst(crowd);
    SeparationGrid grid;
    for (int step = 0; step < 40; ++step) {
        for (SeparationMember& m : crowd) m.moved = {0.0f, 0.0f};
        const std::vector<SeparationMember> was = crowd;
        grid.Separate(crowd);
        for (size_t i = 0; i < crowd.size(); ++i) {
            EXPECT_LE(glm::length(crowd[i].moved), SeparationGrid::kMaxMove * crowd[i].radius * 1.0001f);
            // Where a step leaves a member is its old place and its capped move.
            crowd[i].at = was[i].at + crowd[i].moved;
        }
        EXPECT_EQ(crowd[20].moved, glm::vec2(0.0f));
        EXPECT_EQ(crowd[33].moved.y, 0.0f);
    }
    EXPECT_GT(before, 0.3f);
    EXPECT_LT(worst(crowd), 0.02f);
}

}  // namespace
}  // namespace vk::physics
