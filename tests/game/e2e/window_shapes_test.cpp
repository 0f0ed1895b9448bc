// The shipped game in a real window (a virtual display in CI) of three shapes: the portrait
// default, a landscape window and a tall phone. From the opening scene on, every page is drawn,
// the splash and rewarded-video adverts included, written to build/screenshots/pages/, checked
// for overlapping controls and texts and for controls off the window, and every button is tapped,
// off its centre, and does what it says; a button about to be pressed stays where it is drawn.
// The advert and account stand-ins answer as content/data/platform.json says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/scenes/battle.h"
#include "content/scenes/opening.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/EventChannels.h"
#include "game/core/ModelGamePlay.h"
#include "game/core/PrefsStorage.h"
#include "game/platform/SDKManager.h"
#include "game/ui/UIButtonSelector.h"
#include "game/ui/UIButtonSwitch.h"
#include "game/ui/UIManager.h"
#include "support/ShippedGame.h"

namespace {

using game::ModelGamePlay;
using game::PrefsStorage;
using game::UIManager;
using vk::GameObject;
using vk::RectTransform;

constexpr float kDt = 1.0f / 30.0f;
constexpr const char* kAdvertPanel = "Rewarded Video Advert";   // the advert stand-in's pages
constexpr const char* kSplashPanel = "Splash Advert";

// One window to test. `name` is used twice: whole, as the prefix of the screenshot files, and cut
// at its first underscore, as the name of the test case. It therefore has to be unique up to that
// underscore.
struct Shape {
    const char* name;
    int width, height;
};

struct Box {
    glm::vec2 lo, hi;   // window pixels, y down
    bool Overlaps(const Box& o, float slack) const {
        // The boxes must cut into each other by more than `slack` on both axes. With a slack of 1,
        // spans 0 to 100 and 99.5 to 200 do not count as overlapping, since 99.5 + 1 is not below
        // 100; a second span from 98 would.
        return lo.x + slack < o.hi.x && o.lo.x + slack < hi.x && lo.y + slack < o.hi.y && o.lo.y + slack < hi.y;
    }
};

// The upright box around the four screen corners. Taking the least and greatest of them makes the
// result independent of the corners' order and of any turn of the element.
Box BoxOf(const RectTransform& rt) {
    const auto c = rt.ScreenCorners();
    // Starts from a real corner; a box started at zero would always stretch to the window's
    // origin.
    Box b{c[0], c[0]};
    for (auto p : c) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}

// The ink of a label: its glyphs' cells from baseline to cap height, in window pixels.
bool InkOf(vk::Text& text, Box& box) {
    // Works from the laid-out glyphs and not from the element's rectangle, which may be far larger
    // than the words in it. When there are no glyphs, no font or no rectangle it returns false and
    // leaves `box` untouched, so callers may read the box only after true.
    const vk::ui::TextLayout& layout = text.Layout();
    auto font = vk::ui::Font::Default();
    auto* rt = text.GetComponent<RectTransform>();
    if (layout.glyphs.empty() || !font || !rt) return false;
    const vk::Rect rect = rt->GetRect();
    bool any = false;
    for (const auto& g : layout.glyphs) {
        // Glyph pens are relative to the rectangle's own corner, so that corner is added before
        // the point is turned into window pixels.
        const glm::vec2 pen = glm::vec2(rect.x, rect.y) + g.pen;
        // Two opposite corners are enough for a glyph's cell. At font size 40 it reaches from 4
        // units under the pen to 30 over it, and is as wide as the glyph's advance.
        for (glm::vec2 corner : {pen + glm::vec2(0, -0.1f * text.fontSize),
                                 pen + glm::vec2(font->Advance(g.codepoint, text.fontSize), 0.75f * text.fontSize)}) {
            const glm::vec2 p = rt->LocalToScreenPoint(corner);
            // The first point replaces whatever the caller's box held; the later ones only widen
            // it. The y axis turns over on the way to the window, so either corner can give the
            // lower bound.
            if (!any) box = {p, p};
            box.lo = glm::min(box.lo, p);
            box.hi = glm::max(box.hi, p);
            any = true;
        }
    }
    return any;
}

// Walks up the parents. An element counts as below itself, and a null start gives false.
bool IsBelow(const vk::Transform* t, const vk::Transform* ancestor) {
    for (; t; t = t->Parent())
        if (t == ancestor) return true;
    return false;
}

// Depth first, the object itself before its children, and the first match wins. Hidden objects are
// found too, so finding a control does not mean that it is shown.
GameObject* FindBelow(GameObject& o, const std::string& name) {
    if (o.Name() == name) return &o;
    for (vk::Transform* t : o.transform().Children())
        if (GameObject* found = FindBelow(t->gameObject(), name)) return found;
    return nullptr;
}

class WindowShapes : public ::testing::TestWithParam<Shape> {
protected:
    WindowShapes()
        : app({.window = true,
               .windowSize = {GetParam().width, GetParam().height},
               .language = "en",
               .consentStored = false,
               .settings = {{PrefsStorage::PrefsName::Coin, 5000}},
               .step = {"Step30Hz", kDt, false}}) {}

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        folder = std::string(VARKOTH_BINARY_DIR) + "/screenshots/pages";
        std::filesystem::create_directories(folder);
    }

