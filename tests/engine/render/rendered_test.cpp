// Draws small scenes into a real window (a virtual display in CI) and checks the pixels where
// the camera projects known objects.
#include <gtest/gtest.h>


#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcess.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "support/TempDir.h"
#include "support/Screenshot.h"

using namespace vk;

namespace {

using Image = vk::test::Shot;

class RenderedTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        window = test::OpenTestWindow(whyNot);
        if (!window) GTEST_SKIP() << whyNot;
        QualitySettings::SetQualityLevel(QualityLevel::High);   // full-size scene target
        system = &engine.AddSystem<render::RenderSystem>(window.get());
        ASSERT_TRUE(system->HasContext());

        GameObject& camObj = GameObject::Create("Camera");
        camObj.SetTag("MainCamera");
        camObj.transform().SetPosition({0, 12, -12});
        camObj.transform().SetEulerAngles({45, 0, 0});
        cam = &camObj.AddComponent<Camera>();
        cam->backgroundColor = {0, 0, 0.3f, 1};

        GameObject& ground = GameObject::Create("Ground");
        ground.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Plane), Material::Make({0.2f, 0.7f, 0.2f, 1}));
        ground.transform().SetLocalScale({4, 1, 4});
    }
    void TearDown() override { QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel); }

    Light& Sun() {
        GameObject& o = GameObject::Create("Sun");
        o.transform().SetEulerAngles({50, 30, 0});
        Light& l = o.AddComponent<Light>();
        l.type = LightType::Directional;
        l.shadows = true;
        l.intensity = 1.0f;
        return l;
    }
    MeshRenderer& Box(glm::vec3 pos, glm::vec4 color) {
        GameObject& o = GameObject::Create("Box");
        o.transform().SetPosition(pos);
        return o.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), Material::Make(color));
    }
    Image Shoot() { return test::CaptureFrame(engine, *system, dir.File("shot.png"), 0.02f); }
    glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(cam->WorldToScreenPoint(world)); }

    test::TempDir dir;
    // Members are destroyed in reverse order, so this has to stay declared above the engine.
    std::unique_ptr<render::Window> window;   // outlives the engine and its renderer
    Engine engine;
    render::RenderSystem* system = nullptr;
    Camera* cam = nullptr;
};

TEST_F(RenderedTest, ObjectsAppearWhereTheCameraProjectsThemWithShadows) {
    Sun();
    Box({0, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1});
    Box({-4, 0.5f, 3}, {0.1f, 0.1f, 0.9f, 1});
    engine.Frame(0.02f);
    Image img = Shoot();
    // Projected points are used as pixel positions, so the picture must be exactly the screen's
    // size.
    ASSERT_EQ(glm::ivec2(img.w, img.h), Input::ScreenSize());

    glm::vec3 red = img.At(Screen({0, 1.0f, 0}));    // top face of the red box
    glm::vec3 blue = img.At(Screen({-4, 1.0f, 3}));
    glm::vec3 ground = img.At(Screen({6, 0, -4}));
    glm::vec3 sky = img.At({270, 5});
    EXPECT_GT(red.r, 0.4f);
    EXPECT_LT(red.g, 0.25f);
    EXPECT_GT(blue.b, 0.4f);
    EXPECT_LT(blue.r, 0.25f);
    EXPECT_GT(ground.g, ground.r + 0.2f);
    EXPECT_NEAR(sky.b, 0.3f, 0.05f);

    // The sun shines along its forward: the ground just past the red box, away from the sun,
    // lies in its shadow.
    glm::vec3 sunDir = GameObject::Find("Sun")->transform().Forward();
    // The sun's 50 degree pitch gives the 1 unit high box a shadow about 0.84 long. Along the 30
    // degree yaw the box ends about 0.58 from its centre, so the shadow runs to about 1.42 and 1.2
    // lies inside it. The spot's x of 0.6 also clears the box's side at 0.5, so the camera can see
    // it.
    glm::vec3 shadowSpot = glm::vec3(0, 0, 0) + glm::normalize(glm::vec3(sunDir.x, 0, sunDir.z)) * 1.2f;
    glm::vec3 shaded = img.At(Screen(shadowSpot));
    EXPECT_LT(shaded.g, ground.g * 0.8f) << "no shadow behind the box";
}

