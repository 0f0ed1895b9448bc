// The shipped tanks' hulls in the crowd: soldiers pressed against a driving tank from every side
// stay out of its hull, and tanks driven into each other or into a wall do not pass through.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/FrameSteps.h"
#include "tests/game/tanks/TankWorld.h"

namespace tank_test {
namespace {

using content::TankTemplates;

constexpr float kSoldierRadius = 0.35f;   // as the shipped soldiers
constexpr float kSoldierSpeed = 3.0f;     // they walk by pose writes, as the crowd does

// The shipped tanks' drawn hull at scale 1, seen from above: the hull proper, and across and
// along its tracks.
const glm::vec2 kHull{2.6f, 3.6f};
const glm::vec2 kTracks{2.7f, 3.7f};

// How far a circle of `radius` at `p` (in the body's space) reaches into the rectangle `size`
// centred on the body's origin; 0 when it stays out, more than `radius` when its centre is in.
float Intrusion(const glm::vec3& p, glm::vec2 size, float radius) {
    const glm::vec2 d = glm::abs(glm::vec2(p.x, p.z)) - size * 0.5f;
    const float outside = glm::length(glm::max(d, glm::vec2(0.0f)));
    const float inside = std::min(std::max(d.x, d.y), 0.0f);
    return std::max(0.0f, radius - (outside + inside));
}

// How deep two tanks' rectangles `size` overlap: the least overlap along the directions of their
// edges, 0 once one of those separates them.
float Overlap(const vk::Transform& a, const vk::Transform& b, glm::vec2 size) {
    float least = 1e9f;
    for (const vk::Transform* t : {&a, &b}) {
        for (glm::vec3 axis : {t->Right(), t->Forward()}) {
            axis.y = 0.0f;
            axis = glm::normalize(axis);
            auto reach = [&](const vk::Transform& u) {
                return std::abs(glm::dot(u.Right(), axis)) * size.x * 0.5f +
                       std::abs(glm::dot(u.Forward(), axis)) * size.y * 0.5f;
            };
            const float gap = std::abs(glm::dot(b.Position() - a.Position(), axis)) - reach(a) - reach(b);
            least = std::min(least, -gap);
        }
    }
    return std::max(0.0f, least);
}

struct HullCase {
    const char* name;
    const char* tank;
    float scale;   // of its look
    vk::test::FrameStep step;
};

class Hull : public World, public ::testing::WithParamInterface<HullCase> {
protected:
    // An upright body like a shipped soldier's: a capsule without gravity, held to the ground.
    vk::Transform& Soldier(const glm::vec3& at) {
        vk::GameObject& o = vk::GameObject::Create("Stand-in Soldier");
        o.transform().SetPosition(at);
        auto& capsule = o.AddComponent<vk::CapsuleCollider>();
        capsule.SetCenter({0.0f, 0.95f, 0.0f});
        capsule.SetRadius(kSoldierRadius);
        capsule.SetHeight(1.9f);
        auto& rb = o.AddComponent<vk::Rigidbody>();
        rb.SetMass(1.0f);
        rb.SetUseGravity(false);
        rb.SetConstraints(vk::RigidbodyConstraints::FreezePositionY | vk::RigidbodyConstraints::FreezeRotation);
        return o.transform();
    }

