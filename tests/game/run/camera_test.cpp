// The follow camera keeps its authored offset to the mecha from the run's start on.
#include <gmock/gmock.h>

#include "tests/game/run/RunWorld.h"

namespace run_test {
namespace {

TEST_F(World, CameraFollowsFromTheStartWithTheAuthoredOffset) {
    vk::GameObject& rig = *vk::GameObject::Find("Camera Rig");
    engine.Frame(kDt);
    mecha->transform().SetPosition({10.0f, 0.0f, 5.0f});
    engine.Frame(kDt);
    EXPECT_EQ(rig.transform().Position(), glm::vec3(0.0f, 20.0f, -15.0f)) << "still before the start";

    game::GameStartEvent::Trigger();
    EXPECT_TRUE(rig.transform().Find("Main Camera")->gameObject().ActiveSelf());
    EXPECT_FALSE(rig.transform().Find("Orbit Camera")->gameObject().ActiveSelf());
    engine.Frame(kDt);
    // The offset (0, 20, -15) belongs to the mecha at the origin, so (10, 0, 5) gives (10, 20,
    // -10). Measured at the start event, after the move, it would leave the rig where it was.
    EXPECT_EQ(rig.transform().Position(), glm::vec3(10.0f, 20.0f, -10.0f));

    game::GameFailEvent::Trigger();
    mecha->transform().SetPosition({-3.0f, 0.0f, 1.0f});
    engine.Frame(kDt);
    // The same offset still applies after a defeat: (-3, 0, 1) gives (-3, 20, -14).
    EXPECT_EQ(rig.transform().Position(), glm::vec3(-3.0f, 20.0f, -14.0f)) << "and on the end pages";
}

}  // namespace
}  // namespace run_test