TEST_F(RenderedTest, ManyObjectsDrawInOneCallPerMeshMaterialPair) {
    // Each kind shares one mesh and one material object, so 1550 objects come down to three pairs.
    auto soldier = Material::Make({0.8f, 0.2f, 0.2f, 1});
    auto tank = Material::Make({0.3f, 0.4f, 0.3f, 1});
    auto bullet = Material::Make({1, 1, 0, 1}, Shading::Unlit);
    for (int i = 0; i < 500; ++i)
        GameObject::Create("S").AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Capsule), soldier)
            .transform().SetPosition({float(i % 25) * 0.3f - 3.6f, 1, float(i / 25) * 0.3f - 3});   // all in view
    for (int i = 0; i < 50; ++i)
        GameObject::Create("T").AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), tank);
    for (int i = 0; i < 1000; ++i)
        GameObject::Create("B").AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Sphere), bullet);
    engine.Frame(0.02f);
    const render::FrameStats& s = system->LastFrame();
    EXPECT_EQ(s.batches, 4);   // the three pairs and the ground
    // 500 + 50 + 1000 objects and the ground.
    EXPECT_EQ(s.instances, 1551);
    EXPECT_EQ(s.drawCalls, 4 + 1);   // no shadow-casting light: the batches and the screen pass
    Sun();
    engine.Frame(0.02f);
    EXPECT_EQ(system->LastFrame().drawCalls, 4 + 4 + 1);   // plus one shadow-map call per pair
}

TEST_F(RenderedTest, ACasterOutsideTheViewStillShadowsWhatTheViewSees) {
    // The sun shines from behind the camera; a tall post behind the camera, out of its view,
    // throws its shadow forward onto the ground the camera sees.
    Light& sun = Sun();
    sun.transform().SetEulerAngles({50, 0, 0});
    MeshRenderer& post = Box({0, 10, -16}, {0.5f, 0.5f, 0.5f, 1});
    post.transform().SetLocalScale({1.5f, 20, 1.5f});
    // Another post well off to the side, inside the shadow map's volume, throws its shadow on
    // ground nobody sees: it is left out of the map.
    MeshRenderer& aside = Box({22, 10, -16}, {0.5f, 0.5f, 0.5f, 1});
    aside.transform().SetLocalScale({1.5f, 20, 1.5f});
    engine.Frame(0.02f);
    Image img = Shoot();
    const render::DrawList& list = system->LastDrawList();
    for (const render::DrawBatch& b : list.opaque) EXPECT_NE(b.mesh, post.mesh.get()) << "the post is in view";
    EXPECT_EQ(list.ShadowCasterCount(), 2u);   // the ground and the post behind the camera

    glm::vec3 shaded = img.At(Screen({0, 0, -4}));
    glm::vec3 lit = img.At(Screen({3, 0, -4}));
    EXPECT_LT(shaded.g, lit.g * 0.8f) << "no shadow of the post";

    // Low quality draws no shadow map.
    QualitySettings::SetQualityLevel(QualityLevel::Low);
    Image low = Shoot();
    EXPECT_EQ(system->LastFrame().shadowCasters, 0);
    EXPECT_NEAR(low.At(Screen({0, 0, -4})).g, low.At(Screen({3, 0, -4})).g, 0.05f);
}

TEST_F(RenderedTest, EveryPointLightReachesTheGround) {
    // Without ambient light or a sun, a channel that no lamp feeds stays near black, which the
    // 0.05 limit below depends on.
    RenderSettings::Get().ambientLight = glm::vec3(0.0f);
    const glm::vec3 colours[] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    const glm::vec3 places[] = {{-3, 1, -2}, {3, 1, -2}, {0, 1, 4}};
    for (int i = 0; i < 3; ++i) {
        GameObject& o = GameObject::Create("Lamp");
        o.transform().SetPosition(places[i]);
        Light& l = o.AddComponent<Light>();
        l.color = colours[i];
        l.intensity = 2.0f;
        // The lamps stand at least 6 apart, so with a range of 3 each sampled spot is reached by
        // its own lamp alone.
        l.range = 3.0f;
    }
    engine.Frame(0.02f);
    Image img = Shoot();
    for (int i = 0; i < 3; ++i) {
        glm::vec3 under = img.At(Screen(places[i] - glm::vec3(0, 1, 0)));
        // The ground is green: each lamp shows in its own channel, scaled by the ground's colour.
        const float ground[] = {0.2f, 0.7f, 0.2f};
        for (int c = 0; c < 3; ++c) {
            // The limit follows the ground's colour: 0.1 for red and blue, 0.1 * 0.7 / 0.2 = 0.35
            // for green.
            if (colours[i][c] > 0) EXPECT_GT(under[c], 0.1f * ground[c] / 0.2f) << "lamp " << i;
            else EXPECT_LT(under[c], 0.05f) << "lamp " << i << " channel " << c;
        }
    }
    // These settings are static and would carry over into later tests. The checks above do not end
    // the test on failure, so this line is still reached.
    RenderSettings::Reset();
}