    void Frames(int n) { app.RunFrames(n); }
    bool RunUntil(const std::function<bool()>& done, float seconds, float dt = kDt) {
        return app.RunUntil(done, int(seconds / dt), dt);
    }
    GameObject& Root() {
        GameObject* canvas = app.Engine().Find("Interface");
        if (!canvas) canvas = app.Engine().Find(content::opening::kCanvas);
        EXPECT_NE(canvas, nullptr) << "no interface canvas";
        return *canvas;
    }
    GameObject& Object(const std::string& name, GameObject* below = nullptr) {
        GameObject& root = below ? *below : Root();
        GameObject* o = FindBelow(root, name);
        EXPECT_NE(o, nullptr) << "no " << name << " below " << root.Name();
        return o ? *o : root;
    }
    static bool Shown(const vk::Ref<GameObject>& o) { return o && o->ActiveInHierarchy(); }

    // A tap off the middle of a control, as a player taps it anywhere on what is drawn: a control
    // drawn under another one, or off the window, misses.
    void Click(GameObject& o) {
        ASSERT_TRUE(o.ActiveInHierarchy()) << o.Name() << " is hidden";
        ExpectOnWindow(BoxOf(*o.GetComponent<RectTransform>()), o.Name());
        app.Tap(o, {0.3f, 0.7f});
    }
    void ExpectOnWindow(const Box& b, const std::string& what) {
        EXPECT_GE(b.lo.x, -0.5f) << what << " runs off the window";
        EXPECT_GE(b.lo.y, -0.5f) << what << " runs off the window";
        EXPECT_LE(b.hi.x, float(GetParam().width) + 0.5f) << what << " runs off the window";
        EXPECT_LE(b.hi.y, float(GetParam().height) + 0.5f) << what << " runs off the window";
    }

