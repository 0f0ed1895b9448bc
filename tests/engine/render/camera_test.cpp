#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace vk;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::SetScreenSize({540, 960});
        GameObject& o = GameObject::Create("Camera");
        o.SetTag("MainCamera");
        o.transform().SetPosition({0, 10, -10});
        o.transform().SetEulerAngles({45, 0, 0});   // looking down at the origin
        cam = &o.AddComponent<Camera>();
    }
    // Built before SetUp runs, so an engine is there when the camera object is created.
    Engine engine;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ProjectsKnownPointsToScreenAndViewport) {
    struct Case {
        glm::vec3 world;
        glm::vec2 viewport;   // expected
        float depth;
    };
    // The distance from (0, 10, -10) to the origin, about 14.14.
    const float d = std::sqrt(200.0f);
    const Case cases[] = {
        {{0, 0, 0}, {0.5f, 0.5f}, d},                      // the looked-at point is the centre
        {glm::vec3(0, 10, -10) + glm::normalize(glm::vec3(0, -1, 1)) * 5.0f, {0.5f, 0.5f}, 5.0f},
    };
    for (const Case& c : cases) {
        glm::vec3 v = cam->WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4);
        EXPECT_NEAR(v.z, c.depth, 1e-3);
        glm::vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.viewport.x * 540, 1e-2);
        // The flip turns viewport y into screen y. Both cases lie at 0.5, where the flip changes
        // nothing, so its direction is settled by the checks below.
        EXPECT_NEAR(s.y, (1 - c.viewport.y) * 960, 1e-2);
    }
    // World right is screen right; world forward (away, up the screen) is screen up (smaller y).
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 270.0f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, 1}).y, 480.0f);
    EXPECT_GT(cam->WorldToViewportPoint({0, 0, 1}).y, 0.5f);
    // Behind the camera reads as negative depth.
    EXPECT_LT(cam->WorldToScreenPoint({0, 10, -20}).z, 0.0f);
}

TEST_F(CameraTest, ScreenRayPassesThroughTheProjectedPoint) {
    const glm::vec3 points[] = {{3, 0, 2}, {-4, 1, 5}, {0, 0, 0}, {2, 5, -3}};
    for (const glm::vec3& p : points) {
        glm::vec3 s = cam->WorldToScreenPoint(p);
        Ray r = cam->ScreenPointToRay(glm::vec2(s));
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5);
        glm::vec3 toP = p - r.origin;
        float along = glm::dot(toP, r.direction);
        EXPECT_GT(along, 0.0f);
        // What is left of toP once its part along the ray is taken away is the point's distance
        // from the ray. The check that along is positive rules out a ray pointing backwards.
        EXPECT_NEAR(glm::length(toP - r.direction * along), 0.0f, 1e-3) << p.x << "," << p.y << "," << p.z;
        // And back from screen and depth to the world.
        glm::vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3);
    }
}

TEST_F(CameraTest, ProjectionFollowsTheScreenShape) {
    glm::vec3 p(4, 0, 0);
    float tall = cam->WorldToViewportPoint(p).x;
    Input::SetScreenSize({1920, 1080});
    float wide = cam->WorldToViewportPoint(p).x;
    Input::SetScreenSize({540, 960});
    // The width to height ratio goes from 0.5625 to about 1.78. If the horizontal view angle were
    // fixed, both values would be the same.
    EXPECT_GT(tall, wide);   // the same point sits further out on a narrow screen
    EXPECT_GT(wide, 0.5f);
}

TEST_F(CameraTest, MainIsTheActiveTaggedCameraAndFollowsTheActiveFlag) {
    GameObject& other = GameObject::Create("Orbit");
    Camera& orbit = other.AddComponent<Camera>();
    orbit.depth = 1;
    engine.Frame(0.02f);
    // The tag decides here: orbit has depth 1 but no tag, and the tagged camera still wins.
    EXPECT_EQ(Camera::Main(), cam);
    EXPECT_EQ(Camera::AllActive(), (std::vector<Camera*>{cam, &orbit}));
    cam->gameObject().SetActive(false);
    // With no tagged camera active, an untagged one takes over, and no further frame is needed for
    // that.
    EXPECT_EQ(Camera::Main(), &orbit);
    EXPECT_EQ(Camera::AllActive(), (std::vector<Camera*>{&orbit}));
    orbit.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, AnyMaySeeASphereInsideOrTouchingTheView) {
    struct Case {
        glm::vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0.1f, true},       // where the camera looks
        {{60, 0, 0}, 1.0f, false},     // far off to the side
        {{60, 0, 0}, 80.0f, true},     // ... but big enough to reach into the view
        {{0, 10, -30}, 1.0f, false},   // behind the camera
        {{0, 10, -9.5f}, 1.0f, true},  // around the camera itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(Camera::AnyMaySee(c.centre, c.radius), c.seen) << c.centre.x << " " << c.centre.z << " r " << c.radius;
}

TEST_F(CameraTest, AnyMaySeeFollowsTheCamerasThatComeAndGoAndWhereTheyWereAtTheFrame) {
    const glm::vec3 side(60, 0, 0);
    EXPECT_TRUE(Camera::AnyMaySee({0, 0, 0}, 0.1f));
    cam->SetEnabled(false);
    EXPECT_FALSE(Camera::AnyMaySee({0, 0, 0}, 0.1f)) << "no camera sees anything";
    GameObject& other = GameObject::Create("Side");
    other.transform().SetPosition(side + glm::vec3(0, 10, -10));
    other.transform().SetEulerAngles({45, 0, 0});
    other.AddComponent<Camera>();
    EXPECT_TRUE(Camera::AnyMaySee(side, 0.1f)) << "a camera made in the frame sees at once";
    EXPECT_FALSE(Camera::AnyMaySee({0, 0, 0}, 0.1f));
    cam->SetEnabled(true);
    EXPECT_TRUE(Camera::AnyMaySee({0, 0, 0}, 0.1f));

    // A camera moved later in the frame is seen where it was until the next frame.
    other.transform().SetPosition(glm::vec3(0, 10, -200));
    EXPECT_TRUE(Camera::AnyMaySee(side, 0.1f));
    engine.Frame(0.02f);
    EXPECT_FALSE(Camera::AnyMaySee(side, 0.1f));
}

}  // namespace