// `count` yellow particles of `size` burst at once at `at`, standing there for five seconds.
void StillBurst(const char* name, glm::vec3 at, float size, int count) {
    GameObject& fx = GameObject::Create(name);
    fx.transform().SetPosition(at);
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.loop = false;
    ps.startSpeed = 0.0f;
    ps.startSize = size;
    ps.startLifetime = 5.0f;
    ps.startColor = {1, 1, 0, 1};
    ps.emission.rateOverTime = 0;
    ps.emission.bursts = {{0, count}};
    ps.shape.type = ParticleSystem::Shape::Type::Point;
}

TEST_F(RenderedTest, ParticlesLinesAndOutlinesShowTheirColours) {
    StillBurst("Burst", {3, 2, 0}, 1.5f, 30);

    GameObject& ring = GameObject::Create("Ring");
    ring.transform().SetPosition({-3, 0.05f, -2});
    LineRenderer& line = ring.AddComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.loop = true;
    line.widthMultiplier = 0.3f;
    line.startColor = line.endColor = {1, 0, 1, 1};
    for (int i = 0; i < 40; ++i) {
        float a = float(i) * 6.2831853f / 40.0f;
        line.SetPositions([&] {
            auto p = line.Positions();
            p.push_back({std::cos(a) * 2, 0, std::sin(a) * 2});
            return p;
        }());
    }
    MeshRenderer& box = Box({0, 0.5f, 3}, {0.5f, 0.5f, 0.5f, 1});
    Outline& outline = box.gameObject().AddComponent<Outline>();
    outline.color = {0, 1, 1, 1};
    outline.width = 6.0f;
    engine.Frame(0.02f);
    Image img = Shoot();

    glm::vec3 spark = img.At(Screen({3, 2, 0}));
    EXPECT_GT(spark.r, 0.7f);
    EXPECT_GT(spark.g, 0.7f);
    EXPECT_LT(spark.b, 0.4f);
    glm::vec3 onRing = img.At(Screen({-3 + 2, 0.05f, -2}));
    EXPECT_GT(onRing.r, 0.7f);
    EXPECT_GT(onRing.b, 0.7f);
    EXPECT_LT(onRing.g, 0.4f);
    // Just right of the box's right edge, inside the outline's width.
    glm::vec2 edge = Screen({0.5f, 0.5f, 3});
    glm::vec3 rim = img.At(edge + glm::vec2(3, 0));
    EXPECT_GT(rim.g, 0.7f);
    EXPECT_GT(rim.b, 0.7f);
    EXPECT_LT(rim.r, 0.3f);
}

// A particle without a texture is a soft round dot: full colour out to 3/8 of its radius, fading
// to nothing at the rim, and nothing in the corners of its square.
TEST_F(RenderedTest, AParticleIsARoundDotThatFadesToItsRim) {
    engine.Frame(0.02f);
    const Image ground = Shoot();
    const glm::vec3 at(0, 2, 0);
    StillBurst("Puff", at, 6.0f, 1);
    engine.Frame(0.02f);
    const Image img = Shoot();
    // The billboard faces the camera, whose right is the world's x: (x, y) are shares of the
    // radius along the billboard's sides.
    struct Case {
        glm::vec2 place;
        float alpha;
    };
    for (const Case& c : {Case{{0, 0}, 1.0f}, Case{{0.3f, 0}, 1.0f}, Case{{0, 0.5f}, 0.8f}, Case{{0.7f, 0}, 0.48f},
                          Case{{0, -0.85f}, 0.24f}, Case{{0.8f, 0.8f}, 0.0f}, Case{{-0.9f, -0.9f}, 0.0f}}) {
        const glm::vec2 pixel = Screen(at + glm::vec3(c.place.x, 0, 0) * 3.0f +
                                       glm::vec3(cam->transform().Up()) * (c.place.y * 3.0f));
        const glm::vec3 under = ground.At(pixel), full(1, 1, 0);
        const float alpha = glm::dot(img.At(pixel) - under, full - under) / glm::dot(full - under, full - under);
        EXPECT_NEAR(alpha, c.alpha, 0.08f) << "at " << c.place.x << ", " << c.place.y << " of the radius";
    }
}

