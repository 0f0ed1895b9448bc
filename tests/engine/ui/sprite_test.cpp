/*
 * Checks the sprite pipeline from recipe text or picture files, through in-memory images, to one
 * packed texture. The recipe tests feed JSON strings to DrawRecipe and compare single pixels, the
 * atlas tests hand solid images to SpriteAtlas::Build and read them back through texture
 * coordinates, and the last two tests load folders. Tests that expect errors open a LogCapture and
 * turn stderr off around the call, then count or search the captured messages. Stderr is a
 * process-wide switch, so each such test turns it on again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <stb_image_write.h>

#include "support/TempDir.h"
#include "engine/core/Log.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRecipe.h"

using namespace vk;
using namespace vk::ui;

namespace {

// Channels are ints rather than bytes so that a failed comparison prints numbers and the rim
// checks can use plain ordering.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Rows are stored one after another at four bytes a pixel: in a 32-wide image, pixel (8, 16)
// starts at byte (16 * 32 + 8) * 4 = 2080. x and y must lie inside the image.
Rgba At(const SpriteImage& img, int x, int y) {
    const unsigned char* p = &img.rgba[(size_t(y) * img.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The atlas pixel under a sprite's pixel (x, y from its top left).
Rgba AtlasAt(const Sprite& s, int x, int y) {
    const auto& t = *s.texture;
    // uvMin is a fraction of the whole texture, so multiplying by the texture's size gives the
    // sprite's top left pixel: 0.25 in a texture 1024 wide is column 256. The row stride below is
    // the atlas width, not the sprite's.
    int ax = int(s.uvMin.x * float(t.Width())) + x, ay = int(s.uvMin.y * float(t.Height())) + y;
    const unsigned char* p = &t.Pixels()[(size_t(ay) * t.Width() + ax) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(SpriteRecipeTest, ShapesPaintInOrderWithSmoothEdges) {
    auto sprites = DrawRecipe(R"({
      "groups": {"dot": [{"circle": [4, 4, 3], "color": "#0000ff"}]},
      "sprites": [{"name": "Badge", "size": [32, 32], "border": [1, 2, 3, 4], "shapes": [
        {"circle": [16, 16, 12], "color": "#ff0000"},
        {"rect": [12, 12, 8, 8], "color": "#00ff0080"},
        {"circle": [16, 16, 15], "color": "#ffffff", "stroke": 2},
        {"use": "dot", "offset": [20, 20], "scale": 2}
      ]}]})",
                              "test");
    ASSERT_EQ(sprites.size(), 1u);
    const SpriteImage& img = sprites[0];
    EXPECT_EQ(img.border, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(At(img, 8, 16), (Rgba{255, 0, 0, 255})) << "inside the disc";
    // Alpha 0x80 is 128/255, so green contributes 128 and the red below keeps 255 * 127/255 = 127.
    EXPECT_EQ(At(img, 16, 16), (Rgba{127, 128, 0, 255})) << "half-transparent green over red";
    EXPECT_EQ(At(img, 0, 0).a, 0) << "outside everything";
    // The pixel's centre (16.5, 1.5) is about 14.5 from (16, 16), within the two-pixel stroke at
    // radius 15.
    EXPECT_EQ(At(img, 16, 1), (Rgba{255, 255, 255, 255})) << "on the ring";
    // Scale applies before offset: the dot's centre 4 becomes 20 + 4 * 2 = 28 and its radius 6. It
    // reaches to 34, beyond the 32-pixel image, so this also covers a shape that runs over the
    // edge.
    EXPECT_EQ(At(img, 28, 28), (Rgba{0, 0, 255, 255})) << "the group placed at (20, 20), twice as large";
    Rgba edge = At(img, 16, 16 - 12);   // the red disc's rim at its top
    EXPECT_GT(edge.a, 0);
    EXPECT_LT(edge.a, 255);
}

// A pixel an opaque shape covers wholly shows that shape's colour, whatever was under it (painted
// or half-transparent), while its rim still blends with what is under it.
TEST(SpriteRecipeTest, AnOpaqueShapeCoversWhatIsUnderItWithItsOwnColour) {
    auto sprites = DrawRecipe(R"({"sprites": [{"name": "Layers", "size": [16, 16], "shapes": [
        {"rect": [0, 0, 16, 16], "color": "#20406080"},
        {"rect": [2, 2, 12, 12], "color": "#ff0000"},
        {"circle": [8, 8, 4], "color": "#804020"}
      ]}]})",
                              "test");
    ASSERT_EQ(sprites.size(), 1u);
    const SpriteImage& img = sprites[0];
    // Colour is stored without being multiplied by alpha: #204060 stays 32, 64, 96 although the
    // pixel is half transparent.
    EXPECT_EQ(At(img, 0, 0), (Rgba{32, 64, 96, 128})) << "the half-transparent ground alone";
    EXPECT_EQ(At(img, 3, 3), (Rgba{255, 0, 0, 255})) << "opaque red over the ground";
    EXPECT_EQ(At(img, 8, 8), (Rgba{128, 64, 32, 255})) << "the opaque disc over the red";
    // The disc's top is at y = 8 - 4 = 4. Red there must fall between the disc's 128 and the
    // ground's 255, and alpha stays 255 because the layer beneath is already opaque.
    const Rgba rim = At(img, 8, 4);   // the disc's top edge: part disc, part red
    EXPECT_EQ(rim.a, 255);
    EXPECT_GT(rim.r, 128);
    EXPECT_LT(rim.r, 255);
}

// Errors are contained at the level where they occur: unreadable JSON yields no sprites, a bad
// sprite is dropped alone, and a bad shape leaves the rest of its sprite intact.
TEST(SpriteRecipeTest, BadRecipesAreLoggedAndTheRestIsDrawn) {
    LogCapture log;
    log::SetStderr(false);
    EXPECT_TRUE(DrawRecipe("{not json", "broken.json").empty());
    EXPECT_TRUE(log.Contains("broken.json"));
    auto sprites = DrawRecipe(R"({"sprites": [
        {"size": [8, 8]},
        {"name": "Huge", "size": [100000, 8]},
        {"name": "Partly", "size": [8, 8], "shapes": [
          {"use": "nowhere"}, {"blob": [1]}, {"circle": [1, 2]}, {"rect": [0, 0, 8, 8], "color": "blue"},
          {"rect": [0, 0, 8, 8], "color": "#123456"}]}]})",
                              "partly.json");
    // Restored before the ASSERT below, because a failing ASSERT returns at once and would leave
    // stderr off for the tests that follow.
    log::SetStderr(true);
    ASSERT_EQ(sprites.size(), 1u);
    EXPECT_EQ(sprites[0].name, "Partly");
    EXPECT_EQ(At(sprites[0], 4, 4), (Rgba{0x12, 0x34, 0x56, 255})) << "the good shape is still painted";
    EXPECT_TRUE(log.Contains("unknown group \"nowhere\""));
    EXPECT_TRUE(log.Contains("bad colour"));
    // One error for the broken JSON, two for the nameless and the oversized sprite, and four for
    // the shapes: unknown group, unknown kind, a circle with two numbers, and the colour "blue".
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1 + 2 + 4);
}

// A number beyond the float range (or a text where a number goes) is not converted: the shape or
// sprite it belongs to is skipped, and the log names the file, the sprite and the key.
TEST(SpriteRecipeTest, NumbersBeyondTheFloatRangeAreLoggedNotDrawn) {
    struct Case {
        const char* sprite;   // the sprite's fields after its name
        const char* key;      // the key the log must name
    };
    // The largest float is about 3.4e38, so 3.5e38 and 1e39 fit a double but not a float. The
    // "radius" case passes a text instead of a number.
    const Case cases[] = {
        {R"("size": [8, 8], "shapes": [{"rect": [0, 0, 1e39, 1e39], "color": "#ffffff"}])", "\"rect\""},
        {R"("size": [8, 8], "shapes": [{"circle": [4, 4, -1e39], "color": "#ffffff"}])", "\"circle\""},
        {R"("size": [8, 8], "shapes": [{"line": [0, 0, 8, 8], "width": 3.5e38, "color": "#ffffff"}])", "\"width\""},
        {R"("size": [8, 8], "shapes": [{"rect": [0, 0, 8, 8], "radius": "2", "color": "#ffffff"}])", "\"radius\""},
        {R"("size": [8, 8], "shapes": [{"circle": [4, 4, 3], "stroke": 1e39, "color": "#ffffff"}])", "\"stroke\""},
        {R"("size": [8, 8], "shapes": [{"polygon": [[0, 0], [8, 0], [1e39, 8]], "color": "#ffffff"}])",
         "\"polygon\""},
        {R"("size": [8, 8], "shapes": [{"use": "box", "scale": 1e39}])", "\"scale\""},
        {R"("size": [8, 8], "shapes": [{"use": "box", "offset": [0, -1e39]}])", "\"offset\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        // A fresh capture for each case keeps the count below at exactly one error per recipe.
        LogCapture log;
        log::SetStderr(false);
        // The case's fields are spliced in after the name. The "box" group is valid in each
        // recipe, so in the "use" cases only the bad scale or offset can stop it from painting.
        const auto sprites = DrawRecipe(std::string(R"({"groups": {"box": [{"rect": [0, 0, 8, 8], "color": "#ffffff"}]},
            "sprites": [{"name": "Odd", )") + c.sprite + "}]}",
                                        "content/sprites/odd.json");
        log::SetStderr(true);
        ASSERT_EQ(sprites.size(), 1u);
        // White would cover the 8 by 8 image if the bad number were clamped or dropped, so full
        // transparency shows that the whole shape was skipped.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) ASSERT_EQ(At(sprites[0], x, y).a, 0) << x << ", " << y << " was painted";
        EXPECT_TRUE(log.Contains("Sprite recipe content/sprites/odd.json, sprite \"Odd\": " + std::string(c.key)));
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    }
    // A size beyond the int range is out of range, not converted.
    LogCapture log;
    log::SetStderr(false);
    // 3e9 exceeds the int maximum of 2147483647. A bad size removes the sprite itself, whereas a
    // bad shape above still left an empty sprite behind.
    EXPECT_TRUE(DrawRecipe(R"({"sprites": [{"name": "Vast", "size": [3e9, 8]}]})", "vast.json").empty());
    log::SetStderr(true);
    EXPECT_TRUE(log.Contains("Sprite recipe vast.json, sprite \"Vast\": size out of range"));
}

// Builds a w by h image of one colour, row by row. Channels are narrowed to bytes, so they must be
// within 0 to 255.
SpriteImage Solid(const std::string& name, int w, int h, Rgba c) {
    SpriteImage img;
    img.name = name;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), {(unsigned char)c.r, (unsigned char)c.g,
                                                                      (unsigned char)c.b, (unsigned char)c.a});
    return img;
}

// Of the four images two survive: the second Red is refused as a duplicate and Empty for having no
// pixels, each with a log message.
TEST(SpriteAtlasTest, PacksSpritesWhereTheirTextureCoordinatesPoint) {
    LogCapture log;
    log::SetStderr(false);
    auto atlas = SpriteAtlas::Build({Solid("Red", 30, 20, {255, 0, 0, 255}), Solid("Blue", 300, 200, {0, 0, 255, 255}),
                                     Solid("Red", 10, 10, {0, 255, 0, 255}), SpriteImage{"Empty", 0, 0, {}, {}}});
    log::SetStderr(true);
    EXPECT_EQ(atlas->Count(), 2u);
    EXPECT_TRUE(log.Contains("\"Red\" appears twice"));
    EXPECT_TRUE(log.Contains("\"Empty\" has no pixels"));
    SpritePtr red = atlas->Find("Red"), blue = atlas->Find("Blue");
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->size, glm::vec2(30, 20));
    EXPECT_EQ(AtlasAt(*red, 0, 0), (Rgba{255, 0, 0, 255})) << "the first of the two Reds is kept";
    // The last pixel of the 30 by 20 sprite; together with the first it shows that the whole
    // picture was copied to the place its coordinates name.
    EXPECT_EQ(AtlasAt(*red, 29, 19), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(AtlasAt(*blue, 150, 100), (Rgba{0, 0, 255, 255}));
    EXPECT_FALSE(atlas->Find("red")) << "names are exact";
    EXPECT_EQ(red->texture, atlas->Texture());
}

TEST(SpriteAtlasTest, FolderHoldsPngFilesAndRecipes) {
    test::TempDir dir;
    auto red = Solid("", 4, 2, {255, 0, 0, 255});
    // The last argument is the row stride: 4 pixels * 4 bytes = 16.
    ASSERT_TRUE(stbi_write_png(dir.File("Flag.png").c_str(), 4, 2, 4, red.rgba.data(), 16));
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the folder is read.
    std::ofstream(dir.File("icons.json")) << R"({"sprites": [{"name": "Dot", "size": [4, 4],
        "shapes": [{"circle": [2, 2, 2]}]}]})";
    std::ofstream(dir.File("Broken.png")) << "not a picture";
    std::ofstream(dir.File("notes.txt")) << "ignored";
    LogCapture log;
    log::SetStderr(false);
    auto images = LoadSpriteFolder(dir.Path().string());
    auto none = LoadSpriteFolder(dir.File("missing"));
    log::SetStderr(true);
    // Flag and Dot only: the unreadable picture is logged and skipped, and the text file adds
    // nothing.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].name, "Flag");
    EXPECT_EQ(images[0].width, 4);
    EXPECT_EQ(At(images[0], 3, 1), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(images[1].name, "Dot");
    EXPECT_TRUE(log.Contains("Broken.png cannot be read"));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(log.Contains("is missing"));
}

// Guards the names the game asks for against renamed or deleted content. Stderr stays on here, so
// an error in the real sprites is printed as well as counted.
TEST(SpriteAtlasTest, EveryIconTheGameNamesIsInTheContent) {
    LogCapture log;
    auto atlas = SpriteAtlas::Build(LoadSpriteFolder(std::string(VARKOTH_SOURCE_DIR) + "/content/sprites"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    const char* weapons[] = {"Cannon", "Grenade", "MachineGun", "Rifle", "Rocket"};
    std::vector<std::string> names = {"MachineGun", "Rifle", "Rocket", "Cannon", "Grenade", "AccuracyUp",
                                      "SimultaneousFireNumUp", "MechaHealthRestore", "MechaSpeedUp", "MechaResistUp",
                                      "ExpUp", "CPU01", "CPU02", "Gyro", "Ultimate", "Normal"};
    // Adds the two weapon grades, such as "NormalCannon" and "UltimateCannon".
    for (auto* w : weapons) {
        names.push_back(std::string("Normal") + w);
        names.push_back(std::string("Ultimate") + w);
    }
    for (auto* s : {"ShootSpeed", "Health", "Damage", "Accuracy"}) names.push_back(std::string("SFUp") + s);
    for (auto* t : {"HumanRifle", "HumanRocket", "HumanSniping", "TankMG", "TankSniping", "TankGatlin", "TankRocket",
                    "TankTwinBarrel"})
        names.push_back(std::string("SF") + t);
    for (auto* u : {"Panel", "Button", "BarBack", "BarFill", "JoystickBackground", "JoystickHandle", "Coin"})
        names.push_back(u);
    // EXPECT rather than ASSERT, so one run lists every missing name.
    for (const auto& n : names) EXPECT_TRUE(atlas->Find(n)) << n;
}

}  // namespace
