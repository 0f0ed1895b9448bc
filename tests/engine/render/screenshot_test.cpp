// Runs the game on the render test scene with --screenshot and checks that what it wrote shows
// each object where the scene's camera projects it.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "content/scenes/render_test.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/TempDir.h"
#include "support/Screenshot.h"

using namespace vk;
namespace layout = content::render_test;

namespace {

using Shot = vk::test::Shot;

float Similarity(glm::vec3 a, glm::vec3 b) { return glm::dot(glm::normalize(a + 1e-4f), glm::normalize(b + 1e-4f)); }

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::string(VARKOTH_BINARY_DIR) + "/app/varkoth";
        if (!std::filesystem::exists(app)) GTEST_SKIP() << "the game is not built: " << app;
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }

    // The scene's camera, rebuilt from its layout, projects for the shot's size.
    glm::vec2 Project(const Shot& shot, glm::vec3 world) {
        Input::SetScreenSize({shot.w, shot.h});
        Engine engine;
        GameObject& o = GameObject::Create("Camera");
        o.transform().SetPosition(layout::kCameraPosition);
        o.transform().SetEulerAngles(layout::kCameraEuler);
        Camera& cam = o.AddComponent<Camera>();
        cam.fieldOfView = layout::kCameraFov;
        return glm::vec2(cam.WorldToScreenPoint(world));
    }

    std::string app;
    test::TempDir dir;
};

// At a level with soft shadows and at one that draws its shadow map more cheaply.
class ScreenshotAtLevel : public ScreenshotTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ScreenshotAtLevel, RenderTestSceneShowsItsObjectsWhereTheCameraPutsThem) {
    std::string file = dir.File("scene.png");
    std::string cmd = "LIBGL_ALWAYS_SOFTWARE=1 '" + app + "' --scene render_test --frames 10 --dt 0.05 --quality " +
                      GetParam() +
                      " --data-dir '" + dir.File("data") + "' --screenshot '" + file + "' > '" + dir.File("log.txt") +
                      "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "the game failed; see its log";
    const Shot shot = vk::test::ReadShot(file);
    ASSERT_FALSE(shot.px.empty());
    EXPECT_EQ(shot.w, 540);
    EXPECT_EQ(shot.h, 960);

    // Not blank: brightness varies across the picture.
    double sum = 0, sum2 = 0;
    for (int y = 0; y < shot.h; y += 4)
        for (int x = 0; x < shot.w; x += 4) {
            float l = glm::dot(shot.At({x, y}), glm::vec3(0.3f, 0.6f, 0.1f));
            sum += l;
            sum2 += double(l) * l;
        }
    double count = double((shot.h / 4) * (shot.w / 4));
    double mean = sum / count;
    EXPECT_GT(std::sqrt(sum2 / count - mean * mean), 0.05);

    for (const layout::BoxLayout& b : layout::kBoxes) {
        glm::vec3 top = b.position + glm::vec3(0, b.size.y * 0.5f, 0);
        glm::vec3 seen = shot.At(Project(shot, top));
        EXPECT_GT(Similarity(seen, glm::vec3(b.color)), 0.97f) << "box at x " << b.position.x;
    }

    glm::vec3 ground = shot.At(Project(shot, {-6, 0, 8}));
    EXPECT_GT(Similarity(ground, glm::vec3(layout::kGroundColor)), 0.97f);
    // Ground in the red box's shadow is darker than open ground: the sun shines toward +x and +z,
    // so the shadow reaches out right of the box, where the camera sees it past the box's side.
    const layout::BoxLayout& red = layout::kBoxes[0];
    glm::vec3 behind = red.position * glm::vec3(1, 0, 1) + glm::vec3(red.size.x * 0.5f + 0.4f, 0, 0.9f);
    glm::vec3 shaded = shot.At(Project(shot, behind));
    EXPECT_LT(glm::length(shaded), glm::length(ground) * 0.8f);

    // The burst: orange sparks around its centre.
    glm::vec2 c = Project(shot, layout::kBurstPosition);
    int sparks = 0;
    for (int dy = -30; dy <= 30; ++dy)
        for (int dx = -30; dx <= 30; ++dx)
            if (Similarity(shot.At(c + glm::vec2(dx, dy)), glm::vec3(layout::kBurstColor)) > 0.98f) ++sparks;
    EXPECT_GT(sparks, 100);

    // The circle: most points along it carry the line's colour.
    int onLine = 0;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 6.2831853f / 8.0f + 0.1f;
        glm::vec3 p = layout::kCircleCentre + glm::vec3(std::cos(a), 0, std::sin(a)) * layout::kCircleRadius;
        if (Similarity(shot.At(Project(shot, p)), glm::vec3(layout::kCircleColor)) > 0.97f) ++onLine;
    }
    EXPECT_GE(onLine, 6);
}