TEST_F(RenderedTest, TextureShowsUprightAndFollowsItsOffset) {
    // Top row red, bottom row blue.
    auto tex = std::make_shared<render::Texture2D>(
        1, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
    // Without filtering the two texels meet in a hard edge, so each half shows pure red or pure
    // blue.
    tex->LinearFilter = false;
    auto mat = Material::Make({1, 1, 1, 1}, Shading::Unlit);
    mat->mainTexture = tex;
    GameObject& board = GameObject::Create("Board");
    board.transform().SetPosition({0, 0.1f, 0});
    board.AddComponent<MeshRenderer>(Mesh::Plane({8, 8}), mat);
    engine.Frame(0.02f);
    Image img = Shoot();
    // uv v grows toward +z, where the image's top shows.
    EXPECT_GT(img.At(Screen({0, 0.1f, 3})).r, 0.9f);
    EXPECT_GT(img.At(Screen({0, 0.1f, -3})).b, 0.9f);
    // On a board 8 deep, z = 3 has v = 7/8 and z = -3 has v = 1/8. Adding 0.5 gives 1.375, which
    // wraps to 0.375 in the blue half, and 0.625 in the red half, so the colours swap.
    mat->mainTextureOffset = {0, 0.5f};   // slides the picture half its height
    Image moved = Shoot();
    EXPECT_GT(moved.At(Screen({0, 0.1f, 3})).b, 0.9f);
    EXPECT_GT(moved.At(Screen({0, 0.1f, -3})).r, 0.9f);
}

TEST_F(RenderedTest, VignetteDarkensTheCornersAndQualityChangesApplyAtOnce) {
    engine.Frame(0.02f);
    Image plain = Shoot();
    auto profile = std::make_shared<PostProcessProfile>();
    profile->vignette.enabled = true;
    profile->vignette.intensity = 0.8f;
    PostProcessVolume& v = GameObject::Create("Volume").AddComponent<PostProcessVolume>();
    v.profile = profile;
    // The level drops between the two shots, so the comparison also covers a switch while the
    // renderer is running.
    QualitySettings::SetQualityLevel(QualityLevel::Low);
    engine.Frame(0.02f);
    Image dark = Shoot();
    glm::vec2 corner(10, float(plain.h - 10));
    glm::vec2 centre(float(plain.w) / 2, float(plain.h) / 2);
    // The corner must lose at least 40 percent of its brightness, while the centre may change by
    // no more than 0.1.
    EXPECT_LT(glm::length(dark.At(corner)), glm::length(plain.At(corner)) * 0.6f);
    EXPECT_NEAR(glm::length(dark.At(centre)), glm::length(plain.At(centre)), 0.1f);
}

TEST_F(RenderedTest, FogFadesFarGroundAndUnlitThingsToItsColourAndOffLeavesThem) {
    Sun();
    Material& glow = Box({0, 0.5f, 6}, {1, 0, 0, 1}).MaterialInstance();
    glow.shading = Shading::Unlit;
    engine.Frame(0.02f);
    Image clear = Shoot();
    RenderSettings& rs = RenderSettings::Get();
    rs.fog = true;
    rs.fogColor = {1, 1, 1};
    rs.fogStartDistance = 14.0f;
    rs.fogEndDistance = 24.0f;
    Image foggy = Shoot();
    const glm::vec3 white(1.0f);
    // Distances from the camera at (0, 12, -12): the near ground is inside the clear stretch,
    // the far ground and the unlit box well into the fog.
    const glm::vec2 nearGround = Screen({1, 0, -5}), farGround = Screen({-3, 0, 7}), box = Screen({0, 0.5f, 6});
    EXPECT_NEAR(glm::length(foggy.At(nearGround) - clear.At(nearGround)), 0.0f, 0.02f);
    for (glm::vec2 far : {farGround, box})
        EXPECT_LT(glm::length(foggy.At(far) - white), glm::length(clear.At(far) - white) * 0.6f) << far.x << "," << far.y;
    rs.fog = false;
    Image again = Shoot();
    EXPECT_NEAR(glm::length(again.At(farGround) - clear.At(farGround)), 0.0f, 0.02f);
    RenderSettings::Reset();
}

}  // namespace