    // Every control and every text shown below `page`: on the window, and none over another
    // (a label inside its own button is the button's).
    // With `wholeBoxes`, texts count by their whole boxes rather than their ink: a page laid out
    // so (the advert pages, whose title comes from elsewhere and may be of any length).
    void ExpectNothingOverlaps(GameObject& page, bool wholeBoxes = false) {
        struct Item {
            std::string name;
            const vk::Transform* transform;
            Box box;
        };
        std::vector<Item> items;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.ActiveInHierarchy()) return;
            auto* rt = o.GetComponent<RectTransform>();
            const bool control = o.GetComponent<vk::Selectable>() || o.GetComponent<game::UIButtonSwitch>() ||
                                 o.GetComponent<game::UIButtonSelector>();
            Box box;
            if (rt && control && &o != &page) items.push_back({o.Name(), &o.transform(), BoxOf(*rt)});
            else if (auto* text = o.GetComponent<vk::Text>(); text && text->color.a > 0.0f && rt && wholeBoxes)
                items.push_back({o.Name() + " \"" + text->text + "\"", &o.transform(), BoxOf(*rt)});
            else if (text && text->color.a > 0.0f && InkOf(*text, box))
                items.push_back({o.Name() + " \"" + text->text + "\"", &o.transform(), box});
            for (vk::Transform* t : o.transform().Children()) walk(t->gameObject());
        };
        walk(page);
        for (size_t i = 0; i < items.size(); ++i) {
            ExpectOnWindow(items[i].box, items[i].name);
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (IsBelow(items[i].transform, items[j].transform) || IsBelow(items[j].transform, items[i].transform))
                    continue;
                EXPECT_FALSE(items[i].box.Overlaps(items[j].box, 1.0f))
                    << page.Name() << ": " << items[i].name << " overlaps " << items[j].name;
            }
        }
    }

    // An advert page is laid out as the interface under it is: the same scale at every shape.
    void ExpectAdvertPage(const char* name) {
        GameObject* advert = app.Engine().Find(name);
        ASSERT_NE(advert, nullptr) << name;
        ExpectNothingOverlaps(*advert, true);
        auto* canvas = advert->GetComponent<vk::Canvas>();
        auto* under = Root().GetComponent<vk::Canvas>();
        ASSERT_TRUE(canvas && under);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), under->ScaleFactor()) << name << " is scaled unlike the interface";
    }

    void Screenshot(const std::string& page) {
        const std::string file = folder + "/" + GetParam().name + "_" + page + ".png";
        vk::render::RenderSystem* renderer = app.Engine().GetSystem<vk::render::RenderSystem>();
        ASSERT_NE(renderer, nullptr);
        renderer->RequestScreenshot(file, 1);
        app.Step();
        EXPECT_TRUE(renderer->ScreenshotWritten()) << file;
    }

    vk::test::ShippedGame app;
    std::string folder;
};