    game::EnemyManagerBaseTank* ShippedTank(const char* kind, const glm::vec3& at, const glm::quat& facing) {
        vk::GameObject* o = vk::PoolManager::Instance()->Take(kind, at, facing);
        return o ? o->GetComponent<game::EnemyManagerBaseTank>() : nullptr;
    }
};

TEST_P(Hull, SoldiersPressedAgainstADrivingTankStayOutOfItsHull) {
    const HullCase& c = GetParam();
    PlaceMecha({0.0f, 0.0f, 80.0f});
    game::EnemyManagerBaseTank* tank = ShippedTank(c.tank, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(tank, nullptr);
    vk::test::StepSequence steps(c.step);
    engine.Frame(steps.Next());
    // Two rings of them walking at the tank's middle, whichever way it has gone.
    std::vector<vk::Transform*> soldiers;
    for (int i = 0; i < 32; ++i) {
        const float a = 6.2831853f * float(i) / 16.0f;
        const float d = (i < 16 ? 3.5f : 4.5f) * c.scale;
        soldiers.push_back(&Soldier(glm::vec3(std::cos(a), 0.0f, std::sin(a)) * d));
    }
    float worstInHull = 0.0f, worstInTracks = 0.0f, sum = 0.0f;
    int samples = 0;
    for (float time = 0.0f; time < 4.0f;) {
        const float dt = steps.Next();
        const glm::vec3 centre = tank->Body->Position();
        for (vk::Transform* s : soldiers) {
            glm::vec3 to = centre - s->Position();
            to.y = 0.0f;
            if (glm::length(to) > 1e-4f) s->SetPosition(s->Position() + glm::normalize(to) * (kSoldierSpeed * dt));
        }
        engine.Frame(dt);
        time += dt;
        if (time < 1.0f) continue;   // they close in
        for (vk::Transform* s : soldiers) {
            const glm::vec3 p = tank->Body->InverseTransformPoint(s->Position());
            worstInHull = std::max(worstInHull, Intrusion(p, kHull * c.scale, kSoldierRadius));
            const float inTracks = Intrusion(p, kTracks * c.scale, kSoldierRadius);
            worstInTracks = std::max(worstInTracks, inTracks);
            sum += inTracks;
            ++samples;
        }
    }
    EXPECT_GT(glm::length(tank->Body->Position()), 4.0f) << "the tank drove on through them";
    // No soldier's middle ever comes inside the hull (a soldier driven over, or walking in where
    // the collider leaves a gap, would), and the crowd stays out of the tracks but for the give of
    // a contact against a tank driving into it.
    EXPECT_LT(worstInHull, kSoldierRadius);
    EXPECT_LT(worstInTracks, 0.45f);
    EXPECT_LT(sum / float(samples), 0.03f);
}

TEST_P(Hull, TanksDrivenIntoEachOtherOrAWallStayApart) {
    const HullCase& c = GetParam();
    // They drive at the mecha: one from behind into a slow one in front of it, both on into a
    // third standing half a width off their path, and on head first into a wall.
    PlaceMecha({0.0f, 0.0f, 100.0f});
    game::EnemyManagerBaseTank* front = ShippedTank(c.tank, {0.0f, 0.0f, 6.0f}, glm::quat(1, 0, 0, 0));
    game::EnemyManagerBaseTank* behind = ShippedTank(c.tank, {0.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    game::EnemyManagerBaseTank* across = ShippedTank(c.tank, {1.3f * c.scale, 0.0f, 20.0f}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(front && behind && across);
    vk::test::CreateTaggedBox("Untagged", {0.0f, 3.0f, 31.0f}, {40.0f, 6.0f, 2.0f});
    vk::test::StepSequence steps(c.step);
    engine.Frame(steps.Next());
    front->MoveSpeed = 0.5f;    // the one in front is slow, so the one behind runs into it
    across->MoveSpeed = 0.0f;
    float worst = 0.0f;
    for (float time = 0.0f; time < 16.0f;) {
        const float dt = steps.Next();
        engine.Frame(dt);
        time += dt;
        worst = std::max({worst, Overlap(*front->Body, *behind->Body, kHull * c.scale),
                          Overlap(*front->Body, *across->Body, kHull * c.scale),
                          Overlap(*behind->Body, *across->Body, kHull * c.scale)});
        const float wallFace = 30.0f;
        for (auto* t : {front, behind, across})
            worst = std::max(worst, t->Body->Position().z + 0.5f * kHull.y * c.scale - wallFace);
    }
    EXPECT_GT(behind->Body->Position().z, 12.0f) << "they pushed on";
    EXPECT_GT(across->Body->Position().z, 25.0f) << "up to the wall";
    // Their round ends let the corners of two tanks meeting corner to corner overlap a little;
    // never more.
    EXPECT_LT(worst, 0.35f);
}

INSTANTIATE_TEST_SUITE_P(
    Tanks, Hull,
    ::testing::Values(HullCase{"Gatlin", TankTemplates::Gatlin, 1.0f, vk::test::kStep60},
                      HullCase{"GatlinAt30ms", TankTemplates::Gatlin, 1.0f, vk::test::kStep30ms},
                      HullCase{"GatlinJittered", TankTemplates::Gatlin, 1.0f, vk::test::kJittered},
                      HullCase{"MGSmall", TankTemplates::MG, 0.85f, vk::test::kStep60},
                      HullCase{"ApocalypseLarge", TankTemplates::Apocalypse, 1.3f, vk::test::kStep60}),
    [](const ::testing::TestParamInfo<HullCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tank_test