INSTANTIATE_TEST_SUITE_P(Levels, ScreenshotAtLevel, ::testing::Values("High", "Medium"));

// The shipped battle played by itself (seed 1) at frame `frames`, shot at `quality`, drawing only
// from frame `drawFrom` on (0: every frame). It runs on a display of its own: on a shared one a
// window another test opens may take the focus, and the battle pauses when its window loses it.
Shot ShootBattle(const std::string& app, test::TempDir& dir, const std::string& name, const char* dt, int frames,
                 const char* quality, int drawFrom) {
    const std::string file = dir.File(name + ".png");
    const std::string cmd = "ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 '" VARKOTH_SOURCE_DIR
                            "/tests/support/own_display.sh' '" + app +
                            "' --scene TestDemo02 --autoplay --seed 1 --dt " + dt + " --frames " +
                            std::to_string(frames) + " --quality " + quality + " --fps-from 0 --data-dir '" +
                            dir.File(name) + "' --screenshot '" + file + "'" +
                            (drawFrom > 0 ? " --draw-from " + std::to_string(drawFrom) : std::string()) + " > '" +
                            dir.File(name + ".txt") + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << "the game failed; see " << dir.File(name + ".txt");
    return vk::test::ReadShot(file);
}

// Frames left undrawn (--draw-from) still run: the battle played by itself shows the same picture
// at a later frame whether every frame before it was drawn or only the last few, at each frame step.
TEST_F(ScreenshotTest, BattleLooksTheSameAtAFrameWhetherOrNotTheFramesBeforeItWereDrawn) {
    for (const char* dt : {"0.0166667", "0.03"}) {
        SCOPED_TRACE(dt);
        const std::string step = std::string(dt) == "0.03" ? "coarse" : "fine";
        const Shot drawn = ShootBattle(app, dir, step + "-every", dt, 900, "Medium", 0);
        const Shot skipped = ShootBattle(app, dir, step + "-late", dt, 900, "Medium", 890);
        ASSERT_FALSE(drawn.px.empty());
        ASSERT_EQ(drawn.w, skipped.w);
        ASSERT_EQ(drawn.h, skipped.h);
        EXPECT_TRUE(drawn.px == skipped.px) << "the pictures differ";
    }
}

// The share of the picture's lower half that is ground in shadow: green like the ground (the half's
// most common colour) but clearly darker.
double GroundInShadow(const Shot& shot) {
    std::map<int, int> counts;   // colours by 16-level bins
    for (int y = shot.h / 2; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x) {
            const unsigned char* c = &shot.px[size_t((y * shot.w + x) * 4)];
            ++counts[(c[0] / 16) * 256 + (c[1] / 16) * 16 + c[2] / 16];
        }
    int bin = 0, most = 0;
    for (auto [b, n] : counts)
        if (n > most) {
            bin = b;
            most = n;
        }
    const glm::vec3 ground = (glm::vec3(bin / 256, bin / 16 % 16, bin % 16) + 0.5f) * 16.0f / 255.0f;
    int shadow = 0, all = 0;
    for (int y = shot.h / 2; y < shot.h; ++y)
        for (int x = 0; x < shot.w; ++x, ++all) {
            const glm::vec3 c = shot.At({float(x), float(y)});
            const float dark = (c.r + c.g + c.b) / (ground.r + ground.g + ground.b);
            shadow += dark > 0.45f && dark < 0.85f && Similarity(c, ground) > 0.995f;
        }
    return all > 0 ? double(shadow) / all : 0.0;
}

// Medium draws the shadow map more cheaply than High (solid casters by their faces towards the sun,
// one look-up); the battle's ground must show as much shadow all the same.
TEST_F(ScreenshotTest, BattleGroundShowsAsMuchShadowAtMediumAsAtHigh) {
    const double high = GroundInShadow(ShootBattle(app, dir, "high", "0.0166667", 1830, "High", 1820));
    const double medium = GroundInShadow(ShootBattle(app, dir, "medium", "0.0166667", 1830, "Medium", 1820));
    EXPECT_GT(high, 0.004) << "the mecha and the soldiers throw shadows on the ground";
    RecordProperty("ground_in_shadow_high", std::to_string(high));
    RecordProperty("ground_in_shadow_medium", std::to_string(medium));
    EXPECT_GT(medium, 0.7 * high) << "high " << high << ", medium " << medium;
    EXPECT_LT(medium, 1.4 * high) << "high " << high << ", medium " << medium;
}

}  // namespace