TEST_P(WindowShapes, EveryPageFitsAndEveryButtonWorks) {
    namespace opening = content::opening;
    // The opening: the privacy dialog, then the login.
    app.Start();
    if (IsSkipped()) return;
    ASSERT_TRUE(RunUntil([&] { return Object(opening::kPrivacyDialog).ActiveInHierarchy(); }, 3.0f));
    Frames(20);   // faded in
    Screenshot("opening_privacy");
    ExpectNothingOverlaps(Object(opening::kPrivacyDialog));
    Click(Object(opening::kAcceptButton));
    EXPECT_EQ(vk::Settings::Instance().GetInt("IsUserAgreed"), 1);
    Frames(20);
    Screenshot("opening_login");
    ExpectNothingOverlaps(Root());
    Click(Object(opening::kLoginButton));

    // The splash advert and the battle's load.
    ASSERT_TRUE(RunUntil([&] { return app.Engine().Find(kSplashPanel) != nullptr; }, 10.0f)) << "the splash advert";
    Frames(3);
    Screenshot("splash_advert");
    ExpectAdvertPage(kSplashPanel);
    ASSERT_TRUE(RunUntil([&] { return app.Engine().ActiveSceneName() == content::battle::kSceneName; }, 20.0f, 0.1f));
    ASSERT_TRUE(RunUntil([&] { return UIManager::Instance() && Shown(UIManager::Instance()->PageStart); }, 5.0f));
    RunUntil([&] { return !app.Engine().Find("Splash Advert"); }, 10.0f, 0.1f);
    UIManager* ui = UIManager::Instance();

    // The start page: the four panels select, the buy button buys.
    Screenshot("start");
    ExpectNothingOverlaps(*ui->PageStart);
    for (vk::Transform* panel : {ui->PanelFirePower.Get(), ui->PanelSurvive.Get(), ui->PanelWeaponAdd.Get(),
                                 ui->PanelSupportingForce.Get()}) {
        Click(panel->gameObject());
        EXPECT_TRUE(Object(game::ModelName::UIStartMenu_UpgradeShine, &panel->gameObject()).ActiveSelf())
            << panel->gameObject().Name() << " is selected";
        EXPECT_TRUE(ui->sBtnUpgrade->gameObject().ActiveInHierarchy());
    }
    Click(ui->PanelFirePower->gameObject());
    ExpectNothingOverlaps(*ui->PageStart);   // with the buy button shown
    Screenshot("start_selected");
    const int coins = PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin);
    Click(ui->sBtnUpgrade->gameObject());
    EXPECT_LT(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin), coins) << "a step was bought";
    EXPECT_TRUE(Object("Pip 0", &ui->PanelFirePower->gameObject()).ActiveSelf());

    // The options page: every switch switches, close goes back.
    Click(ui->sBtnOption->gameObject());
    ASSERT_TRUE(Shown(ui->PageOption));
    Screenshot("options");
    ExpectNothingOverlaps(*ui->PageOption);
    const std::pair<vk::Toggle*, const char*> toggles[] = {{ui->TgSound.Get(), PrefsStorage::PrefsName::iSoundActive},
                                                           {ui->TgMusic.Get(), PrefsStorage::PrefsName::iMusicActive},
                                                           {ui->TgRedBlood.Get(), PrefsStorage::PrefsName::iRedBloodActive}};
    for (auto [toggle, key] : toggles) {
        const int before = PrefsStorage::LoadPrefsData_Int(key);
        Click(toggle->gameObject());
        EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(key), 1 - before) << key << " switched";
    }
    for (const char* name : {"SW Sound", "SW Haptic"}) {
        auto* button = Object("Track", &Object(name)).GetComponent<game::UIButtonSwitch>();
        const bool before = button->State();
        Click(button->gameObject());
        EXPECT_NE(button->State(), before) << name;
    }
    auto* quality = Object("Button", &Object("SEL Quality")).GetComponent<game::UIButtonSelector>();
    const int index = quality->Index();
    Click(quality->gameObject());
    EXPECT_NE(quality->Index(), index);
    Click(ui->BtnOptionClose->gameObject());
    EXPECT_TRUE(Shown(ui->PageStart));

    // A run: the game page, a pause, three card menus.
    Click(ui->sBtnStart->gameObject());
    ASSERT_TRUE(Shown(ui->PageGame));
    Frames(10);
    Screenshot("game");
    ExpectNothingOverlaps(*ui->PageGame);
    EXPECT_GT(ui->Counter->outlineWidth, 0.0f) << "the countdown has a rim to stand out from the field";
    EXPECT_GT(ui->CoinNum->outlineWidth, 0.0f) << "so have the coins";
    Click(ui->BtnPause->gameObject());
    ASSERT_TRUE(Shown(ui->PagePause));
    EXPECT_EQ(vk::Time::TimeScale(), 0.0f);
    Screenshot("pause");
    ExpectNothingOverlaps(*ui->PagePause);
    Click(ui->BtnResume->gameObject());
    EXPECT_TRUE(Shown(ui->PageGame));
    EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
    for (size_t card = 0; card < 3; ++card) {
        ModelGamePlay::PlayerLevel.SetValue(ModelGamePlay::PlayerLevel.Value() + 1);
        ASSERT_TRUE(RunUntil([&] { return Shown(ui->UpgradeMenu); }, 2.0f));
        if (card == 0) {
            Screenshot("cards");
            ExpectNothingOverlaps(*ui->UpgradeMenu);
        }
        Click(ui->BtnsUpgrade[card]->gameObject());
        EXPECT_FALSE(Shown(ui->UpgradeMenu)) << "card " << card + 1 << " was taken";
        EXPECT_EQ(vk::Time::TimeScale(), 1.0f);
    }

    // Defeat, the revive advert, a second defeat without it, and the claim.
    ModelGamePlay::PlayerHealth.SetValue(0);
    ASSERT_TRUE(RunUntil([&] { return Shown(ui->PageFail); }, 2.0f));
    ASSERT_TRUE(RunUntil([&] { return game::SDKManager::Instance().IsRewardVideoReady(); }, 10.0f, 0.1f));
    Screenshot("defeat");
    ExpectNothingOverlaps(*ui->PageFail);
    Click(ui->BtnFailAds->gameObject());
    ASSERT_TRUE(RunUntil([&] { return app.Engine().Find(kAdvertPanel) != nullptr; }, 5.0f)) << "the rewarded video";
    Frames(3);
    Screenshot("rewarded_video");
    ExpectAdvertPage(kAdvertPanel);
    ASSERT_TRUE(RunUntil([&] { return Shown(ui->PageGame); }, 15.0f, 0.1f)) << "the advert revives";
    ASSERT_TRUE(RunUntil([&] { return !app.Engine().Find(kAdvertPanel); }, 5.0f, 0.1f)) << "the advert closes";
    EXPECT_GT(ModelGamePlay::PlayerHealth.Value(), 0);
    ModelGamePlay::PlayerHealth.SetValue(0);
    ASSERT_TRUE(RunUntil([&] { return Shown(ui->PageFail); }, 2.0f));
    EXPECT_FALSE(ui->BtnFailAds->gameObject().ActiveSelf()) << "one revive a scene";
    Frames(2);
    Screenshot("defeat_after_revive");
    ExpectNothingOverlaps(*ui->PageFail);
    // The claim button closes up under the coins: no empty slot where the advert button was.
    const Box claim = BoxOf(*ui->BtnFailClaim->GetComponent<RectTransform>());
    const Box coinRow = BoxOf(*Object("Coins", ui->PageFail.Get()).GetComponent<RectTransform>());
    EXPECT_LT(claim.lo.y - coinRow.hi.y, 0.5f * (claim.hi.y - claim.lo.y)) << "a gap over the claim button";
    EXPECT_GT(claim.lo.y, coinRow.hi.y);
    const int saved = PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin);
    ModelGamePlay::CoinNum.SetValue(saved + 3);   // the run's wallet, which began at the saved coins: three tanks
    Click(ui->BtnFailClaim->gameObject());
    Frames(2);
    EXPECT_EQ(PrefsStorage::LoadPrefsData_Int(PrefsStorage::PrefsName::Coin), saved + 3);
    ASSERT_TRUE(RunUntil([&] { return UIManager::Instance() && UIManager::Instance() != ui; }, 2.0f)) << "a fresh battle";
    ui = UIManager::Instance();

    // Victory (the countdown's end stands in for ten minutes), the double reward, the claim.
    Frames(2);
    Click(ui->sBtnStart->gameObject());
    ASSERT_TRUE(Shown(ui->PageGame));
    const int startCoins = ModelGamePlay::CoinNum.Value();   // the wallet begins at the saved coins
    ModelGamePlay::CoinNum.SetValue(startCoins + 10);        // ten tanks
    game::GameWinEvent::Trigger();
    Frames(2);
    ASSERT_TRUE(Shown(ui->PageWin));
    ASSERT_TRUE(RunUntil([&] { return game::SDKManager::Instance().IsRewardVideoReady(); }, 10.0f, 0.1f));
    Screenshot("victory");
    ExpectNothingOverlaps(*ui->PageWin);
    const Box claimBefore = BoxOf(*ui->BtnWinClaim->GetComponent<RectTransform>());
    Click(ui->BtnWinAds->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !ui->BtnWinAds->gameObject().ActiveSelf(); }, 15.0f, 0.1f));
    ASSERT_TRUE(RunUntil([&] { return !app.Engine().Find(kAdvertPanel); }, 5.0f, 0.1f)) << "the advert closes";
    EXPECT_EQ(ModelGamePlay::CoinNum.Value(), startCoins + 20) << "the advert doubles the run's coins";
    // The claim button did not move under the pointer while the page was open.
    Frames(2);
    const Box claimAfter = BoxOf(*ui->BtnWinClaim->GetComponent<RectTransform>());
    EXPECT_LT(glm::distance(claimAfter.lo, claimBefore.lo) + glm::distance(claimAfter.hi, claimBefore.hi), 0.5f)
        << "the claim button moved from (" << claimBefore.lo.x << ", " << claimBefore.lo.y << ") to ("
        << claimAfter.lo.x << ", " << claimAfter.lo.y << ")";
    Click(ui->BtnWinClaim->gameObject());
    EXPECT_TRUE(RunUntil([&] { return UIManager::Instance() && UIManager::Instance() != ui; }, 2.0f));
}

INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapes,
                         ::testing::Values(Shape{"portrait_540x960", 540, 960}, Shape{"landscape_1280x720", 1280, 720},
                                           Shape{"tall_1080x2340", 1080, 2340}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // Cuts portrait_540x960 down to portrait for the test's name; a name
                             // without an underscore would be kept whole.
                             return name.substr(0, name.find('_'));
                         });

}  // namespace
